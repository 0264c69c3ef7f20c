// tokno_outputs.cpp - MainWindow, page "Wyjścia": the output tree, the grid of the output shown, what
// switches it on, its CLIP phones, its two notification blocks and the live output view's
// button. Window thread only. The record rules live in settings/io_records.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/shell/main_window.h"
#include "editor/parts/io_page_parts.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "platform/qt/qt_platform.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "views/control_texts.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

namespace {

// Every record cell sits in column 1 of newwyjscia. Column 0 holds the row captions.
constexpr int value_column = 1;
// Upper limit of the spin editor on the time row.
constexpr int time_maximum = 16777215;
// Column 0 of telclip holds the captions, and columns 1 to clip_items hold one check box each.
constexpr int clip_columns = 1 + clip_items;
// Row 1 of telclip holds the check boxes. Row 0 holds the column headings.
constexpr int clip_row = 1;
constexpr int clip_column_width = 44;
constexpr int clip_caption_width = 64;   // the caption "Telefon" in every language ("Telefono")

// The code row and every row from the first zone row down get check boxes instead of text.
bool is_check_row(int row) { return row == output_row_code || row >= output_row_first_zone; }

// The raw text of a value cell on a given row, converted for the settings code.
std::string cell_text(const SettingsGrid& grid, int row) { return grid.cell(value_column, row).toStdString(); }

} // namespace

