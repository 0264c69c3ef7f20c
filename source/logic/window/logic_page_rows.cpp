// logic_page_rows.cpp - LogicPage's wizard handlers: the "+" and "-" buttons of every wizard grid,
// moving between the rules of logiclist, and the cell editors with their word lists. The rows
// of logic_program move with logiclist; the shown rule's edits are stored before the table moves
// under it, so no edit is lost and the wizard never shows another rule's cells under its label.
// Window thread only.
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "image/program_values.h"
#include "logic/logic_cells.h"
#include "logic/logic_model.h"
#include "logic/logic_vocabulary.h"
#include "logic/window/logic_page.h"
#include "logic/window/wizard_rows.h"
#include "platform/qt/qt_platform.h"

namespace {

using namespace logic_columns;

constexpr QSize row_button{logic_button_width, logic_button_height};
constexpr QSize list_button{logic_button_width, logic_list_button_height};
constexpr int row_name_characters = 20;

template <std::size_t N>
QStringList cell_texts(const std::array<std::string, N>& cells)
{
    QStringList texts;
    for (const std::string& cell : cells) texts << qstr(cell);
    return texts;
}

// What a wizard grid's buttons may do: the "+" column, the most data rows and a new row's cells.
struct RowRule {
    int add_column;
    int max_rows;
    QStringList new_cells;
};

RowRule condition_rule() { return {condition_add, max_conditions, cell_texts(empty_condition_cells())}; }
RowRule statement_rule(int max_rows) { return {statement_add, max_rows, cell_texts(empty_statement_cells())}; }
RowRule relay_rule() { return {relay_add, max_timer_relays, cell_texts(empty_relay_cells())}; }

// One click on a wizard grid: "+" puts a new row right below the clicked one while the grid
// has room; "-" removes the clicked row, or clears it when it is the only one. `before_remove`
// runs before "-" takes or clears its row.
void wizard_row_button(SettingsGrid& grid, int column, int row, const RowRule& rule,
                       const std::function<void(int row)>& before_remove = {})
{
    if (row < 1 || row >= grid.rowCount()) return;
    const int data_rows = grid.rowCount() - 1;
    if (column == rule.add_column) {
        if (data_rows >= rule.max_rows) return;
        grid.insert_row(row + 1);
        show_data_row(grid, row + 1, rule.new_cells, rule.add_column, row_button);
    } else if (column == rule.add_column + 1) {
        if (before_remove) before_remove(row);
        if (data_rows >= 2) grid.remove_row(row);
        else show_data_row(grid, row, rule.new_cells, rule.add_column, row_button);
    } else {
        return;
    }
    renumber_rows(grid);
}

QStringList items_of(const VocabularyList& list)
{
    QStringList items;
    for (const std::string& entry : list.entries()) items << qstr(entry);
    return items;
}

CellEditor choose_from(const VocabularyList& list) { return CellEditor::list(items_of(list)); }
CellEditor choose_or_type(const VocabularyList& list) { return CellEditor::combo(items_of(list)); }

CellEditor statement_editor(int column)
{
    const LogicVocabulary& v = logic_vocabulary;
    if (column == statement_first) return choose_from(v.results_list);
    if (column == statement_first + 1) return choose_from(v.functions_list);
    if (column > statement_first + 1 && column < statement_add) return choose_or_type(v.arguments_list);
    return CellEditor::none();
}

} // namespace

void LogicPage::connect_wizard_handlers()
{
    const auto buttons = [this](SettingsGrid* grid, void (LogicPage::*handler)(int, int)) {
        grid->set_button_action([this, handler](int column, int row) { (this->*handler)(column, row); });
    };
    buttons(logiclist, &LogicPage::logiclistButtonClick);
    buttons(Stringwarunek, &LogicPage::StringwarunekButtonClick);
    buttons(StringFunkcja, &LogicPage::StringFunkcjaButtonClick);
    buttons(logicelse, &LogicPage::logicelseButtonClick);
    buttons(initgrid, &LogicPage::initgridButtonClick);
    buttons(ltimersgrid, &LogicPage::ltimersgridButtonClick);

    const auto editors = [this](SettingsGrid* grid, CellEditor (LogicPage::*query)(int, int) const) {
        grid->set_editor_query([this, query](int column, int row) { return (this->*query)(column, row); });
    };
    editors(logiclist, &LogicPage::logiclistGetEditorType);
    editors(Stringwarunek, &LogicPage::StringwarunekGetEditorType);
    editors(StringFunkcja, &LogicPage::StringFunkcjaGetEditorType);
    editors(logicelse, &LogicPage::logicelseGetEditorType);
    editors(initgrid, &LogicPage::initgridGetEditorType);
    editors(ltimersgrid, &LogicPage::ltimersgridGetEditorType);

    connect(logiclist, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { logiclistSelectCell(column, row); });
    connect(logiclist, &SettingsGrid::text_edited, this, [this](int column, int row, const QString& typed) {
        if (column == list_comment && row == current_logic_row + 1) logiclistKeyUp(typed);
    });
    connect(logiclist, &SettingsGrid::editing_closed, this, [this](int column, int row) {
        if (column == list_comment && row == current_logic_row + 1) logiclistKeyUp(logiclist->cell(column, row));
    });
}

