// layout_check_test.cpp - the layout test's rules fire on the faults they name, and only there:
// one small window per fault, and a window laid out in layouts that passes.
#include "support/qt/layout_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <set>

#include "platform/texts.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

void settle()
{
    // Several rounds, because handling one event (show, resize, layout) can post further events
    // that must also be done before geometry is judged.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

// The rules that fired on the control named `control`.
std::set<QString> rules_on(const std::vector<LayoutFault>& faults, const QString& control)
{
    std::set<QString> rules;
    for (const LayoutFault& f : faults)
        if (f.control.endsWith(control)) rules.insert(f.rule);
    return rules;
}

// Children made by add sit straight on the window at the geometry they are given, unless a test
// puts them in a layout. geometry() shows the window and lets it settle before check_layout
// measures it.
struct Window {
    QWidget widget;
    explicit Window(QSize size)
    {
        widget.setObjectName(QStringLiteral("test_window"));
        widget.resize(size);
    }
    template <class W> W* add(const char* name)
    {
        auto* w = new W(&widget);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    std::vector<LayoutFault> geometry()
    {
        widget.show();
        settle();
        return check_layout(&widget);
    }
};

struct LayoutCheck : testing::Test {
    // Restores the built-in texts and Polish, because two tests here load their own tables and
    // switch to English.
    ~LayoutCheck() override
    {
        reset_texts_to_builtin();
        set_active_language(language_polish);
    }
};

} // namespace

TEST_F(LayoutCheck, WindowInLayoutsPasses)
{
    Window w({300, 200});
    auto* column = new QVBoxLayout(&w.widget);
    column->addWidget(w.add<QLabel>("caption"));
    column->addWidget(w.add<QSpinBox>("number"));
    column->addWidget(w.add<QCheckBox>("option"));
    w.widget.findChild<QLabel*>("caption")->setText("Numer");
    EXPECT_TRUE(w.geometry().empty()) << describe(check_layout(&w.widget));
    EXPECT_TRUE(check_texts(&w.widget).empty()) << describe(check_texts(&w.widget));
}

TEST_F(LayoutCheck, SquashedControlsInATooSmallWindow)
{
    Window w({200, 40});
    auto* column = new QVBoxLayout(&w.widget);
    // Without this the layout would enlarge the 200x40 window to fit four spin boxes, and nothing
    // would be squashed.
    column->setSizeConstraint(QLayout::SetNoConstraint);   // the window may be smaller than its content
    for (const char* name : {"spin1", "spin2", "spin3", "spin4"}) column->addWidget(w.add<QSpinBox>(name));
    const auto faults = w.geometry();
    EXPECT_EQ(rules_on(faults, "spin1").count("squashed"), 1u) << describe(faults);
    EXPECT_EQ(rules_on(faults, "(window)").count("squashed"), 1u);
}

TEST_F(LayoutCheck, OverlapOutsideAndCutText)
{
    Window w({200, 100});
    auto* first = w.add<QLabel>("first");
    first->setText("a");
    // first spans x 0 to 60 and y 0 to 20. second spans x 50 to 110 and y 10 to 30, so they
    // overlap by 10 by 10. far ends at 250 by 110, past the 200 by 100 window.
    first->setGeometry(0, 0, 60, 20);
    auto* second = w.add<QLabel>("second");
    second->setText("b");
    second->setGeometry(50, 10, 60, 20);
    auto* far = w.add<QLabel>("far");
    far->setText("c");
    far->setGeometry(190, 90, 60, 20);
    auto* narrow = w.add<QPushButton>("narrow");
    narrow->setText("A caption far too long for forty pixels");
    narrow->setGeometry(0, 60, 40, 30);
    auto* picture = w.add<QLabel>("picture");
    // frame (110 to 170, 50 to 70) lies wholly inside picture (100 to 180, 40 to 80). Because
    // frame is marked with allow_overlap, neither of the two is reported.
    picture->setGeometry(100, 40, 80, 40);
    auto* frame = w.add<QLabel>("frame");
    frame->setGeometry(110, 50, 60, 20);
    allow_overlap(frame);   // drawn over the picture on purpose
    const auto faults = w.geometry();
    EXPECT_EQ(rules_on(faults, "first").count("overlap"), 1u) << describe(faults);
    EXPECT_EQ(rules_on(faults, "far").count("outside"), 1u);
    EXPECT_EQ(rules_on(faults, "narrow").count("text cut"), 1u);
    EXPECT_TRUE(rules_on(faults, "picture").empty());
    EXPECT_TRUE(rules_on(faults, "frame").empty());
}

// A grid's caption cells keep their text whole; a value cell (no key) may be cut.
TEST_F(LayoutCheck, CaptionCellsThatCutTheirText)
{
    load_language_text("key\tpl\ten\n"
                       "G.short\tID\tID\n"
                       "G.word\tCzułość\tEmpfindlichkeitsschwelle\n"
                       "G.lines\ta b\tone two three four five six seven\n"
                       "G.spanned\tdwie kolumny\ttwo columns\n");
    set_active_language(language_english);
    Window w({400, 200});
    auto* grid = w.add<QTableWidget>("grid");
    grid->setGeometry(0, 0, 400, 200);
    grid->setRowCount(2);
    grid->setColumnCount(4);
    // Every column is 60 px wide and row 0 is 20 px high. "ID" fits, the one long English word
    // does not fit its width, and seven words do not fit the row's height.
    for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, 60);
    grid->setRowHeight(0, 20);
    set_cell_key(grid, 0, 0, "G.short");
    set_cell_key(grid, 1, 0, "G.word");
    set_cell_key(grid, 2, 0, "G.lines");
    // setSpan takes row, column, rows, columns. The cell at row 1, column 0 is two columns wide
    // (120 px), room enough for "two columns".
    grid->setSpan(1, 0, 1, 2);
    set_cell_key(grid, 0, 1, "G.spanned");
    // A plain item with no key is a value cell, so its cut text is not reported.
    grid->setItem(1, 3, new QTableWidgetItem(QStringLiteral("a value far too long for its cell")));
    std::set<QString> cut;
    for (const LayoutFault& f : w.geometry())
        if (f.rule == QLatin1String("cell cut")) cut.insert(f.control.section(QLatin1Char(':'), 1));
    EXPECT_EQ(cut, (std::set<QString>{"G.word", "G.lines"}));
}

