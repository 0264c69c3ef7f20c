// tokno_inputs.cpp - MainWindow, page "Wejścia": the input tree, the grid of the input shown with its
// two notification blocks, the clipboard, the live input view's button, the hub slots of both
// record pages and the I/O-page hook. Window thread only. The record rules live in
// settings/io_records; this file moves cells.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/shell/main_window.h"
#include "editor/parts/io_page_parts.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "settings/page_hooks.h"
#include "views/control_texts.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

namespace {

// Builds and drives the input page of the main window: a tree of inputs, the record grid
// wejscianew and two notification blocks, one for violation and one for restore. Every change of
// the shown input goes through select_input or rebuild_input_tree. The shown record is first read
// back from the cells into input_records[current_input], then current_input moves and the new
// record is written into the cells. current_input is the state that ties the tree, the grid, the
// caption input_id and the live view together. end_editing is called before any read, so a cell
// still open in an editor is committed first; the clipboard, the hub's store and show slots and
// the I/O-page hook all reuse these routines.
constexpr int tree_width = 190;
constexpr int heading_width = 230;
constexpr int value_width = 170;
// Range of the sensitivity row's spin box while the wiring is wiring_triggered_by_output, with
// step 1.
constexpr int lowest_output_number = 1;
constexpr int highest_output_number = 32;
// Range of the sensitivity row's spin box for every other wiring; the step is lowest_sensitivity
// too, so the box moves in steps of 250.
constexpr int lowest_sensitivity = 250;
constexpr int highest_sensitivity = 100000000;
constexpr int minutes_maximum = 10000;
constexpr int short_time_maximum = 1000;
// Column 1 holds the values; column 0 holds the row headings, which are set through text keys.
constexpr int value_column = 1;
// Row of each photo-sequence grid whose cells hold a camera_channels item, rewritten on a language
// change.
constexpr int sequence_channel_row = 2;
constexpr int block_width = 330;
constexpr int block_height = 380;

// Used as the violation block's grid names, and also as the text names that
// make_notification_block declares for every block, the restore block included.
const NotificationGridNames editor_grid_names = {"inputs_sendgrid_viol", "inputs_sendtext_viol", "inputs_sendseq_viol"};

// The window's routines behind the module rules' I/O-page hook.
class WindowIoPages final : public IoPageHook {
public:
    explicit WindowIoPages(MainWindow& window) : window_(window) {}
    void rebuild_input_tree(int count, bool store_first) override { window_.rebuild_input_tree(count, store_first); }
    void rebuild_output_tree(int count, bool store_first) override { window_.rebuild_output_tree(count, store_first); }
    void set_record_defaults() override { set_all_io_record_defaults(); }
    // Writes record 0 of both pages into the grids but leaves current_input, current_output, the
    // tree selection and the captions as they are.
    void show_first_records() override
    {
        window_.output_record_to_grid(0);
        window_.input_record_to_grid(0);
    }

private:
    // Held by reference: the hook object is owned by the window's io_pages_, so it lives as long
    // as the window.
    MainWindow& window_;
};

// Row input_row_sensitivity's heading depends on whether the row holds an output number or a
// sensitivity.
QString heading_key(bool output_number) { return qstr(std::string(sensitivity_heading_key(output_number))); }

} // namespace

// ----------------------------------------------------------------------------------------------
// Parts both pages share

QTreeWidget* make_io_tree(QWidget* parent, const char* name)
{
    // Tree shared by both pages: one column, no header, read-only items and a fixed width.
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFixedWidth(tree_width);
    return tree;
}

