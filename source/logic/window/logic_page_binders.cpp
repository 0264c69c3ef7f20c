// logic_page_binders.cpp - LogicPage's routines between its grids and logic_program, logic_script
// and the general options' script mode: a new configuration, the show after a load, the rows and
// relays shown and stored, and the script made before a pack. The cell rules are engine code;
// these routines only move strings. Window thread only.
#include "logic/window/logic_page.h"
#include "logic/window/wizard_rows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "image/program_values.h"
#include "image/section_structures.h"
#include "logic/logic_cells.h"
#include "logic/logic_generator.h"
#include "logic/logic_model.h"
#include "logic/logic_script_buffer.h"
#include "logic/vocabulary_loader.h"
#include "platform/code_page.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "views/settings_grid.h"

namespace {

using namespace logic_columns;

// Buttons of the condition, statement, start value and relay grids are 20 x 30 pixels; those of
// logiclist are 20 x 28.
constexpr QSize row_button{logic_button_width, logic_button_height};
constexpr QSize list_button{logic_button_width, logic_list_button_height};
// The largest int32 is the upper bound for a relay time cell, so the value grid_cell_integer
// returns fits the int32 it is cast back to in store_logic_timers.
constexpr std::uint32_t max_relay_time = std::numeric_limits<std::int32_t>::max();

QString key_text(const char* key) { return qstr(text(key)); }

// The data rows of a wizard grid: the cells after column 0, in UTF-8.
template <std::size_t N>
std::vector<std::array<std::string, N>> data_rows(const SettingsGrid& grid)
{
    // One array per grid row from row 1, since row 0 is the header; for example data_rows<4> on
    // Stringwarunek reads the condition cells in columns 1 to 4 and skips the button columns 5 and
    // 6.
    std::vector<std::array<std::string, N>> rows;
    for (int r = 1; r < grid.rowCount(); ++r) {
        std::array<std::string, N>& cells = rows.emplace_back();
        for (std::size_t c = 0; c < N; ++c) cells[c] = grid.cell(static_cast<int>(c) + 1, r).toStdString();
    }
    return rows;
}

template <std::size_t N>
void show_rows(SettingsGrid& grid, const std::vector<std::array<std::string, N>>& rows, int add_column)
{
    // The row count is the data rows plus the header, so an empty vector leaves only the header
    // row.
    grid.set_row_count(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (const std::string& cell : rows[r]) cells << qstr(cell);
        // Vector index r goes to grid row r + 1, numbered in column 0, with "+" at add_column and
        // "-" right after it.
        show_data_row(grid, static_cast<int>(r) + 1, cells, add_column, row_button);
    }
}

// Beeps and shows one message for each error, so a rule with three bad cells gives three messages.
void report_show_error(const LogicRangeError& error)
{
    error_beep();
    show_message(text("IDS_815"), range_error_text(error), false);
}

} // namespace

void show_data_row(SettingsGrid& grid, int r, const QStringList& cells, int add_column, QSize button)
{
    // Column 0 holds the grid row number, which equals the data index plus 1.
    grid.set_cell(0, r, QString::number(r));
    for (int c = 0; c < cells.size(); ++c) grid.set_cell(c + 1, r, cells[c]);
    grid.set_button_cell(add_column, r, QStringLiteral("+"), button);
    grid.set_button_cell(add_column + 1, r, QStringLiteral("-"), button);
}

void renumber_rows(SettingsGrid& grid)
{
    // Needed after each insert or remove, because rows below the change keep their old numbers
    // otherwise.
    for (int r = 1; r < grid.rowCount(); ++r) grid.set_cell(0, r, QString::number(r));
}

void LogicPage::show_row_label(int row, const QString& name)
{
    // Rule index 0 named "Start" shows as "1.Start", with no space after the full stop.
    Labellogic->setText(QString::number(row + 1) + QLatin1Char('.') + name);
}

void LogicPage::show_logic_list_row(int row, const QString& name)
{
    // Rule i lives in grid row i + 1 with a single name cell.
    show_data_row(*logiclist, row + 1, {name}, list_add, list_button);
}

