// outputs_page.cpp - OutputsPage: its controls and the output record into the grid, the source
// list and the CLIP grid, and back. Window thread only. The record rules live in
// settings/io_records.
#include "editor/pages/outputs_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/live_outputs_window.h"
#include "editor/dialogs/output_allocation_window.h"
#include "editor/parts/io_page_parts.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "platform/qt/qt_platform.h"
#include "settings/allocation_rows.h"
#include "settings/config_hub.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "views/control_texts.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

namespace {

// Every record row keeps its value in column 1. The record grid is read and written only here,
// through cell_text, record_to_grid, record_from_grid and the check boxes set in build_controls.
constexpr int value_column = 1;
// This is the top of the spin editor that cell_editor offers for the time row (2^24 − 1). The
// lower bound is 0 and the step is 1.
constexpr int time_maximum = 16777215;
// Column 0 holds the row captions and each clip item gets one column after it. Item k of the
// record sits in column k + 1, so item 0 is column 1 and the last item is column clip_items.
constexpr int clip_columns = 1 + clip_items;
// Row 0 of the clip grid carries the headings and this row carries one check box per item.
constexpr int clip_row = 1;
// Every check-box column has this width. build_clip_grid then fixes the grid's width to the sum of
// all column widths plus the frame, so nothing is left to scroll.
constexpr int clip_column_width = 44;
constexpr int clip_caption_width = 64;   // the caption "Telefon" in every language ("Telefono")

// These rows show a check box instead of text: the code row, and every row from
// output_row_first_zone to the end of the grid.
bool is_check_row(int row) { return row == output_row_code || row >= output_row_first_zone; }

// Reads the value column of `row` as a std::string for the OutputCells text fields.
std::string cell_text(const SettingsGrid& grid, int row) { return grid.cell(value_column, row).toStdString(); }

// Gives the shared IoRecordPage the name of record n as the record view decodes it, without
// exposing OutputRecord. n must be a valid index into output_records.
std::string stored_output_name(int n) { return output_record_view(output_records[n]).name; }
// Returns out_window at the moment of the call rather than the value it had when page_records was
// built. The record page therefore always sees the current window.
AllocationWindow* output_allocation_window() { return out_window; }

// The table the shared record page works from. current and count are pointers, so the base reads
// current_output and output_count as they stand when it needs them. The two list rows carry their
// option lists, which are the same lists cell_editor and record_from_grid use for those rows.
const IoRecordPage::Records page_records = {
    .page = "wyjsciapage",
    .current = &current_output,
    .count = &output_count,
    .record_count = output_record_count,
    .name_row = output_row_name,
    .place_row = output_row_place,
    .place_letter = 'O',
    .place_colour = Qt::blue,
    .live_view_numbers = true,
    .list_rows = {{{output_row_polarity, &output_polarity_types}, {output_row_mode, &output_mode_types}}},
    .display_name = output_display_name,
    .stored_name = stored_output_name,
    .fill_allocation_rows = fill_output_map,
    .allocation_window = output_allocation_window,
};

} // namespace

OutputsPage::OutputsPage(ConfigHub& hub, QWidget* parent)
    : IoRecordPage(page_records, hub, ShowSlot::output_record, StoreSlot::output_record, parent)
{
    // Controls are built only after the base constructor has run, because build_controls relies on
    // the base's build helpers and fields such as grid, caption and the buttons.
    build_controls();
}