TEST_F(LayoutCheck, ScrollContentMayBeLargerThanItsArea)
{
    Window w({200, 100});
    auto* column = new QVBoxLayout(&w.widget);
    auto* area = w.add<QScrollArea>("area");
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto* inside = new QVBoxLayout(content);
    for (int i = 0; i < 20; ++i) inside->addWidget(new QCheckBox(QStringLiteral("option"), content));
    area->setWidget(content);
    area->setWidgetResizable(true);
    column->addWidget(area);
    // The twenty check boxes are taller than the 100 px area, but inside a scroll area that is not
    // a fault.
    EXPECT_TRUE(w.geometry().empty()) << describe(check_layout(&w.widget));
}

// Six buttons in one row are wider than the area's view: those past its right edge are reached
// only by scrolling sideways. The same buttons in two rows fit; a wide table in the content may
// scroll inside itself, and its own buttons are not judged.
TEST_F(LayoutCheck, ButtonsPastTheEdgeOfASidewaysScrollingAreaAreOutOfReach)
{
    struct Case { const char* name; int per_row; int table_width; std::set<QString> out_of_reach; };
    // Buttons go to row b / per_row and column b % per_row. Six in one row at a 150 px minimum
    // need at least 900 px, more than the view of a 600 px window, so button4 to button6 cross its
    // edge. Three per row need 450 px and fit.
    const Case cases[] = {
        {"one row: the last buttons lie past the edge", 6, 0, {"button4", "button5", "button6"}},
        {"two rows: every button in reach", 3, 0, {}},
        {"two rows beside a table wider than the view, its cell button past the edge", 3, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w({600, 300});
        auto* column = new QVBoxLayout(&w.widget);
        auto* area = w.add<QScrollArea>("area");
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("content"));
        auto* column_inside = new QVBoxLayout(content);
        auto* grid = new QGridLayout;
        grid->setColumnStretch(6, 1);   // the buttons keep their width beside a wide table
        column_inside->addLayout(grid);
        for (int b = 0; b < 6; ++b) {
            auto* button = new QPushButton(content);
            button->setObjectName(QStringLiteral("button%1").arg(b + 1));
            button->setMinimumWidth(150);
            grid->addWidget(button, b / c.per_row, b % c.per_row);
        }
        auto* table = new QTableWidget(2, 12, content);
        table->setObjectName(QStringLiteral("table"));
        table->setMinimumWidth(c.table_width);
        auto* cell_button = new QPushButton(QStringLiteral("x"));
        cell_button->setObjectName(QStringLiteral("cell_button"));
        table->setCellWidget(0, 7, cell_button);
        column_inside->addWidget(table);
        area->setWidget(content);
        area->setWidgetResizable(true);
        column->addWidget(area);
        std::set<QString> reported;
        for (const LayoutFault& f : w.geometry())
            if (f.rule == QLatin1String("out of reach")) reported.insert(f.control.section(QLatin1Char('/'), -1));
        EXPECT_EQ(reported, c.out_of_reach) << describe(check_layout(&w.widget));
        if (c.table_width > 0) {
            // The cell button lies past the area's edge in the table's wide content, yet only the
            // table's own buttons are exempt from the rule, so none is listed.
            EXPECT_TRUE(cell_button->isVisible());   // the view shows it, past the area's edge
        }
    }
}