QLabel* make_io_caption(QWidget* parent, const char* name)
{
    // Plain text, so a name typed with markup characters shows as typed; the font is made bold.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

SettingsGrid* make_record_grid(QWidget* parent, const char* name, int rows)
{
    // Two columns and `rows` rows; column 0 gets the headings, and set_row_keys gives each heading
    // a key such as "Tokno.wejscianew.row0".
    auto* grid = new SettingsGrid(2, rows, parent);
    grid->setObjectName(QLatin1String(name));
    grid->set_fixed(1, 0);
    grid->setColumnWidth(0, heading_width);
    grid->setColumnWidth(1, value_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Row 0's two cells are only enabled: they can be neither selected nor edited.
    for (int c = 0; c < 2; ++c) grid->item(0, c)->setFlags(Qt::ItemIsEnabled);
    set_row_keys(grid, 0, numbered_keys(QStringLiteral("Tokno.") + grid->objectName() + QStringLiteral(".row"), 0, rows));
    show_all_rows(grid);
    grid->setAutoScroll(false);   // every cell is in view: the current cell never scrolls the headings away
    return grid;
}

NotificationGrids* make_notification_block(QWidget* parent, const char* group, const NotificationGridNames& names,
                                           QGroupBox*& box)
{
    // The group box goes back through `box` so the caller can lay it out; the returned
    // NotificationGrids lives inside that box.
    box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(group));
    set_text_key(box, QStringLiteral("Tokno.") + box->objectName());
    auto* layout = new QVBoxLayout(box);
    auto* grids = new NotificationGrids(names, box);
    grids->declare_texts("Tsendreqwindow", editor_grid_names);
    // Every block starts with photo_sequence_editor as its sequence editor; build_input_page
    // replaces it with the window's own queries.
    grids->sequence->set_editor_query(photo_sequence_editor);
    grids->setMinimumSize(block_width, block_height);   // its grids share the block's size
    layout->addWidget(grids);
    return grids;
}

QString list_text(const QStringList& list, std::optional<int> item)
{
    // An absent item, or one past the end of the list, shows unknown_item_text; for example, item
    // 5 of a three-item list shows that text.
    return item && *item < list.size() ? list[*item] : qstr(std::string(unknown_item_text));
}

std::optional<int> list_item(const QStringList& list, const QString& shown)
{
    // A shown text that option_index cannot find, which is a negative index, reads as no choice
    // (nullopt).
    const int index = option_index(list, shown);
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

QTreeWidgetItem* io_node(QTreeWidget* tree, int index)
{
    // Returns null outside 0..topLevelItemCount()-1, so callers can pass any index.
    return index >= 0 && index < tree->topLevelItemCount() ? tree->topLevelItem(index) : nullptr;
}

void select_io_node(QTreeWidget* tree, int index)
{
    // Signals are blocked so the selection does not fire currentItemChanged, which would run
    // listawejscChange and select the input a second time.
    const QSignalBlocker blocker(tree);
    if (QTreeWidgetItem* node = io_node(tree, index)) tree->setCurrentItem(node);
}

void MainWindow::rename_io_node(QTreeWidget* tree, int index, const QString& text)
{
    if (QTreeWidgetItem* node = io_node(tree, index)) node->setText(0, text);
}

void MainWindow::install_io_pages()
{
    // Only one hook is installed; a hook that is already present is kept and io_pages_ stays
    // empty.
    if (io_page_hook_installed()) return;   // a test's stand-in page stays
    io_pages_ = std::make_unique<WindowIoPages>(*this);
    install_io_page_hook(io_pages_.get());
}

void MainWindow::register_io_pages(ConfigHub& hub)
{
    // Committing both record grids' editors first makes the later store slots read what was typed.
    hub.set_store(StoreSlot::io_grid_editing, [this] {
        wejscianew->end_editing();
        newwyjscia->end_editing();
    });
    // The store and show slots always use the shown record (current_input or current_output),
    // never a chosen index.
    hub.set_store(StoreSlot::input_record, [this] { save_input(current_input); });
    hub.set_store(StoreSlot::output_record, [this] { save_output(current_output); });
    hub.set_show(ShowSlot::output_record, [this] { output_record_to_grid(current_output); });
    hub.set_show(ShowSlot::input_record, [this] { input_record_to_grid(current_input); });
}

// List cells show the active language's item: a language change rewrites them.
void MainWindow::relabel_io_lists()
{
    // A cell is rewritten with list[*item] only when list_item finds its text; a cell it cannot
    // match keeps its text.
    const auto relabel = [](SettingsGrid* grid, int row, const QStringList& list) {
        if (!grid) return;
        if (const std::optional<int> item = list_item(list, grid->cell(value_column, row)))
            grid->set_cell(value_column, row, list[*item]);
    };
    relabel(wejscianew, input_row_wiring, input_wiring_types);
    relabel(wejscianew, input_row_reaction, input_reaction_types);
    relabel(newwyjscia, output_row_polarity, output_polarity_types);
    relabel(newwyjscia, output_row_mode, output_mode_types);
    // Every column from 1 of each sequence grid has its channel cell relabelled; a missing grid is
    // skipped by the loop condition.
    for (SettingsGrid* sequence : {inputs_sendseq_viol, inputs_sendseq_rest, outputs_sendseq_on, outputs_sendseq_off})
        for (int column = 1; sequence && column < sequence->columnCount(); ++column)
            if (const std::optional<int> item = list_item(camera_channels, sequence->cell(column, sequence_channel_row)))
                sequence->set_cell(column, sequence_channel_row, camera_channels[*item]);
    // The live views' module names are texts of the language too.
    if (online)
        for (int i = 0; i + 1 < online->online_wejscia->rowCount(); ++i)
            online->online_wejscia->show_name(i, qstr(input_display_name(i)));
    // Input i sits in row i + 1 of the live grid, so the loop stops one short of rowCount.
    if (winouts)
        for (int i = 0; i + 1 < winouts->online_wyjscia->rowCount(); ++i)
            winouts->online_wyjscia->show_name(i, qstr(output_display_name(i)));
}

// ----------------------------------------------------------------------------------------------
// The page

void MainWindow::build_input_page(QWidget* page)
{
    // Changing the current node selects that input; step buttons and the clipboard buttons get
    // their click handlers.
    listawejsc = make_io_tree(page, "listawejsc");
    connect(listawejsc, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { listawejscChange(current); });
    previnputbutton = named_and_captioned(new QPushButton(page), "previnputbutton");
    connect(previnputbutton, &QPushButton::clicked, this, &MainWindow::previnputbuttonClick);
    nextinputbutton = named_and_captioned(new QPushButton(page), "nextinputbutton");
    connect(nextinputbutton, &QPushButton::clicked, this, &MainWindow::nextinputbuttonClick);

    input_id = make_io_caption(page, "input_id");
    copyinputbutton = named_and_captioned(new QPushButton(page), "copyinputbutton");
    connect(copyinputbutton, &QPushButton::clicked, this, &MainWindow::copyinputbuttonClick);
    pasteinputbutton = named_and_captioned(new QPushButton(page), "pasteinputbutton");
    connect(pasteinputbutton, &QPushButton::clicked, this, &MainWindow::pasteinputbuttonClick);
    // The paste button follows the clipboard, so a rebuilt page keeps paste enabled once something
    // was copied.
    pasteinputbutton->setEnabled(input_clipboard_filled);
    AdvGlassButton14 = named_and_captioned(new QPushButton(page), "AdvGlassButton14");
    connect(AdvGlassButton14, &QPushButton::clicked, this, &MainWindow::AdvGlassButton14Click);

    // The grid is made with the info row, so it gets every heading key, and is then cut back;
    // set_info_row adds row 18 again when a record needs it.
    wejscianew = make_record_grid(page, "wejscianew", input_rows_with_info);
    wejscianew->set_row_count(input_rows_without_info);
    set_cell_key(wejscianew, 0, input_row_sensitivity, heading_key(false));
    // Each row from input_row_first_option to the end of the cut grid is an unticked check box.
    for (int row = input_row_first_option; row < input_rows_without_info; ++row)
        wejscianew->set_check_box(value_column, row, false);
    // A cell that cannot be edited gets no editor at all, whatever its row's editor type.
    wejscianew->set_editor_query([this](int c, int r) {
        return wejscianewCanEditCell(c, r) ? wejscianewGetEditorType(c, r) : CellEditor::none();
    });
    wejscianew->set_fixed_query([this](int c, int r) { return !wejscianewCanClickCell(c, r); });
    wejscianew->set_colour_query([this](int c, int r) { return wejscianewGetCellColor(c, r); });
    // Only list choices in the value column reach wejscianewComboChange; only edits of the name
    // row reach wejscianewKeyUp.
    connect(wejscianew, &SettingsGrid::item_chosen, this, [this](int column, int row, int index) {
        if (column == value_column) wejscianewComboChange(row, index);
    });
    connect(wejscianew, &SettingsGrid::text_edited, this, [this](int column, int row, const QString& typed) {
        if (column == value_column && row == input_row_name) wejscianewKeyUp(typed);
    });

    QGroupBox* viol_box = nullptr;
    QGroupBox* rest_box = nullptr;
    inputs_viol = make_notification_block(page, "inputs_viol_group", editor_grid_names, viol_box);
    // The restore block gets its own grid names but, through make_notification_block, the
    // violation block's texts.
    inputs_rest = make_notification_block(
        page, "inputs_rest_group", {"inputs_sendgrid_rest", "inputs_sendtext_rest", "inputs_sendseq_rest"}, rest_box);
    inputs_sendgrid_viol = inputs_viol->recipients;
    inputs_sendtext_viol = inputs_viol->text;
    inputs_sendseq_viol = inputs_viol->sequence;
    inputs_sendgrid_rest = inputs_rest->recipients;
    inputs_sendtext_rest = inputs_rest->text;
    inputs_sendseq_rest = inputs_rest->sequence;
    // Both queries end in photo_sequence_editor; they replace the query set by
    // make_notification_block.
    inputs_sendseq_viol->set_editor_query([this](int c, int r) { return inputs_sendseq_violGetEditorType(c, r); });
    inputs_sendseq_rest->set_editor_query([this](int c, int r) { return inputs_sendseq_restGetEditorType(c, r); });
    connect(inputs_sendtext_viol, &SettingsGrid::check_toggled, this, &MainWindow::inputs_sendtext_violCheckBoxClick);
    // The restore block's text check boxes go through the handler shared with the outputs' off
    // block, which tells the blocks apart by grid pointer.
    connect(inputs_sendtext_rest, &SettingsGrid::check_toggled, this, [this](int column, int row, bool checked) {
        output_sendtext_offCheckBoxClick(inputs_sendtext_rest, column, row, checked);
    });

    // The step buttons above the tree, which is as tall as the page: in reach at any scroll.
    auto* left = new QVBoxLayout;
    auto* steps = new QHBoxLayout;
    steps->addWidget(previnputbutton);
    steps->addWidget(nextinputbutton);
    left->addLayout(steps);
    left->addWidget(listawejsc, 1);

    // Buttons in two rows and the blocks one above the other, so the page keeps to the width of
    // a small screen.
    auto* buttons = new QGridLayout;
    buttons->addWidget(copyinputbutton, 0, 0);
    buttons->addWidget(pasteinputbutton, 0, 1);
    buttons->addWidget(AdvGlassButton14, 1, 0);
    buttons->addWidget(inputsseq, 1, 1);
    buttons->setColumnStretch(2, 1);
    auto* blocks = new QVBoxLayout;
    blocks->addWidget(viol_box, 0, Qt::AlignLeft);
    blocks->addWidget(rest_box, 0, Qt::AlignLeft);
    auto* right = new QVBoxLayout;
    right->addWidget(input_id);
    right->addLayout(buttons);
    right->addWidget(wejscianew, 0, Qt::AlignLeft);
    right->addLayout(blocks);
    right->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right, 1);
    page_layout(page)->addLayout(row, 1);
}

// ----------------------------------------------------------------------------------------------
// Routines

void MainWindow::input_record_to_grid(int n)
{
    // The record is turned into display values by input_record_view; the updates are switched off
    // while the grid's cells change, so the grid repaints once.
    const InputRecord& record = input_records[n];
    const InputView view = input_record_view(record);
    wejscianew->setUpdatesEnabled(false);
    wejscianew->set_cell(value_column, input_row_name, qstr(view.name));
    wejscianew->set_cell(value_column, input_row_wiring, list_text(input_wiring_types, view.wiring));
    wejscianew->set_cell(value_column, input_row_reaction, list_text(input_reaction_types, view.reaction));
    // Five consecutive number rows start at input_row_sensitivity; input_record_from_grid and
    // paste_input use the same five rows.
    for (int k = 0; k < 5; ++k) wejscianew->set_cell(value_column, input_row_sensitivity + k, qstr(view.numbers[k]));
    // The heading follows the record's wiring, so an input wired to an output shows the
    // output-number heading.
    set_cell_key(wejscianew, 0, input_row_sensitivity, heading_key(view.output_number));
    if (view.info_row)
        set_info_row(true, view.not_logged);
    else
        set_info_row(false, false);
    // Option k goes to row input_row_first_option + k; the bit layout comes from view.options.
    for (int k = 0; k < input_option_rows; ++k)
        wejscianew->set_check_box(value_column, input_row_first_option + k, view.options[k]);
    wejscianew->setUpdatesEnabled(true);
    // The notification blocks are other grids, so they are written after wejscianew's updates are
    // on again.
    notification_block_to_grids(record.violation, *inputs_sendgrid_viol, *inputs_sendtext_viol, *inputs_sendseq_viol);
    notification_block_to_grids(record.restore, *inputs_sendgrid_rest, *inputs_sendtext_rest, *inputs_sendseq_rest);
}

// Row 18 shown with `checked`, or removed.
void MainWindow::set_info_row(bool shown, bool checked)
{
    // Hiding only shrinks a grid that has the row; showing only grows one that lacks it, so
    // repeated calls change nothing.
    if (!shown) {
        if (wejscianew->rowCount() > input_rows_without_info) wejscianew->set_row_count(input_rows_without_info);
        return;
    }
    if (wejscianew->rowCount() < input_rows_with_info) {
        wejscianew->set_row_count(input_rows_with_info);
        // The grown row is a new row, so its heading key is set again each time it comes back.
        set_cell_key(wejscianew, 0, input_row_not_logged, QStringLiteral("Tokno.wejscianew.row18"));
    }
    // The check is written whether the row was just added or was already there.
    wejscianew->set_check_box(value_column, input_row_not_logged, checked);
}

void MainWindow::input_record_from_grid(int n)
{
    // Committing the open editor first makes a half-typed value count.
    wejscianew->end_editing();
    InputRecord& record = input_records[n];
    InputCells cells;
    cells.name = wejscianew->cell(value_column, input_row_name).toStdString();
    cells.wiring = list_item(input_wiring_types, wejscianew->cell(value_column, input_row_wiring));
    cells.reaction = list_item(input_reaction_types, wejscianew->cell(value_column, input_row_reaction));
    for (int k = 0; k < 5; ++k) {
        const int row = input_row_sensitivity + k;
        // Each number cell is read within its field's maximum, with the record's current value
        // passed to grid_cell_integer alongside it.
        const NumberField field = input_number_field(record, row);
        cells.numbers[k] =
            static_cast<std::uint32_t>(grid_cell_integer(row, value_column, *wejscianew, field.maximum, field.current));
    }
    for (int k = 0; k < input_option_rows; ++k)
        cells.options[k] = wejscianew->checked(value_column, input_row_first_option + k);
    // Without the info row, cells.not_logged keeps its default, and read_input_record decides what
    // the record keeps.
    if (wejscianew->rowCount() > input_row_not_logged)
        cells.not_logged = wejscianew->checked(value_column, input_row_not_logged);
    read_input_record(cells, record);
    notification_block_from_grids(record.violation, *inputs_sendgrid_viol, *inputs_sendtext_viol, *inputs_sendseq_viol);
    notification_block_from_grids(record.restore, *inputs_sendgrid_rest, *inputs_sendtext_rest, *inputs_sendseq_rest);
}

void MainWindow::show_input_heading(int n)
{
    // The caption uses the name cell, not the stored name, so it matches what is on the page
    // before the record is stored.
    input_id->setText(qstr(io_node_text(n, wejscianew->cell(value_column, input_row_name).toStdString())));
    wejscianew->set_cell(value_column, input_row_place, qstr(io_place_text(input_display_name(n), 'I', n)));
}

void MainWindow::select_input(int n)
{
    // The order is required: the old record is stored while current_input still names it; storing
    // after the move would write the old cells into the new record.
    input_record_from_grid(current_input);
    current_input = n;
    input_record_to_grid(n);
    show_input_heading(n);
}

void MainWindow::save_input(int n) { input_record_from_grid(n); }

// The shown record is stored first, so the clipboard holds what the page shows.
void MainWindow::copy_input()
{
    save_input(current_input);
    input_clipboard = input_records[current_input];
    // Only the option bits in input_option_rows_mask go to the clipboard.
    input_clipboard.options &= input_option_rows_mask;
    input_clipboard_filled = true;
    pasteinputbutton->setEnabled(true);
}

// Into the grid only; the name and row 18's check stay. The current input takes the clipboard's
// wiring at once, as a wiring choice does, so row 4's editor follows it; row 18 follows the
// pasted reaction as a reaction choice does.
void MainWindow::paste_input()
{
    if (!input_clipboard_filled) return;
    wejscianew->end_editing();
    const InputView view = input_record_view(input_clipboard);
    wejscianew->setUpdatesEnabled(false);
    wejscianew->set_cell(value_column, input_row_wiring, list_text(input_wiring_types, view.wiring));
    wejscianew->set_cell(value_column, input_row_reaction, list_text(input_reaction_types, view.reaction));
    // Only the wiring reaches the record here; the other pasted values live in the cells until the
    // record is stored.
    input_records[current_input].wiring = input_clipboard.wiring;
    for (int k = 0; k < 5; ++k) wejscianew->set_cell(value_column, input_row_sensitivity + k, qstr(view.numbers[k]));
    set_cell_key(wejscianew, 0, input_row_sensitivity, heading_key(view.output_number));
    for (int k = 0; k < input_option_rows; ++k)
        wejscianew->set_check_box(value_column, input_row_first_option + k, view.options[k]);
    // If the info row is already shown, its check is kept; otherwise the check comes from the
    // record's stored option_not_logged bit.
    if (view.info_row) {
        const bool kept = wejscianew->rowCount() > input_row_not_logged;
        set_info_row(true, kept ? wejscianew->checked(value_column, input_row_not_logged)
                                : (input_records[current_input].options & option_not_logged) != 0);
    } else {
        set_info_row(false, false);
    }
    wejscianew->setUpdatesEnabled(true);
    notification_block_to_grids(input_clipboard.violation, *inputs_sendgrid_viol, *inputs_sendtext_viol,
                                *inputs_sendseq_viol);
    notification_block_to_grids(input_clipboard.restore, *inputs_sendgrid_rest, *inputs_sendtext_rest,
                                *inputs_sendseq_rest);
}

void MainWindow::add_input_node(int n, bool first)
{
    // The node caption uses the stored name, unlike show_input_heading, which uses the name cell.
    const QString text = qstr(io_node_text(n, input_record_view(input_records[n]).name));
    auto* node = new QTreeWidgetItem(QStringList{text});
    // The rebuild inserts each node at position 0 from the highest number down, so the nodes end
    // up in order 0, 1, 2 and so on.
    if (first)
        listawejsc->insertTopLevelItem(0, node);
    else
        listawejsc->addTopLevelItem(node);
    // Only inputs from panel_own_points upward with a non-empty display name get a child line;
    // listawejscChange ignores clicks on such child lines.
    if (n >= panel_own_points)
        if (const std::string place = input_display_name(n); !place.empty())
            new QTreeWidgetItem(node, QStringList{qstr(place)});
}

void MainWindow::rebuild_input_tree(int count, bool store_first)
{
    // With store_first the shown record is saved before the tree and current_input are reset;
    // without it, unsaved cells are lost.
    if (store_first) input_record_from_grid(current_input);
    // Values outside 0..input_record_count are brought into range: a count above
    // input_record_count shows input_record_count nodes, and a negative count shows none.
    count = std::clamp(count, 0, input_record_count);
    {
        // The blocker keeps clear() and setCurrentItem from running listawejscChange mid-rebuild.
        const QSignalBlocker blocker(listawejsc);
        listawejsc->clear();
        for (int n = count - 1; n >= 0; --n) add_input_node(n, true);
        listawejsc->setCurrentItem(listawejsc->topLevelItem(0));
    }
    // After a rebuild input 0 is always shown, and the grid is written without storing again.
    current_input = 0;
    input_record_to_grid(0);
    show_input_heading(0);
}

// ----------------------------------------------------------------------------------------------
// Handlers

void MainWindow::listawejscChange(QTreeWidgetItem* current)
{
    // Child lines and a null current item are ignored, and so is choosing the input already shown,
    // which keeps its record from being stored over itself.
    wejscianew->end_editing();
    if (!current || current->parent()) return;
    const int index = listawejsc->indexOfTopLevelItem(current);
    if (index >= 0 && index != current_input) select_input(index);
}

void MainWindow::nextinputbuttonClick()
{
    const int next = current_input + 1;
    // The step is limited by both the panel's input_count and the number of records.
    if (next >= input_count || next >= input_record_count) return;
    wejscianew->end_editing();
    select_input(next);
    // The tree follows the step with its signals blocked, so select_input is not run a second
    // time.
    select_io_node(listawejsc, next);
}

void MainWindow::previnputbuttonClick()
{
    const int previous = current_input - 1;
    if (previous < 0) return;
    wejscianew->end_editing();
    select_input(previous);
    select_io_node(listawejsc, previous);
}

// Only rows the live view has are written; its next opening sizes it again.
void MainWindow::wejscianewKeyUp(const QString& name)
{
    // Runs on each keystroke of the name cell; the record is not stored, only the caption, the
    // tree node and the live row current_input + 1 change.
    const QString caption = qstr(io_node_text(current_input, name.toStdString()));
    input_id->setText(caption);
    rename_io_node(listawejsc, current_input, caption);
    if (online) set_cell_text(online->online_wejscia, current_input + 1, LiveIoGrid::name_column, name);
}

CellEditor MainWindow::wejscianewGetEditorType(int, int row)
{
    switch (row) {
    case input_row_name: return CellEditor::text(static_cast<int>(io_name_length));
    case input_row_wiring: return CellEditor::list(input_wiring_types);
    case input_row_reaction: return CellEditor::list(input_reaction_types);
    case input_row_sensitivity:
        // The sensitivity row's editor reads the record's wiring, which is why wiring choices and
        // paste write the wiring into the record at once.
        if (input_records[current_input].wiring == wiring_triggered_by_output)
            return CellEditor::spin(lowest_output_number, highest_output_number, 1);
        return CellEditor::spin(lowest_sensitivity, highest_sensitivity, lowest_sensitivity);
    case input_row_quiet:
    case input_row_violation: return CellEditor::spin(0, minutes_maximum, 1);
    case input_row_delay:
    case input_row_block: return CellEditor::spin(0, short_time_maximum, 1);
    default: return CellEditor::none();
    }
}

bool MainWindow::wejscianewCanEditCell(int, int row) { return row != input_row_place; }
bool MainWindow::wejscianewCanClickCell(int, int row) { return row != input_row_place; }

std::optional<CellColours> MainWindow::wejscianewGetCellColor(int column, int row)
{
    // Only the place cell is coloured: white text on dark green.
    if (column == value_column && row == input_row_place) return CellColours{Qt::white, Qt::darkGreen};
    return std::nullopt;
}

void MainWindow::wejscianewComboChange(int row, int index)
{
    if (row == input_row_wiring) {
        // The chosen index becomes the record's wiring at once, so the sensitivity row's editor
        // switches ranges without a store.
        input_records[current_input].wiring = static_cast<std::uint8_t>(index);
        const bool output_number = index == wiring_triggered_by_output;
        set_cell_key(wejscianew, 0, input_row_sensitivity, heading_key(output_number));
        const QString shown = wejscianew->cell(value_column, input_row_sensitivity);
        // The shown number is read within 0..0xFFFFFFFF; text that is not a number passes nullopt
        // to sensitivity_after_wiring.
        const std::optional<std::int64_t> typed = cell_number(shown.toStdString(), NumberRange(0xFFFFFFFFu));
        const std::optional<std::uint32_t> number =
            typed ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*typed)) : std::nullopt;
        // A new value is written only when sensitivity_after_wiring returns one; otherwise the
        // cell keeps its text.
        if (const std::optional<std::uint32_t> value = sensitivity_after_wiring(index, number))
            wejscianew->set_cell(value_column, input_row_sensitivity, qstr(format_unsigned(*value)));
    } else if (row == input_row_reaction) {
        wejscianew->end_editing();
        // The info row is shown only for reaction_info; its check is kept from the row if present,
        // or else taken from the stored option_not_logged bit.
        set_info_row(index == reaction_info,
                     wejscianew->rowCount() > input_row_not_logged
                         ? wejscianew->checked(value_column, input_row_not_logged)
                         : (input_records[current_input].options & option_not_logged) != 0);
    }
}

