// updater_layout_test.cpp - the updater's dialog and its About box keep the layout rules of
// support/qt/layout_check.h at the default font, and keep a fixed size that holds every control.
// With LUMEXA_SCREENSHOT_DIR set the same walk writes the pictures (scripts/screenshots.sh).
#include <QComboBox>
#include <QFontMetrics>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "support/qt/layout_check.h"
#include "support/qt/window_tour.h"
#include "updater/dialog/about_dlg.h"
#include "updater/dialog/dialog_units.h"
#include "updater/dialog/pic32_ubl_dlg.h"

namespace {

UpdaterSeams listing_ports()
{
    UpdaterSeams seams;
    seams.list_ports = [] {
        return std::vector<UpdaterPort>{{"/dev/ttyS0", false}, {"/dev/ttyUSB0", true}, {"/dev/ttyUSB10", false}};
    };
    seams.pick_file = [](QWidget*) { return QString(); };
    seams.show_message = [](QWidget*, const QString&) {};
    seams.make_link = [] { return std::make_unique<CComPortLink>(); };
    return seams;
}

std::vector<LayoutFault> check_window(QWidget* window)
{
    window->show();
    std::vector<LayoutFault> faults;
    tour_window(window, [&](const QString&) {
        for (const LayoutFault& f : check_layout(window)) faults.push_back(f);
        for (const LayoutFault& f : check_texts(window)) faults.push_back(f);
        write_screenshots(window, QStringLiteral("pl/default"), window->objectName());
        // A fixed size: on a 1024x600 screen the window is the same, once it fits there.
        if (window->frameGeometry().width() <= 1024 && window->frameGeometry().height() <= 600)
            write_screenshots(window, QStringLiteral("pl/1024x600"), window->objectName());
    });
    return faults;
}

} // namespace

TEST(UpdaterLayout, DialogHoldsEveryControlAtItsFixedSize)
{
    CPIC32UBLDlg dialog(listing_ports());
    const auto faults = check_window(&dialog);
    EXPECT_TRUE(faults.empty()) << describe(faults);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // The fixed frame fits a 1024x600 screen as well.
    EXPECT_LE(dialog.frameGeometry().width(), 1024);
    EXPECT_LE(dialog.frameGeometry().height(), 600);
    const DialogUnits du(dialog.font());
    EXPECT_GE(dialog.width(), du.x(211));
    EXPECT_GE(dialog.height(), du.y(223));
    // Every port path shows whole in the list's edit field.
    auto* ports = dialog.findChild<QComboBox*>("com_list");
    ASSERT_NE(ports, nullptr);
    const QFontMetrics metrics(ports->lineEdit()->font());
    for (int i = 0; i < ports->count(); ++i) {
        SCOPED_TRACE(ports->itemText(i).toStdString());
        EXPECT_LE(metrics.horizontalAdvance(ports->itemText(i)), ports->lineEdit()->width());
    }
}

TEST(UpdaterLayout, AboutBoxShowsItsNameAndNotice)
{
    CPIC32UBLDlg dialog(listing_ports());
    CAboutDlg about(&dialog);
    const auto faults = check_window(&about);
    EXPECT_TRUE(faults.empty()) << describe(faults);
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

// The cable line of the log wraps before the path, never inside it, and a copy of the log gives
// the path as it is.
TEST(UpdaterLayout, TheLogKeepsThePortPathOnOneLine)
{
    CPIC32UBLDlg dialog(listing_ports());
    dialog.show();
    auto* log = dialog.findChild<QPlainTextEdit*>("log_edit");
    ASSERT_NE(log, nullptr);
    QApplication::processEvents();   // the log lays its lines out once it is shown at its size
    const QTextBlock line = log->document()->firstBlock();
    const QTextLayout* layout = line.layout();
    ASSERT_NE(layout, nullptr);
    QStringList rows;
    for (int i = 0; i < layout->lineCount(); ++i)
        rows << line.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()).remove(QChar(0x2060));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().trimmed() == "/dev/ttyUSB0" || rows.last().endsWith(" /dev/ttyUSB0")) << rows.join('|').toStdString();
    log->selectAll();
    log->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Kabel USB prawdopodobnie wykryty na porcie : /dev/ttyUSB0\n"));
}

TEST(UpdaterLayout, TheTitleAndTheAboutBoxShowOneVersion)
{
    CPIC32UBLDlg dialog(listing_ports());
    CAboutDlg about(&dialog);
    const QString name = about.findChild<QLabel*>("about_name")->text();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Talvi Lumexa Update V1.1"));
    EXPECT_EQ(name, QStringLiteral("Lumexa Update v1.1"));
}