void LogicPage::init_logic_editor()
{
    // The vocabulary is replaced even when the load failed, so the grids are filled from whatever
    // the load returned.
    VocabularyLoad load = load_logic_vocabulary();
    logic_vocabulary = std::move(load.vocabulary);
    edge_memory_list.clear();
    used_variables_list.clear();
    if (load.failure) {
        show_message(text("IDS_4"), text("IDS_807"), false);
        show_message(text("IDS_4"), failure_text(*load.failure), false);
    }

    // A new configuration keeps nothing of the previous logic. After a failed load the grids show
    // "----" where a list lacks its entry 0, without a report of their own for each.
    const bool report = !load.failure;
    clear_logic_program(logic_program);
    std::memset(logic_script, 0, sizeof logic_script);
    current_logic_row = 0;
    // Without the blocker, resizing and filling logiclist would fire currentCellChanged, and
    // logiclistSelectCell would store the grids into logic_program while it is being reset.
    const QSignalBlocker list_blocker(logiclist);   // no row selection of the user
    // The header plus one rule.
    logiclist->set_row_count(2);
    show_logic_list_row(0, qstr(placeholder_text));
    fill_logic_row(0, report);
    show_row_label(0, logiclist->cell(list_comment, 1));
    fill_logic_timers(report);
    programview->clear();
    // Mode 0, the wizard, is set both on the page and in the general options that a pack writes.
    script_creation_mode = 0;
    general_options.script_mode = 0;
    show_script_creation_method(0);
}

void LogicPage::show_logic_config()
{
    // row_count passes through shown_count against max_logic_rows before it sizes logiclist and
    // the loop below.
    logic_program.row_count = shown_count(logic_program.row_count, max_logic_rows);
    report_dropped_texts(drop_unscriptable_texts(logic_program));
    const int rows = logic_program.row_count;
    script_creation_mode = script_mode_of(general_options);
    show_script_creation_method(script_creation_mode);
    const QSignalBlocker list_blocker(logiclist);   // no row selection of the user
    logiclist->set_row_count(rows + 1);
    for (int i = 0; i < rows; ++i) show_logic_list_row(i, qstr(row_name(logic_program, i)));
    // Keeps the shown rule inside the loaded table, for example index 7 becomes 2 when only three
    // rules were loaded.
    current_logic_row = std::clamp(current_logic_row, 0, rows - 1);
    show_logic_row(current_logic_row);
    show_row_label(current_logic_row, logiclist->cell(list_comment, current_logic_row + 1));
    programview->clear();
    programview->setPlainText(qstr(script_editor_text(logic_script)));
    show_logic_timers();
}

void LogicPage::show_logic_row(int n) { fill_logic_row(n, true); }

void LogicPage::fill_logic_row(int n, bool report)
{
    const LogicRowCells cells = logic_row_cells(logic_program, n, logic_vocabulary);
    show_rows(*Stringwarunek, cells.conditions, condition_add);
    show_rows(*StringFunkcja, cells.then_statements, statement_add);
    show_rows(*logicelse, cells.else_statements, statement_add);
    show_rows(*initgrid, cells.start_values, statement_add);
    if (report)
        for (const LogicRangeError& error : cells.errors) report_show_error(error);
}

void LogicPage::store_logic_row(int n)
{
    // Closes any open cell editor, so its typed text is in the grid before the cells are read.
    for (SettingsGrid* grid : {Stringwarunek, StringFunkcja, logicelse, logiclist, initgrid}) grid->end_editing();
    const std::vector<ConditionCells> conditions = data_rows<4>(*Stringwarunek);
    // Statement grids have ten data columns, 1 to 10, because statement_add is 11.
    const std::vector<StatementCells> then_statements = data_rows<10>(*StringFunkcja);
    const std::vector<StatementCells> else_statements = data_rows<10>(*logicelse);
    const std::vector<StatementCells> start_values = data_rows<10>(*initgrid);
    store_logic_row_cells(logic_program, n, {conditions, then_statements, else_statements, start_values},
                          logic_vocabulary);
}

void LogicPage::show_logic_timers() { fill_logic_timers(true); }

void LogicPage::fill_logic_timers(bool report)
{
    const TimerRelayCells cells = logic_timer_cells(logic_program, logic_vocabulary);
    show_rows(*ltimersgrid, cells.rows, relay_add);
    if (cells.error && report) {
        error_beep();
        show_message(text("IDS_815"), text("IDS_816"), true);
        show_message(text("IDS_815"), range_error_text(*cells.error), false);
    }
}

void LogicPage::store_logic_timers()
{
    ltimersgrid->end_editing();
    const std::vector<RelayCells> rows = data_rows<5>(*ltimersgrid);
    // relay_count follows the rows shown in the grid, passed through shown_count against
    // max_timer_relays.
    logic_program.relay_count = shown_count(static_cast<int>(rows.size()), max_timer_relays);
    const int stored = std::min(static_cast<int>(rows.size()), static_cast<int>(logic_program.relay_count));
    for (int i = 0; i < stored; ++i) {
        // A copy of the stored relay, so fields that store_timer_relay leaves alone keep their
        // stored values.
        LogicTimerRelay relay = logic_program.relays[i];
        store_timer_relay(relay, rows[static_cast<std::size_t>(i)], logic_vocabulary);
        const std::int32_t time = relay.time;
        // A time that is no whole number keeps the stored one; the status line names the relay.
        relay.time = static_cast<std::int32_t>(
            grid_cell_integer(i + 1, relay_time, *ltimersgrid, max_relay_time, time));
        logic_program.relays[i] = relay;
    }
}