void MainWindow::inputs_sendtext_violCheckBoxClick(int column, int row, bool checked)
{
    inputs_viol->toggle_sequence(column, row, checked);
}

// Serves the restore block of the inputs and the off block of the outputs.
void MainWindow::output_sendtext_offCheckBoxClick(SettingsGrid* grid, int column, int row, bool checked)
{
    // A grid that matches neither block is ignored.
    if (grid == inputs_sendtext_rest)
        inputs_rest->toggle_sequence(column, row, checked);
    else if (grid == outputs_sendtext_off)
        outputs_off->toggle_sequence(column, row, checked);
}

CellEditor MainWindow::inputs_sendseq_violGetEditorType(int column, int row) { return photo_sequence_editor(column, row); }
CellEditor MainWindow::inputs_sendseq_restGetEditorType(int column, int row) { return photo_sequence_editor(column, row); }

void MainWindow::copyinputbuttonClick()
{
    wejscianew->end_editing();
    copy_input();
}

void MainWindow::pasteinputbuttonClick() { paste_input(); }

// The shown input's name is the one on the page, stored or not.
void MainWindow::AdvGlassButton14Click()
{
    // Nothing happens until the live view exists; otherwise the view is sized to input_count rows
    // before its names are written.
    if (!online) return;
    online->set_input_rows(input_count);
    LiveIoGrid* grid = online->online_wejscia;
    // The loop is bounded by both counts; each input i is named in row i + 1, and the shown input
    // takes its name from the cell.
    for (int i = 0; i < input_count && i < input_record_count; ++i) {
        grid->show_name(i, qstr(input_display_name(i)));
        const QString name = i == current_input ? wejscianew->cell(value_column, input_row_name)
                                                : qstr(input_record_view(input_records[i]).name);
        set_cell_text(grid, i + 1, LiveIoGrid::name_column, name);
    }
    // The view is shown, raised and activated, so a window that was already open comes to the
    // front.
    online->show();
    online->raise();
    online->activateWindow();
}