void MainWindow::build_output_page(QWidget* page)
{
    listawyjsc = make_io_tree(page, "listawyjsc");
    // A change of the current tree item loads that output into the grid, after the one shown has
    // been stored (see listawyjscChange).
    connect(listawyjsc, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { listawyjscChange(current); });
    outsup = named_and_captioned(new QPushButton(page), "outsup");
    connect(outsup, &QPushButton::clicked, this, &MainWindow::outsupClick);
    outsdown = named_and_captioned(new QPushButton(page), "outsdown");
    connect(outsdown, &QPushButton::clicked, this, &MainWindow::outsdownClick);

    panelwyjscia = make_io_caption(page, "panelwyjscia");
    showouts = named_and_captioned(new QPushButton(page), "showouts");
    connect(showouts, &QPushButton::clicked, this, &MainWindow::showoutsClick);

    newwyjscia = make_record_grid(page, "newwyjscia", output_rows);
    for (int row = 0; row < output_rows; ++row)
        if (is_check_row(row)) newwyjscia->set_check_box(value_column, row, false);
    // A cell gets an editor only if it may be edited, so the place row never opens one whatever
    // its editor type.
    newwyjscia->set_editor_query([this](int c, int r) {
        return newwyjsciaCanEditCell(c, r) ? newwyjsciaGetEditorType(c, r) : CellEditor::none();
    });
    // Cells that cannot be clicked are marked fixed. At present that is only the place row.
    newwyjscia->set_fixed_query([this](int c, int r) { return !newwyjsciaCanClickCell(c, r); });
    newwyjscia->set_colour_query([this](int c, int r) { return newwyjsciaGetCellColor(c, r); });
    connect(newwyjscia, &SettingsGrid::text_edited, this, [this](int column, int row, const QString& typed) {
        // Only typing in the name cell is forwarded. The heading, the tree and the live window
        // then follow each keystroke, before the record is stored.
        if (column == value_column && row == output_row_name) newwyjsciaKeyUp(typed);
    });

    auto* sources_label = new QLabel(page);
    sources_label->setObjectName(QStringLiteral("newoutcheck_label"));
    set_text_key(sources_label, QStringLiteral("Tokno.newoutcheck.caption"));
    newoutcheck = check_list(page, "newoutcheck", output_source_items);
    // The buddy lets the label's mnemonic move the focus to the list.
    sources_label->setBuddy(newoutcheck);

    telclip = new SettingsGrid(clip_columns, 2, page);
    telclip->setObjectName(QStringLiteral("telclip"));
    telclip->set_fixed(1, 1);
    for (int k = 1; k <= clip_items; ++k) {
        telclip->setColumnWidth(k, clip_column_width);
        telclip->set_check_box(k, clip_row, false);
        // Row 0 is numbered 1 to clip_items−1 over the check columns. The last column gets a
        // translated heading instead (key col9).
        if (k < clip_items) telclip->set_cell(k, 0, QString::number(k));
    }
    set_cell_key(telclip, 0, 0, QStringLiteral("Tokno.telclip.row0"));
    set_cell_key(telclip, 0, clip_row, QStringLiteral("Tokno.telclip.row1"));
    set_cell_key(telclip, clip_items, 0, QStringLiteral("Tokno.telclip.col9"));
    telclip->resizeColumnToContents(0);
    // The caption column is at least clip_caption_width wide even when its text is shorter.
    telclip->setColumnWidth(0, std::max(telclip->columnWidth(0), clip_caption_width));
    show_all_rows(telclip);
    // The grid's width is the total of its column widths plus the frame on both sides, so it shows
    // all columns and no horizontal scroll bar.
    telclip->setFixedWidth(telclip->horizontalHeader()->length() + 2 * telclip->frameWidth());

    QGroupBox* on_box = nullptr;
    QGroupBox* off_box = nullptr;
    outputs_on = make_notification_block(page, "outputs_on_group",
                                         {"outputs_sendgrid_on", "outputs_sendtext_on", "outputs_sendseq_on"}, on_box);
    outputs_off = make_notification_block(
        page, "outputs_off_group", {"outputs_sendgrid_off", "outputs_sendtext_off", "outputs_sendseq_off"}, off_box);
    // Copies the block's three grids into the older members, so the rest of the window reaches
    // them by name.
    outputs_sendgrid_on = outputs_on->recipients;
    outputs_sendtext_on = outputs_on->text;
    outputs_sendseq_on = outputs_on->sequence;
    outputs_sendgrid_off = outputs_off->recipients;
    outputs_sendtext_off = outputs_off->text;
    outputs_sendseq_off = outputs_off->sequence;
    outputs_sendseq_on->set_editor_query([this](int c, int r) { return outputs_sendseq_onGetEditorType(c, r); });
    outputs_sendseq_off->set_editor_query([this](int c, int r) { return outputs_sendseq_offGetEditorType(c, r); });
    connect(outputs_sendtext_on, &SettingsGrid::check_toggled, this, &MainWindow::outputs_sendtext_onCheckBoxClick);
    // The off block's check box handler also receives its text grid. The on block's handler goes
    // through outputs_on->toggle_sequence instead.
    connect(outputs_sendtext_off, &SettingsGrid::check_toggled, this, [this](int column, int row, bool checked) {
        output_sendtext_offCheckBoxClick(outputs_sendtext_off, column, row, checked);
    });

    // The step buttons above the tree, which is as tall as the page: in reach at any scroll.
    auto* left = new QVBoxLayout;
    auto* steps = new QHBoxLayout;
    steps->addWidget(outsup);
    steps->addWidget(outsdown);
    left->addLayout(steps);
    left->addWidget(listawyjsc, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showouts);
    buttons->addWidget(AdvGlassButton17);
    buttons->addStretch(1);
    auto* sources = new QVBoxLayout;
    sources->addWidget(sources_label);
    sources->addWidget(newoutcheck, 0, Qt::AlignLeft);
    // The source list below the grid: beside it, its longer items would not fit a small screen.
    auto* record = new QVBoxLayout;
    record->addWidget(newwyjscia, 0, Qt::AlignLeft);
    record->addLayout(sources);
    // The blocks one above the other, so the page keeps to the width of a small screen.
    auto* blocks = new QVBoxLayout;
    blocks->addWidget(on_box, 0, Qt::AlignLeft);
    blocks->addWidget(off_box, 0, Qt::AlignLeft);
    auto* right = new QVBoxLayout;
    right->addWidget(panelwyjscia);
    right->addLayout(buttons);
    right->addLayout(record);
    right->addWidget(telclip, 0, Qt::AlignLeft);
    right->addLayout(blocks);
    right->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right, 1);
    page_layout(page)->addLayout(row, 1);
}