void LogicPage::StringwarunekButtonClick(int column, int row)
{
    wizard_row_button(*Stringwarunek, column, row, condition_rule());
}

void LogicPage::StringFunkcjaButtonClick(int column, int row)
{
    // The statement that goes takes its text with it.
    wizard_row_button(*StringFunkcja, column, row, statement_rule(max_then_statements), [](int r) {
        if (current_logic_row < 0 || current_logic_row >= max_logic_rows || r > max_then_statements) return;
        logic_program.rows[current_logic_row].then_statements[r - 1].text_ref = 0;
    });
}

void LogicPage::logicelseButtonClick(int column, int row)
{
    wizard_row_button(*logicelse, column, row, statement_rule(max_else_statements));
}

void LogicPage::initgridButtonClick(int column, int row)
{
    wizard_row_button(*initgrid, column, row, statement_rule(max_start_values));
}

void LogicPage::ltimersgridButtonClick(int column, int row)
{
    wizard_row_button(*ltimersgrid, column, row, relay_rule());
}

void LogicPage::logiclistButtonClick(int column, int row)
{
    if (row < 1 || row >= logiclist->rowCount()) return;
    if (column == list_add) logic_list_insert(row);
    else if (column == list_remove) logic_list_remove(row);
}

void LogicPage::show_current_logic_row()
{
    current_logic_row = std::clamp(current_logic_row, 0, std::max(0, logiclist->rowCount() - 2));
    show_logic_row(current_logic_row);
    show_row_label(current_logic_row, logiclist->cell(list_comment, current_logic_row + 1));
}

// "+" on grid row r: a new rule at index r, the rules from there on one place further.
void LogicPage::logic_list_insert(int r)
{
    if (logiclist->rowCount() > max_logic_rows) return;
    logiclist->end_editing();
    const bool moves_shown = r - 1 < current_logic_row;
    if (moves_shown) store_logic_row(current_logic_row);
    {
        const QSignalBlocker blocker(logiclist);
        logiclist->insert_row(r + 1);
        show_data_row(*logiclist, r + 1, {qstr(placeholder_text)}, list_add, list_button);
        renumber_rows(*logiclist);
    }
    insert_logic_row(logic_program, r);
    if (moves_shown) show_current_logic_row();
}

// "-" on grid row r: the rules behind it one place back; the wizard shows the rule that took the
// shown index, or the one before the last when the last went.
void LogicPage::logic_list_remove(int r)
{
    const int rows = logiclist->rowCount() - 1;
    if (rows < 2) return;
    logiclist->end_editing();
    if (r - 1 != current_logic_row) store_logic_row(current_logic_row);
    {
        const QSignalBlocker blocker(logiclist);
        logiclist->remove_row(r);
        renumber_rows(*logiclist);
    }
    remove_logic_row(logic_program, r - 1);
    if (r == rows) current_logic_row = r - 2;
    show_current_logic_row();
}

void LogicPage::logiclistSelectCell(int column, int row)
{
    // A click on a row's button is the button's, not a move to that rule.
    if (row < 1 || row >= logiclist->rowCount() || column == list_add || column == list_remove) return;
    if (row - 1 == current_logic_row) return;
    store_logic_row(current_logic_row);
    current_logic_row = row - 1;
    show_current_logic_row();
}

void LogicPage::logiclistKeyUp(const QString& typed) { show_row_label(current_logic_row, typed); }

CellEditor LogicPage::logiclistGetEditorType(int column, int) const
{
    return column == list_comment ? CellEditor::text(row_name_characters) : CellEditor::none();
}

CellEditor LogicPage::StringwarunekGetEditorType(int column, int) const
{
    const LogicVocabulary& v = logic_vocabulary;
    switch (column) {
    case condition_first: return choose_from(v.condition_args_list);
    case condition_first + 1: return choose_from(v.comparisons_list);
    case condition_first + 2: return choose_or_type(v.arguments_list);
    case condition_first + 3: return choose_from(v.joiners_list);
    default: return CellEditor::none();
    }
}

CellEditor LogicPage::StringFunkcjaGetEditorType(int column, int) const { return statement_editor(column); }

CellEditor LogicPage::logicelseGetEditorType(int column, int) const { return statement_editor(column); }

CellEditor LogicPage::initgridGetEditorType(int column, int) const { return statement_editor(column); }

CellEditor LogicPage::ltimersgridGetEditorType(int column, int) const
{
    const LogicVocabulary& v = logic_vocabulary;
    switch (column) {
    case relay_first: return choose_from(v.timer_types_list);
    case relay_first + 1:
    case relay_first + 2: return choose_from(v.arguments_list);
    case relay_first + 3: return choose_from(v.results_list);
    case relay_time: return choose_or_type(v.arguments_list);
    default: return CellEditor::none();
    }
}