void OutputsPage::build_controls()
{
    build_tree_and_caption("AdvGlassButton17", "listawyjsc", "outsup", "outsdown", "panelwyjscia");
    build_live_view_button("showouts");

    // Each check row gets an unticked box when the page is built, before any record is shown.
    // record_to_grid then only sets the box's state.
    build_grid("newwyjscia", output_rows);
    for (int row = 0; row < output_rows; ++row)
        if (is_check_row(row)) grid->set_check_box(value_column, row, false);

    auto* sources_label = new QLabel(this);
    sources_label->setObjectName(QStringLiteral("newoutcheck_label"));
    set_text_key(sources_label, QStringLiteral("Tokno.newoutcheck.caption"));
    // record_to_grid and record_from_grid index items 0 to output_source_items − 1 of this list,
    // so it must hold at least that many items.
    sources = check_list(this, "newoutcheck", output_source_items);
    sources_label->setBuddy(sources);
    build_clip_grid();

    // Two notification blocks, each built from three grids. They are filled from record.on_block
    // and record.off_block and stored back into them, outside the record rules.
    on_block = build_block("outputs_on_group", {"outputs_sendgrid_on", "outputs_sendtext_on", "outputs_sendseq_on"});
    off_block = build_block("outputs_off_group", {"outputs_sendgrid_off", "outputs_sendtext_off", "outputs_sendseq_off"});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(live_view_button);
    buttons->addWidget(allocation_button);
    buttons->addStretch(1);
    auto* source_column = new QVBoxLayout;
    source_column->addWidget(sources_label);
    source_column->addWidget(sources, 0, Qt::AlignLeft);
    // The source list below the grid: beside it, its longer items would not fit a small screen.
    auto* record = new QVBoxLayout;
    record->addWidget(grid, 0, Qt::AlignLeft);
    record->addLayout(source_column);
    auto* right = new QVBoxLayout;
    right->addWidget(caption);
    right->addLayout(buttons);
    right->addLayout(record);
    right->addWidget(clip_grid, 0, Qt::AlignLeft);
    place_columns(right);
}

void OutputsPage::build_clip_grid()
{
    // The grid has two rows: row 0 for the headings and clip_row for the check boxes.
    clip_grid = new SettingsGrid(clip_columns, 2, this);
    clip_grid->setObjectName(QStringLiteral("telclip"));
    // Column 0 and row 0 stay fixed as captions.
    clip_grid->set_fixed(1, 1);
    for (int k = 1; k <= clip_items; ++k) {
        clip_grid->setColumnWidth(k, clip_column_width);
        clip_grid->set_check_box(k, clip_row, false);
        // Columns 1 to clip_items − 1 are headed with their own number, for example column 3 with
        // "3". The last column has no number and is captioned by the col9 key below instead.
        if (k < clip_items) clip_grid->set_cell(k, 0, QString::number(k));
    }
    set_cell_key(clip_grid, 0, 0, QStringLiteral("Tokno.telclip.row0"));
    set_cell_key(clip_grid, 0, clip_row, QStringLiteral("Tokno.telclip.row1"));
    set_cell_key(clip_grid, clip_items, 0, QStringLiteral("Tokno.telclip.col9"));
    clip_grid->resizeColumnToContents(0);
    // Column 0 fits its longest caption but is never narrower than clip_caption_width. If the
    // contents need 50 px, the column becomes 64 px wide.
    clip_grid->setColumnWidth(0, std::max(clip_grid->columnWidth(0), clip_caption_width));
    show_all_rows(clip_grid);
    // The fixed width is the header's total length plus the frame on both sides, so the grid is
    // exactly as wide as its columns.
    clip_grid->setFixedWidth(clip_grid->horizontalHeader()->length() + 2 * clip_grid->frameWidth());
}