LogicPage::ScriptResult LogicPage::generate_logic_script(ScriptBuffer buffer)
{
    ltimersgrid->end_editing();
    std::vector<RelayCells> relays = data_rows<5>(*ltimersgrid);
    for (RelayCells& cells : relays)
        for (std::string& cell : cells) cell = to_code_page(cell).bytes;
    const LogicGenerationResult result =
        build_logic_script({logic_program, logiclist->rowCount() - 1, relays, logic_vocabulary});
    // On failure keep_generation is not called, so the buffer keeps its previous script.
    if (const auto* error = std::get_if<LogicRangeError>(&result)) return *error;
    const LogicGeneration& generation = std::get<LogicGeneration>(result);
    keep_generation(generation, logic_program, buffer);
    return generation.text;
}

void LogicPage::compile_logic_script()
{
    // The mode comes from the radio group at pack time and is copied into the general options.
    script_creation_mode = chosen_script_creation_method();
    general_options.script_mode = script_creation_mode;
    // In text mode the wizard grids are not stored and no generation runs.
    if (script_creation_mode == 1) {
        take_text_mode_script();
        return;
    }

    // The shown rule, the relays and the rule names are stored first, so the generator sees edits
    // not yet written back.
    store_logic_row(current_logic_row);
    store_logic_timers();
    std::vector<std::string> names;
    // Grid row r gives the name of rule r - 1.
    for (int r = 1; r < logiclist->rowCount(); ++r) names.push_back(logiclist->cell(list_comment, r).toStdString());
    store_logic_list(logic_program, names);

    const ScriptResult result = generate_logic_script(logic_script);
    if (const auto* error = std::get_if<LogicRangeError>(&result)) {
        // The previous script stays in logic_script; the collect goes on.
        programview->appendPlainText(key_text("IDS_810"));
        show_message(text("IDS_815"), range_error_text(*error), false);
        return;
    }
    const std::string& script = std::get<std::string>(result);
    // An incomplete script only gets the IDS_810 line, with no message box.
    if (!script_is_complete(script)) {
        programview->appendPlainText(key_text("IDS_810"));
        return;
    }
    codesizelabel->setText(key_text("IDS_683") + QString::number(script.size()) + key_text("IDS_242"));
    programview->clear();
    // A script that no run can take shows why in place of its text, as a script too long does.
    const std::optional<std::string> too_many_variables = variable_limit_refusal(used_variables_list.size());
    // The length and variable refusals can both be appended; the script text is shown only when
    // neither applies.
    if (script.size() > max_script_length) programview->appendPlainText(key_text("IDS_813"));
    if (too_many_variables) programview->appendPlainText(qstr(*too_many_variables));
    if (script.size() <= max_script_length && !too_many_variables)
        programview->setPlainText(qstr(script_editor_text(logic_script)));
}

void LogicPage::take_text_mode_script()
{
    const TextModeScript script = text_mode_script(programview->toPlainText().toStdString());
    // The buffer is zeroed before the copy, so every byte after the copied text is NUL.
    std::memset(logic_script, 0, sizeof logic_script);
    std::memcpy(logic_script, script.bytes.data(), std::min(script.bytes.size(), max_script_length));
    if (script.cut) programview->appendPlainText(key_text("IDS_813"));
}

int LogicPage::chosen_script_creation_method() const
{
    // checkedId is -1 when no button is checked, which this maps to 0, the wizard.
    return std::max(0, scriptcreationmethod_items->checkedId());
}

void LogicPage::apply_script_creation_method(int item)
{
    // Any item other than 1 counts as wizard: programview becomes read-only and the Logika tab is
    // enabled; item 1 does the reverse.
    const bool wizard = item != 1;
    programview->setReadOnly(wizard);
    logicpage->setEnabled(wizard);
}

void LogicPage::scriptcreationmethodClick(int item) { apply_script_creation_method(item); }

void LogicPage::show_script_creation_method(int item)
{
    // Anything other than 1 becomes 0, so only buttons 0 and 1 are ever looked up.
    item = item == 1 ? 1 : 0;
    // Checking a button from code emits no signal of the group while the blocker lives.
    const QSignalBlocker blocker(scriptcreationmethod_items);
    scriptcreationmethod_items->button(item)->setChecked(true);
    apply_script_creation_method(item);
}
