// control_texts_test.cpp - the one text routine: texts declared where controls are made are
// written at once and again, in the active language, for every kind of control that shows one.
#include "views/control_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/texts.h"

namespace {

// Loads a tab-separated table of key, Polish and English. The last row has no English column.
struct ControlTexts : testing::Test {
    ControlTexts()
    {
        load_language_text("key\tpl\ten\n"
                           "W.title\tOkno\tWindow\n"
                           "W.box\tPole\tBox\n"
                           "W.group\tGrupa\tGroup\n"
                           "W.menu\tPlik\tFile\n"
                           "W.item\tNowy\tNew\n"
                           "W.tip\tPodpowiedź\tHint\n"
                           "W.page\tStrona\tPage\n"
                           "W.list.0\tjeden\tone\n"
                           "W.list.1\tdwa\ttwo\n"
                           "W.cell\tKomórka\tCell\n"
                           "W.head.0\tNr\tNo.\n"
                           "W.polish_only\ttylko po polsku\n");
    }
    // Restores the built-in texts and Polish so later tests do not start in this table or in
    // English.
    ~ControlTexts() override
    {
        reset_texts_to_builtin();
        set_active_language(language_polish);
    }
};

} // namespace

// set_cell_key takes column then row: (grid, 1, 0) fills item(0, 1), row 0 column 1. The menu and
// the tool box page sit under the window, so one apply_control_texts on the window reaches all of
// them.
TEST_F(ControlTexts, EveryKindOfControlTakesItsTextAtOnceAndOnEachChange)
{
    QWidget window;
    set_text_key(&window, "W.title");
    auto* box = new QCheckBox(&window);
    set_text_key(box, "W.box");
    auto* group = new QGroupBox(&window);
    set_text_key(group, "W.group");
    QMenu menu(&window);
    set_text_key(&menu, "W.menu");
    QAction* item = menu.addAction(QString());
    set_text_key(item, "W.item");
    auto* tool = new QToolButton(&window);
    set_tip_key(tool, "W.tip");
    auto* pages = new QToolBox(&window);
    auto* page = new QWidget;
    pages->addItem(page, QString());
    set_text_key(page, "W.page");
    auto* combo = new QComboBox(&window);
    set_item_keys(combo, {"W.list.0", "W.list.1"});
    auto* grid = new QTableWidget(2, 2, &window);
    set_cell_key(grid, 1, 0, "W.cell");
    set_header_keys(grid, {"W.head.0"});
    auto* only = new QLabel(&window);
    set_text_key(only, "W.polish_only");

    EXPECT_EQ(window.windowTitle(), "Okno");   // written where declared
    EXPECT_EQ(combo->count(), 2);               // items exist for the binders at once
    set_active_language(language_english);
    apply_control_texts(&window);
    EXPECT_EQ(window.windowTitle(), "Window");
    EXPECT_EQ(box->text(), "Box");
    EXPECT_EQ(group->title(), "Group");
    EXPECT_EQ(menu.title(), "File");
    EXPECT_EQ(item->text(), "New");
    EXPECT_EQ(tool->toolTip(), "Hint");
    EXPECT_EQ(pages->itemText(0), "Page");
    EXPECT_EQ(combo->itemText(0), "one");
    EXPECT_EQ(combo->itemText(1), "two");
    EXPECT_EQ(grid->item(0, 1)->text(), "Cell");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "No.");
    EXPECT_EQ(only->text(), "tylko po polsku");   // no English text: the Polish one, never the key
}

TEST_F(ControlTexts, ItemsKeepTheirStateAndAnEmptyKeyEndsTheDeclaration)
{
    QListWidget list;
    // numbered_keys("W.list.", 0, 2) gives the two keys W.list.0 and W.list.1.
    set_item_keys(&list, numbered_keys("W.list.", 0, 2));
    list.item(1)->setFlags(list.item(1)->flags() | Qt::ItemIsUserCheckable);
    list.item(1)->setCheckState(Qt::Checked);
    list.setCurrentRow(1);
    QLabel label;
    set_text_key(&label, "W.box");
    // An empty key ends the label's declaration, so the text set afterwards is never overwritten.
    set_text_key(&label, QString());
    label.setText("its own");

    set_active_language(language_english);
    // The list's existing items are renamed in place, so their check state and the current row
    // survive the change of language.
    apply_control_texts(&list);
    apply_control_texts(&label);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "two");
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(label.text(), "its own");
    EXPECT_TRUE(text_key(&label).isEmpty());
}

// Two separate top-level windows. Reaching both, and a label inside the second, shows that no root
// widget needs to be named.
TEST_F(ControlTexts, EverywhereReachesEveryWindow)
{
    QWidget first;
    set_text_key(&first, "W.title");
    QWidget second;
    auto* label = new QLabel(&second);
    new QVBoxLayout(&second);
    set_text_key(label, "W.box");
    set_active_language(language_english);
    apply_control_texts_everywhere();
    EXPECT_EQ(first.windowTitle(), "Window");
    EXPECT_EQ(label->text(), "Box");
}
