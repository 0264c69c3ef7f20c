// inputs_page.cpp - InputsPage: its controls, the input record into the grid and back, the wiring
// and reaction choices, row 18, copy and paste. Window thread only. The record rules live in
// settings/io_records; this file moves cells.
#include "editor/pages/inputs_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/input_allocation_window.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/parts/io_page_parts.h"
#include "editor/parts/option_lists.h"
#include "platform/qt/qt_platform.h"
#include "settings/allocation_rows.h"
#include "settings/config_hub.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "views/control_texts.h"
#include "views/live_grid.h"

namespace {

// Row 4 holds an output number or a sensitivity in steps of 250 ms; rows 5 to 8 minutes and
// shorter times.
const CellEditor output_number_spin = CellEditor::spin(1, 32, 1);
// Sensitivity steps are 250 ms, so the spin runs from 250 to 100000000 in steps of 250.
const CellEditor sensitivity_spin = CellEditor::spin(250, 100000000, 250);
const CellEditor minutes_spin = CellEditor::spin(0, 10000, 1);
const CellEditor short_time_spin = CellEditor::spin(0, 1000, 1);

// Row 4's caption key switches between the sensitivity heading and the output-number heading.
QString heading_key(bool output_number) { return qstr(std::string(sensitivity_heading_key(output_number))); }

std::string stored_input_name(int n) { return input_record_view(input_records[n]).name; }
AllocationWindow* input_allocation_window() { return inp_window; }

// Describes the page to IoRecordPage: which globals hold the current input and the count, which
// rows hold the name and place, and the two rows whose cells are chosen from the wiring and
// reaction lists.
const IoRecordPage::Records page_records = {
    .page = "wejsciapage",
    .current = &current_input,
    .count = &input_count,
    .record_count = input_record_count,
    .name_row = input_row_name,
    .place_row = input_row_place,
    .place_letter = 'I',
    .place_colour = Qt::darkGreen,
    .live_view_numbers = false,
    .list_rows = {{{input_row_wiring, &input_wiring_types}, {input_row_reaction, &input_reaction_types}}},
    .display_name = input_display_name,
    .stored_name = stored_input_name,
    .fill_allocation_rows = fill_input_map,
    .allocation_window = input_allocation_window,
};

} // namespace

InputsPage::InputsPage(ConfigHub& hub, QWidget* parent)
    : IoRecordPage(page_records, hub, ShowSlot::input_record, StoreSlot::input_record, parent)
{
    build_controls();
}

void InputsPage::build_controls()
{
    build_tree_and_caption("inputsseq", "listawejsc", "previnputbutton", "nextinputbutton", "input_id");
    copy_button = add_button("copyinputbutton");
    // Ending the edit first commits a value still in an open editor before copy reads the grid.
    connect(copy_button, &QPushButton::clicked, this, [this] {
        grid->end_editing();
        copy();
    });
    paste_button = add_button("pasteinputbutton");
    connect(paste_button, &QPushButton::clicked, this, &InputsPage::paste);
    // The clipboard flag outlives the page's contents, so paste is offered whenever a copy has
    // been made before.
    paste_button->setEnabled(input_clipboard_filled);
    build_live_view_button("AdvGlassButton14");

    // The grid is built with room for row 18 and then shrunk; set_info_row adds row 18 back only
    // when the reaction needs it.
    build_grid("wejscianew", input_rows_with_info);
    grid->set_row_count(input_rows_without_info);
    // Row 4 starts with the sensitivity heading; record_to_grid switches it when the wiring calls
    // for an output number.
    set_cell_key(grid, 0, input_row_sensitivity, heading_key(false));
    for (int row = input_row_first_option; row < input_rows_without_info; ++row)
        grid->set_check_box(value_column, row, false);
    // Only choices made in the value column are acted on.
    connect(grid, &SettingsGrid::item_chosen, this, [this](int column, int row, int index) {
        if (column == value_column) list_item_chosen(row, index);
    });

    violation_block = build_block("inputs_viol_group", {"inputs_sendgrid_viol", "inputs_sendtext_viol", "inputs_sendseq_viol"});
    restore_block = build_block("inputs_rest_group", {"inputs_sendgrid_rest", "inputs_sendtext_rest", "inputs_sendseq_rest"});

    // One button a row: the copy and paste texts are long in some languages, and the page keeps
    // to the width of its window at its opening size in every one.
    auto* buttons = new QGridLayout;
    buttons->addWidget(copy_button, 0, 0);
    buttons->addWidget(paste_button, 1, 0);
    buttons->addWidget(live_view_button, 2, 0);
    buttons->addWidget(allocation_button, 3, 0);
    buttons->setColumnStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(caption);
    right->addLayout(buttons);
    right->addWidget(grid, 0, Qt::AlignLeft);
    place_columns(right);
}

