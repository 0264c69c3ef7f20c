// page_fit_test.cpp - windows fit their screen, grids and lists show all their rows, a tool box
// shows its tallest item whole, a page scrolls instead of squashing.
#include "views/page_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

} // namespace

TEST(OpeningGeometry, DesignedSizeAtMostTheScreenCentredOnIt)
{
    const QSize designed(1024, 760);
    const QSize minimum(600, 300);
    struct Case { const char* name; QRect available; QRect frame; QSize least; };
    const Case cases[] = {
        {"large screen: the designed size, centred", QRect(0, 0, 1600, 1000), QRect(288, 120, 1024, 760), minimum},
        {"1024x600: as high as the screen", QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 600), minimum},
        {"second screen to the right", QRect(1600, 0, 1280, 1024), QRect(1728, 132, 1024, 760), minimum},
        {"smaller than the minimum: the screen's size", QRect(0, 0, 480, 272), QRect(0, 0, 480, 272), QSize(480, 272)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opening_geometry(designed, c.available), c.frame);
        EXPECT_EQ(fitting_minimum(minimum, c.available), c.least);
    }
}

TEST(ShowAllRows, GridIsAsTallAsItsRowsAndFollowsThem)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* grid = new QTableWidget(3, 2, &page);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    show_all_rows(grid);
    column->addWidget(grid);
    page.resize(300, 600);
    page.show();
    settle();
    const int row = grid->rowHeight(0);
    EXPECT_EQ(grid->viewport()->height(), 3 * row);
    grid->setRowCount(7);
    settle();
    EXPECT_EQ(grid->viewport()->height(), 7 * row);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);   // nothing hidden below
}

// A grid that scrolls sideways takes the page's width, not its columns', and still shows every
// row: above its own scroll bar on a narrow page, without one on a page wide enough.
TEST(ShowAllRows, GridThatScrollsSidewaysKeepsToThePageAndShowsEveryRow)
{
    struct Case { const char* name; int page_width; bool scrolls; };
    const Case cases[] = {{"narrow page: the grid scrolls", 300, true}, {"wide page: all columns shown", 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* grid = new QTableWidget(4, 8, &page);
        for (int k = 0; k < 8; ++k) grid->setColumnWidth(k, 80);
        show_all_rows(grid, GridWidth::scrolls_sideways);
        column->addWidget(grid);
        column->addStretch(1);
        page.resize(c.page_width, 600);
        page.show();
        settle();
        EXPECT_LE(grid->width(), c.page_width);
        EXPECT_EQ(grid->horizontalScrollBar()->isVisible(), c.scrolls);
        EXPECT_EQ(grid->viewport()->height(), grid->verticalHeader()->length());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);   // nothing hidden below
        if (!c.scrolls) {
            EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());   // every column shown
        }
    }
}

TEST(ShowAllItems, ListIsAsTallAndAsWideAsItsItems)
{
    QListWidget list;
    list.addItems({"one", "two", "a much longer third item that sets the width"});
    show_all_items(&list);
    list.show();
    settle();
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
    EXPECT_GE(list.minimumWidth(), list.sizeHintForColumn(0));
    list.addItem("four");
    settle();
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
}

// In a page that scrolls, the tool box shows its tallest item without a scroll bar of its own.
TEST(FittedToolBox, TallestItemShowsWhole)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* box = new FittedToolBox(page);
    for (int item = 0; item < 4; ++item) {
        auto* panel = new QWidget;
        auto* inside = new QVBoxLayout(panel);
        for (int line = 0; line < 3 + 3 * item; ++line) inside->addWidget(new QCheckBox(QStringLiteral("line"), panel));
        box->addItem(panel, QStringLiteral("item %1").arg(item));
    }
    column->addWidget(box);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.resize(400, 200);   // smaller than the box: the page scrolls
    area.show();
    for (int item = 0; item < box->count(); ++item) {
        SCOPED_TRACE(item);
        box->setCurrentIndex(item);
        settle();
        QWidget* panel = box->widget(item);
        EXPECT_GE(panel->parentWidget()->height(), panel->minimumSizeHint().height());
    }
    EXPECT_GT(area.verticalScrollBar()->maximum(), 0);
}

TEST(ScrolledPage, PageGetsAtLeastItsMinimumAndTheAreaScrolls)
{
    QWidget host;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("somepage"));
    auto* column = new QVBoxLayout(page);
    for (int i = 0; i < 30; ++i) column->addWidget(new QPushButton(QStringLiteral("button"), page));
    QScrollArea* area = make_scrolled_page(&host, page);
    EXPECT_EQ(area->objectName(), "somepage_scroll");
    area->resize(300, 200);
    host.show();
    settle();
    EXPECT_GE(page->height(), page->minimumSizeHint().height());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

// A long text is cut to the width the layout gives and shows whole as the tool tip; it never widens
// the window. A short text shows as it is, with no tool tip.
TEST(ElidedLabelFit, LongTextIsCutAndShownWholeAsItsToolTip)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new ElidedLabel(&window);
    label->setMinimumWidth(100);
    row->addWidget(label, 1);
    window.resize(300, 40);
    window.show();
    settle();
    const auto tip_for = [&] {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(label, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    label->setText(QStringLiteral("short"));
    EXPECT_FALSE(label->is_elided());
    EXPECT_EQ(tip_for(), "");

    const QString long_text = QStringLiteral("a status text far longer than any window it is shown in ").repeated(20);
    label->setText(long_text);
    settle();
    EXPECT_EQ(label->text(), long_text);
    EXPECT_TRUE(label->is_elided());
    EXPECT_EQ(tip_for(), long_text);
    EXPECT_LE(window.minimumSizeHint().width(), 300);
    EXPECT_EQ(window.width(), 300);
    EXPECT_LE(label->geometry().right(), window.rect().right());
    QToolTip::hideText();
}
