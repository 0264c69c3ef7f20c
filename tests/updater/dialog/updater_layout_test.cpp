// updater_layout_test.cpp - the updater's dialog and its About box keep the layout rules of
// support/qt/layout_check.h at the default font, and keep a fixed size that holds every control.
// With LUMEXA_SCREENSHOT_DIR set the same walk writes the pictures (scripts/screenshots.sh).
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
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