// ----------------------------------------------------------------------------------------------
// Routines

void InputsPage::record_to_grid(int n)
{
    const InputRecord& record = input_records[n];
    const InputView view = input_record_view(record);
    // Repaints are held off while rows may be added or removed and cells rewritten.
    grid->setUpdatesEnabled(false);
    show_name_and_lists(view.name, view.wiring, view.reaction);
    // The five numeric rows start at the sensitivity row, so k = 0 is row 4 and k = 4 is the fifth
    // number row below it.
    for (int k = 0; k < 5; ++k) grid->set_cell(value_column, input_row_sensitivity + k, qstr(view.numbers[k]));
    set_cell_key(grid, 0, input_row_sensitivity, heading_key(view.output_number));
    // The info row is shown only when the view asks for it, with its check taken from
    // view.not_logged.
    if (view.info_row)
        set_info_row(true, view.not_logged);
    else
        set_info_row(false, false);
    for (int k = 0; k < input_option_rows; ++k)
        grid->set_check_box(value_column, input_row_first_option + k, view.options[k]);
    grid->setUpdatesEnabled(true);
    show_block(record.violation, *violation_block);
    show_block(record.restore, *restore_block);
}

// Row 18 shown with `checked`, or removed.
void InputsPage::set_info_row(bool shown, bool checked)
{
    // Each branch changes the row count only when needed, so calling this twice with the same
    // arguments does not re-add row 18 or reset its caption.
    if (!shown) {
        if (grid->rowCount() > input_rows_without_info) grid->set_row_count(input_rows_without_info);
        return;
    }
    if (grid->rowCount() < input_rows_with_info) {
        grid->set_row_count(input_rows_with_info);
        set_cell_key(grid, 0, input_row_not_logged, QStringLiteral("Tokno.wejscianew.row18"));
    }
    grid->set_check_box(value_column, input_row_not_logged, checked);
}

void InputsPage::record_from_grid(int n)
{
    // Ending the edit first, so the value in an open editor is part of what is read.
    grid->end_editing();
    InputRecord& record = input_records[n];
    InputCells cells;
    cells.name = grid->cell(value_column, input_row_name).toStdString();
    cells.wiring = list_item(input_wiring_types, grid->cell(value_column, input_row_wiring));
    cells.reaction = list_item(input_reaction_types, grid->cell(value_column, input_row_reaction));
    for (int k = 0; k < 5; ++k) {
        const int row = input_row_sensitivity + k;
        // The allowed maximum and the fallback for each number come from the record, so row 4's
        // limit follows the wiring already stored.
        const NumberField field = input_number_field(record, row);
        cells.numbers[k] = static_cast<std::uint32_t>(grid_cell_integer(row, value_column, *grid, field.maximum, field.current));
    }
    for (int k = 0; k < input_option_rows; ++k) cells.options[k] = grid->checked(value_column, input_row_first_option + k);
    // Row 18's check is read only while the row exists; otherwise cells.not_logged keeps its
    // default.
    if (grid->rowCount() > input_row_not_logged) cells.not_logged = grid->checked(value_column, input_row_not_logged);
    // read_input_record applies the record rules to the collected cells and writes the result into
    // the record.
    read_input_record(cells, record);
    store_block(record.violation, *violation_block);
    store_block(record.restore, *restore_block);
}

// The shown record is stored first, so the clipboard holds what the page shows.
void InputsPage::copy()
{
    record_from_grid(current_input);
    input_clipboard = input_records[current_input];
    // Only the option bits the grid shows are copied; the rest are masked off.
    input_clipboard.options &= input_option_rows_mask;
    input_clipboard_filled = true;
    paste_button->setEnabled(true);
}