void MainWindow::output_record_to_grid(int n)
{
    const OutputRecord& record = output_records[n];
    const OutputView view = output_record_view(record);
    // Repainting is paused while the many cells are written, then turned back on once, before the
    // other controls are filled.
    newwyjscia->setUpdatesEnabled(false);
    newwyjscia->set_cell(value_column, output_row_name, qstr(view.name));
    newwyjscia->set_cell(value_column, output_row_polarity, list_text(output_polarity_types, view.polarity));
    newwyjscia->set_cell(value_column, output_row_mode, list_text(output_mode_types, view.mode));
    newwyjscia->set_cell(value_column, output_row_time, qstr(view.time));
    newwyjscia->set_cell(value_column, output_row_sms_on, qstr(view.sms_on));
    newwyjscia->set_cell(value_column, output_row_sms_off, qstr(view.sms_off));
    newwyjscia->set_cell(value_column, output_row_dtmf_on, qstr(view.dtmf_on));
    newwyjscia->set_cell(value_column, output_row_dtmf_off, qstr(view.dtmf_off));
    newwyjscia->set_check_box(value_column, output_row_code, view.code_required);
    // Exactly four zone rows follow output_row_first_zone, and view.zones[0..3] fills them in
    // order.
    for (int z = 0; z < 4; ++z) newwyjscia->set_check_box(value_column, output_row_first_zone + z, view.zones[z]);
    newwyjscia->setUpdatesEnabled(true);
    // CLIP item k goes to column k+1, because column 0 is the caption.
    for (int k = 0; k < clip_items; ++k) telclip->set_check_box(k + 1, clip_row, view.clip[k]);
    {
        // Blocks the list's signals while its check states are set from the record, so that
        // loading is not taken as a user change.
        const QSignalBlocker blocker(newoutcheck);
        for (int k = 0; k < output_source_items; ++k)
            newoutcheck->item(k)->setCheckState(view.sources[k] ? Qt::Checked : Qt::Unchecked);
    }
    notification_block_to_grids(record.on_block, *outputs_sendgrid_on, *outputs_sendtext_on, *outputs_sendseq_on);
    notification_block_to_grids(record.off_block, *outputs_sendgrid_off, *outputs_sendtext_off, *outputs_sendseq_off);
}

void MainWindow::output_record_from_grid(int n)
{
    // Both grids' open editors are committed first. Otherwise the last typed name or time, or a
    // CLIP box, would be missed.
    newwyjscia->end_editing();
    telclip->end_editing();
    OutputRecord& record = output_records[n];
    OutputCells cells;
    cells.name = cell_text(*newwyjscia, output_row_name);
    cells.polarity = list_item(output_polarity_types, newwyjscia->cell(value_column, output_row_polarity));
    cells.mode = list_item(output_mode_types, newwyjscia->cell(value_column, output_row_mode));
    cells.time = static_cast<std::uint32_t>(
        grid_cell_integer(output_row_time, value_column, *newwyjscia, output_time_maximum, record.on_time));
    cells.sms_on = cell_text(*newwyjscia, output_row_sms_on);
    cells.sms_off = cell_text(*newwyjscia, output_row_sms_off);
    cells.dtmf_on = cell_text(*newwyjscia, output_row_dtmf_on);
    cells.dtmf_off = cell_text(*newwyjscia, output_row_dtmf_off);
    cells.code_required = newwyjscia->checked(value_column, output_row_code);
    for (int z = 0; z < 4; ++z) cells.zones[z] = newwyjscia->checked(value_column, output_row_first_zone + z);
    for (int k = 0; k < clip_items; ++k) cells.clip[k] = telclip->checked(k + 1, clip_row);
    for (int k = 0; k < output_source_items; ++k) cells.sources[k] = newoutcheck->item(k)->checkState() == Qt::Checked;
    // The settings code turns the cells into the record. The rules for doing so live in
    // settings/io_records.
    read_output_record(cells, record);
    notification_block_from_grids(record.on_block, *outputs_sendgrid_on, *outputs_sendtext_on, *outputs_sendseq_on);
    notification_block_from_grids(record.off_block, *outputs_sendgrid_off, *outputs_sendtext_off, *outputs_sendseq_off);
}

void MainWindow::show_output_heading(int n)
{
    // The heading is built from the name in the grid, not from the record, so it matches unsaved
    // typing.
    panelwyjscia->setText(qstr(io_node_text(n, cell_text(*newwyjscia, output_row_name))));
    // The place row is text produced from the output's display name, 'O' and the index. It cannot
    // be edited.
    newwyjscia->set_cell(value_column, output_row_place, qstr(io_place_text(output_display_name(n), 'O', n)));
}

void MainWindow::select_output(int n)
{
    // The output being left is stored before current_output changes. In the reverse order, the
    // grid's contents would be written into the output that is about to be shown.
    output_record_from_grid(current_output);
    current_output = n;
    output_record_to_grid(n);
    show_output_heading(n);
}

void MainWindow::save_output(int n) { output_record_from_grid(n); }

void MainWindow::add_output_node(int n)
{
    const QString text = qstr(io_node_text(n, output_record_view(output_records[n]).name));
    auto* node = new QTreeWidgetItem(QStringList{text});
    // Each node is inserted at the top. rebuild_output_tree adds from the last index down, so
    // output 0 ends up first: for count 3 the order of adds is 2, then 1, then 0, and the result
    // is 0, 1, 2.
    listawyjsc->insertTopLevelItem(0, node);
    // Outputs from panel_own_points upward get a child item with their display name when it is not
    // empty. Clicks on such child items are ignored by listawyjscChange.
    if (n >= panel_own_points)
        if (const std::string place = output_display_name(n); !place.empty())
            new QTreeWidgetItem(node, QStringList{qstr(place)});
}