void OutputsPage::record_to_grid(int n)
{
    const OutputRecord& record = output_records[n];
    const OutputView view = output_record_view(record);
    // Repainting is paused while the many value cells change and is resumed once they are all set.
    // No step in between returns early, so updates are always re-enabled.
    grid->setUpdatesEnabled(false);
    show_name_and_lists(view.name, view.polarity, view.mode);
    grid->set_cell(value_column, output_row_time, qstr(view.time));
    grid->set_cell(value_column, output_row_sms_on, qstr(view.sms_on));
    grid->set_cell(value_column, output_row_sms_off, qstr(view.sms_off));
    grid->set_cell(value_column, output_row_dtmf_on, qstr(view.dtmf_on));
    grid->set_cell(value_column, output_row_dtmf_off, qstr(view.dtmf_off));
    grid->set_check_box(value_column, output_row_code, view.code_required);
    // The four zone flags go to the four rows starting at output_row_first_zone.
    for (int z = 0; z < 4; ++z) grid->set_check_box(value_column, output_row_first_zone + z, view.zones[z]);
    grid->setUpdatesEnabled(true);
    for (int k = 0; k < clip_items; ++k) clip_grid->set_check_box(k + 1, clip_row, view.clip[k]);
    {
        // The blocker keeps the list's signals quiet while records are loaded, so these
        // programmatic ticks do not look like user edits. The inner braces end the blocking before
        // the blocks are shown.
        const QSignalBlocker blocker(sources);
        for (int k = 0; k < output_source_items; ++k)
            sources->item(k)->setCheckState(view.sources[k] ? Qt::Checked : Qt::Unchecked);
    }
    show_block(record.on_block, *on_block);
    show_block(record.off_block, *off_block);
}

void OutputsPage::record_from_grid(int n)
{
    // Any cell still open in its editor is committed first. Otherwise its last typed value would
    // be missed by the reads below.
    grid->end_editing();
    clip_grid->end_editing();
    OutputRecord& record = output_records[n];
    OutputCells cells;
    cells.name = cell_text(*grid, output_row_name);
    cells.polarity = list_item(output_polarity_types, grid->cell(value_column, output_row_polarity));
    cells.mode = list_item(output_mode_types, grid->cell(value_column, output_row_mode));
    // The time cell is read as a number no greater than output_time_maximum. The record's current
    // on_time is passed as the fallback value.
    cells.time = static_cast<std::uint32_t>(
        grid_cell_integer(output_row_time, value_column, *grid, output_time_maximum, record.on_time));
    cells.sms_on = cell_text(*grid, output_row_sms_on);
    cells.sms_off = cell_text(*grid, output_row_sms_off);
    cells.dtmf_on = cell_text(*grid, output_row_dtmf_on);
    cells.dtmf_off = cell_text(*grid, output_row_dtmf_off);
    cells.code_required = grid->checked(value_column, output_row_code);
    for (int z = 0; z < 4; ++z) cells.zones[z] = grid->checked(value_column, output_row_first_zone + z);
    for (int k = 0; k < clip_items; ++k) cells.clip[k] = clip_grid->checked(k + 1, clip_row);
    for (int k = 0; k < output_source_items; ++k) cells.sources[k] = sources->item(k)->checkState() == Qt::Checked;
    // The record rules in io_records turn the collected cells into the stored record. The two
    // notification blocks are written separately after that.
    read_output_record(cells, record);
    store_block(record.on_block, *on_block);
    store_block(record.off_block, *off_block);
}

// The editor depends only on the row, and the column is ignored. The code row, the zone rows and
// any other row not listed get no editor, because their check boxes or the base page handle them.
CellEditor OutputsPage::cell_editor(int, int row)
{
    switch (row) {
    case output_row_name:
    case output_row_sms_on:
    case output_row_sms_off: return CellEditor::text(static_cast<int>(io_name_length));
    case output_row_polarity: return CellEditor::list(output_polarity_types);
    case output_row_mode: return CellEditor::list(output_mode_types);
    case output_row_time: return CellEditor::spin(0, time_maximum, 1);
    case output_row_dtmf_on:
    case output_row_dtmf_off: return CellEditor::text(static_cast<int>(dtmf_code_length));
    default: return CellEditor::none();
    }
}

// Returns null while there is no live output window.
LiveIoGrid* OutputsPage::live_grid() const { return winouts ? winouts->online_wyjscia : nullptr; }

// The live window's row count is matched to output_count before the window is returned. The result
// is null when no window exists.
QWidget* OutputsPage::sized_live_view()
{
    if (winouts) winouts->set_output_rows(output_count);
    return winouts;
}