// Into the grid only; the name and row 18's check stay. The current input takes the clipboard's
// wiring at once, as a wiring choice does, so row 4's editor follows it; row 18 follows the
// pasted reaction as a reaction choice does.
void InputsPage::paste()
{
    if (!input_clipboard_filled) return;
    grid->end_editing();
    const InputView view = input_record_view(input_clipboard);
    grid->setUpdatesEnabled(false);
    show_name_and_lists(std::nullopt, view.wiring, view.reaction);
    // The wiring is written into the record at once, so cell_editor offers row 4 the editor that
    // matches the pasted wiring.
    input_records[current_input].wiring = input_clipboard.wiring;
    for (int k = 0; k < 5; ++k) grid->set_cell(value_column, input_row_sensitivity + k, qstr(view.numbers[k]));
    set_cell_key(grid, 0, input_row_sensitivity, heading_key(view.output_number));
    for (int k = 0; k < input_option_rows; ++k)
        grid->set_check_box(value_column, input_row_first_option + k, view.options[k]);
    if (view.info_row) {
        // If row 18 is already shown, its current check is kept; otherwise the check comes from
        // the record's option_not_logged bit.
        const bool kept = grid->rowCount() > input_row_not_logged;
        set_info_row(true, kept ? grid->checked(value_column, input_row_not_logged)
                                : (input_records[current_input].options & option_not_logged) != 0);
    } else {
        set_info_row(false, false);
    }
    grid->setUpdatesEnabled(true);
    show_block(input_clipboard.violation, *violation_block);
    show_block(input_clipboard.restore, *restore_block);
}

// ----------------------------------------------------------------------------------------------
// Handlers

CellEditor InputsPage::cell_editor(int, int row)
{
    // Row 4's editor depends on the stored wiring: a spin from 1 to 32 for an output number,
    // otherwise the 250 ms step spin.
    switch (row) {
    case input_row_name: return CellEditor::text(static_cast<int>(io_name_length));
    case input_row_wiring: return CellEditor::list(input_wiring_types);
    case input_row_reaction: return CellEditor::list(input_reaction_types);
    case input_row_sensitivity:
        if (input_records[current_input].wiring == wiring_triggered_by_output)
            return output_number_spin;
        return sensitivity_spin;
    case input_row_quiet:
    case input_row_violation: return minutes_spin;
    case input_row_delay:
    case input_row_block: return short_time_spin;
    default: return CellEditor::none();
    }
}

void InputsPage::list_item_chosen(int row, int index)
{
    if (row == input_row_wiring) {
        // The wiring is stored at once, before any collect, so cell_editor matches row 4's editor
        // to it.
        input_records[current_input].wiring = static_cast<std::uint8_t>(index);
        const bool output_number = index == wiring_triggered_by_output;
        set_cell_key(grid, 0, input_row_sensitivity, heading_key(output_number));
        const QString shown = grid->cell(value_column, input_row_sensitivity);
        // The shown cell is parsed as a number up to 0xFFFFFFFF; text that does not parse gives
        // nullopt.
        const std::optional<std::int64_t> typed = cell_number(shown.toStdString(), NumberRange(0xFFFFFFFFu));
        const std::optional<std::uint32_t> number =
            typed ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*typed)) : std::nullopt;
        // sensitivity_after_wiring decides whether row 4's value must change for the new wiring;
        // when it returns nothing, the cell stays as typed.
        if (const std::optional<std::uint32_t> value = sensitivity_after_wiring(index, number))
            grid->set_cell(value_column, input_row_sensitivity, qstr(format_unsigned(*value)));
    } else if (row == input_row_reaction) {
        // Ending the edit first keeps an open editor from outliving a row that set_info_row may
        // remove.
        grid->end_editing();
        set_info_row(index == reaction_info, grid->rowCount() > input_row_not_logged
                                                 ? grid->checked(value_column, input_row_not_logged)
                                                 : (input_records[current_input].options & option_not_logged) != 0);
    }
}

// online may be null, in which case there is no live grid.
LiveIoGrid* InputsPage::live_grid() const { return online ? online->online_wejscia : nullptr; }

QWidget* InputsPage::sized_live_view()
{
    // The live view is sized to the current input count before it is handed out.
    if (online) online->set_input_rows(input_count);
    return online;
}