void MainWindow::rebuild_output_tree(int count, bool store_first)
{
    // With store_first false, the grid's contents are dropped instead of being written to the
    // current record.
    if (store_first) output_record_from_grid(current_output);
    // Limits the tree to between 0 and output_record_count nodes.
    count = std::clamp(count, 0, output_record_count);
    {
        // Blocks the tree's signals, since clear and setCurrentItem would otherwise reach
        // listawyjscChange and store the grid into a record while the tree is being rebuilt.
        const QSignalBlocker blocker(listawyjsc);
        listawyjsc->clear();
        for (int n = count - 1; n >= 0; --n) add_output_node(n);
        listawyjsc->setCurrentItem(listawyjsc->topLevelItem(0));
    }
    // After a rebuild, output 0 is always the one shown and current.
    current_output = 0;
    output_record_to_grid(0);
    show_output_heading(0);
}

void MainWindow::listawyjscChange(QTreeWidgetItem* current)
{
    newwyjscia->end_editing();
    // Ignores a cleared selection and child items. Only top-level nodes stand for outputs, and
    // their index is the record index.
    if (!current || current->parent()) return;
    const int index = listawyjsc->indexOfTopLevelItem(current);
    if (index >= 0 && index != current_output) select_output(index);
}

void MainWindow::outsdownClick()
{
    const int next = current_output + 1;
    // Stops at the last output in use, and also at the end of output_records when output_count is
    // larger.
    if (next >= output_count || next >= output_record_count) return;
    newwyjscia->end_editing();
    select_output(next);
    // Moves the tree's selection after the grid has already switched. listawyjscChange then finds
    // the index equal to current_output and does nothing.
    select_io_node(listawyjsc, next);
}

void MainWindow::outsupClick()
{
    const int previous = current_output - 1;
    if (previous < 0) return;
    newwyjscia->end_editing();
    select_output(previous);
    select_io_node(listawyjsc, previous);
}

void MainWindow::newwyjsciaKeyUp(const QString& name)
{
    const QString caption = qstr(io_node_text(current_output, name.toStdString()));
    panelwyjscia->setText(caption);
    rename_io_node(listawyjsc, current_output, caption);
    // The live window's row for an output is its index plus one, the same rows that showoutsClick
    // fills.
    if (winouts) set_cell_text(winouts->online_wyjscia, current_output + 1, LiveIoGrid::name_column, name);
}

// The column does not matter, only the row. The name and both SMS rows take text up to
// io_name_length, and the DTMF rows take text up to dtmf_code_length.
CellEditor MainWindow::newwyjsciaGetEditorType(int, int row)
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

bool MainWindow::newwyjsciaCanEditCell(int, int row) { return row != output_row_place; }
bool MainWindow::newwyjsciaCanClickCell(int, int row) { return row != output_row_place; }

std::optional<CellColours> MainWindow::newwyjsciaGetCellColor(int column, int row)
{
    // Only the place value cell gets its own colours, the pair white and blue. Every other cell
    // keeps the grid's defaults.
    if (column == value_column && row == output_row_place) return CellColours{Qt::white, Qt::blue};
    return std::nullopt;
}

void MainWindow::outputs_sendtext_onCheckBoxClick(int column, int row, bool checked)
{
    outputs_on->toggle_sequence(column, row, checked);
}

// Both blocks' sequence grids use the same photo sequence editor.
CellEditor MainWindow::outputs_sendseq_onGetEditorType(int column, int row) { return photo_sequence_editor(column, row); }
CellEditor MainWindow::outputs_sendseq_offGetEditorType(int column, int row) { return photo_sequence_editor(column, row); }

void MainWindow::showoutsClick()
{
    // Without the live output window the button does nothing.
    if (!winouts) return;
    winouts->set_output_rows(output_count);
    LiveIoGrid* grid = winouts->online_wyjscia;
    // Fills at most output_count rows, and never past the end of output_records.
    for (int i = 0; i < output_count && i < output_record_count; ++i) {
        set_cell_text(grid, i + 1, LiveIoGrid::number_column, QString::number(i + 1));
        grid->show_name(i, qstr(output_display_name(i)));
        // The current output's name comes from the grid, so the window shows it even before it has
        // been stored.
        const QString name = i == current_output ? newwyjscia->cell(value_column, output_row_name)
                                                 : qstr(output_record_view(output_records[i]).name);
        set_cell_text(grid, i + 1, LiveIoGrid::name_column, name);
    }
    winouts->show();
    winouts->raise();
    winouts->activateWindow();
}