TEST_F(LayoutCheck, RawKeysEmptyTextsAndPolishUnderEnglish)
{
    load_language_text("key\tpl\ten\n"
                       "T.done\tGotowe\tDone\n"
                       "T.same\tOK\tOK\n"
                       "T.undeclared\tZapisz\tSave\n");
    Window w({400, 300});
    auto* column = new QVBoxLayout(&w.widget);
    const auto label = [&](const char* name, const char* shown) {
        auto* l = w.add<QLabel>(name);
        l->setText(QString::fromUtf8(shown));
        column->addWidget(l);
        return l;
    };
    // Texts shown directly, never declared: two that look like keys, and one user text that is in
    // no table.
    label("window_key", "Tokno.nrmodemu_label");
    label("ids_key", "IDS_770");
    // Declared as T.done, then cleared, so the control shows an empty text where a translation is
    // declared.
    set_text_key(label("emptied", ""), "T.done");
    w.widget.findChild<QLabel*>("emptied")->clear();
    set_text_key(label("declared", ""), "T.done");
    set_text_key(label("same", ""), "T.same");
    // Shows a table's Polish text without a declared key, so it is still judged untranslated under
    // English.
    label("undeclared", "Zapisz");
    label("user_text", "Strefa nocna");

    w.widget.show();
    settle();
    set_active_language(language_english);
    w.widget.findChild<QLabel*>("declared")->setText("Gotowe");   // left Polish by a routine of its own
    const auto faults = check_texts(&w.widget);
    EXPECT_EQ(rules_on(faults, "window_key"), std::set<QString>{"raw key"}) << describe(faults);
    EXPECT_EQ(rules_on(faults, "ids_key"), std::set<QString>{"raw key"});
    EXPECT_EQ(rules_on(faults, "emptied"), std::set<QString>{"empty"});
    EXPECT_EQ(rules_on(faults, "declared"), std::set<QString>{"not translated"});
    EXPECT_EQ(rules_on(faults, "undeclared"), std::set<QString>{"not translated"});
    // "OK" is the same in both languages, so showing it under English is not a fault.
    EXPECT_TRUE(rules_on(faults, "same").empty());
    EXPECT_TRUE(rules_on(faults, "user_text").empty());
}
