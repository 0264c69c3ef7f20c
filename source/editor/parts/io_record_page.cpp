// io_record_page.cpp - IoRecordPage: the tree, the steps, the caption, the rename and the live
// view that the pages "Wejścia" and "Wyjścia" share. Window thread only.
#include "editor/parts/io_record_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/allocation_window.h"
#include "editor/parts/io_page_parts.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "platform/qt/qt_platform.h"
#include "settings/config_hub.h"
#include "settings/io_records.h"
#include "settings/module_table_rules.h"
#include "views/live_grid.h"

namespace {

// Row of the sequence grid that holds each photo step's camera channel; column 0 holds headings,
// so the steps start at column 1.
constexpr int sequence_channel_row = 2;

} // namespace

IoRecordPage::IoRecordPage(const Records& records, ConfigHub& hub, ShowSlot show, StoreSlot store, QWidget* parent)
    : QWidget(parent), records_(records)
{
    setObjectName(QLatin1String(records.page));
    // The slots read *records_.current when they are called, not now, so store and show always act
    // on the record shown at that moment.
    hub.set_store(store, [this] { record_from_grid(*records_.current); });
    hub.set_show(show, [this] { record_to_grid(*records_.current); });
}

void IoRecordPage::build_tree_and_caption(const char* allocation, const char* tree_name, const char* previous,
                                          const char* next, const char* caption_name)
{
    allocation_button = add_button(allocation);
    connect(allocation_button, &QPushButton::clicked, this, [this] { open_allocation_window(); });
    tree = make_io_tree(this, tree_name);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { show_chosen_node(current); });
    previous_button = add_button(previous);
    // Previous and next go through step_to, which checks the bounds; select does no bounds check
    // of its own.
    connect(previous_button, &QPushButton::clicked, this, [this] { step_to(*records_.current - 1); });
    next_button = add_button(next);
    connect(next_button, &QPushButton::clicked, this, [this] { step_to(*records_.current + 1); });
    caption = make_io_caption(this, caption_name);
}

QPushButton* IoRecordPage::add_button(const char* name) { return named_and_captioned(new QPushButton(this), name); }

void IoRecordPage::build_live_view_button(const char* name)
{
    live_view_button = add_button(name);
    connect(live_view_button, &QPushButton::clicked, this, [this] { open_live_view(); });
}

void IoRecordPage::build_grid(const char* name, int rows)
{
    grid = make_record_grid(this, name, rows);
    // A cell gets the page's editor only where can_edit_cell allows it, so the place row always
    // gets CellEditor::none().
    grid->set_editor_query([this](int c, int r) { return can_edit_cell(c, r) ? cell_editor(c, r) : CellEditor::none(); });
    grid->set_fixed_query([this](int c, int r) { return !can_click_cell(c, r); });
    grid->set_colour_query([this](int c, int r) { return cell_colours(c, r); });
    // Typing in the name cell renames the caption, the tree node and the live view's row at each
    // keystroke, before the record is stored.
    connect(grid, &SettingsGrid::text_edited, this, [this](int column, int row, const QString& typed) {
        if (column == value_column && row == records_.name_row) show_typed_name(typed);
    });
}

NotificationGrids* IoRecordPage::build_block(const char* group, const NotificationGridNames& names)
{
    // The first call fills slot 0 and any later call fills slot 1; place_columns stacks both slots
    // in that order.
    const int k = blocks_[0] ? 1 : 0;
    NotificationGrids* block = make_notification_block(this, group, names, block_boxes_[k]);
    connect(block->text, &SettingsGrid::check_toggled, this,
            [block](int column, int row, bool checked) { block->toggle_sequence(column, row, checked); });
    blocks_[k] = block;
    return block;
}

void IoRecordPage::place_columns(QBoxLayout* right)
{
    // The step buttons above the tree, which is as tall as the page: in reach at any scroll.
    auto* left = new QVBoxLayout;
    auto* steps = new QHBoxLayout;
    steps->addWidget(previous_button);
    steps->addWidget(next_button);
    left->addLayout(steps);
    left->addWidget(tree, 1);

    auto* blocks = new QVBoxLayout;
    for (QGroupBox* box : block_boxes_) blocks->addWidget(box, 0, Qt::AlignLeft);
    right->addLayout(blocks);
    right->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right, 1);
    page_layout(this)->addLayout(row, 1);
}

// ----------------------------------------------------------------------------------------------
// Routines

void IoRecordPage::show_heading(int n)
{
    // The caption takes its name from the grid, so record_to_grid must fill the name row first;
    // select and rebuild_tree call them in that order.
    caption->setText(qstr(io_node_text(n, grid->cell(value_column, records_.name_row).toStdString())));
    grid->set_cell(value_column, records_.place_row,
                   qstr(io_place_text(records_.display_name(n), records_.place_letter, n)));
}

void IoRecordPage::show_name_and_lists(const std::optional<std::string>& name, std::optional<int> first,
                                       std::optional<int> second)
{
    // With nullopt the name cell keeps whatever it already holds.
    if (name) grid->set_cell(value_column, records_.name_row, qstr(*name));
    const auto& [first_row, first_list] = records_.list_rows[0];
    grid->set_cell(value_column, first_row, list_text(*first_list, first));
    const auto& [second_row, second_list] = records_.list_rows[1];
    grid->set_cell(value_column, second_row, list_text(*second_list, second));
}

void IoRecordPage::select(int n)
{
    // The grid is stored under the old index before current changes; in the other order the grid
    // would be written into record n.
    record_from_grid(*records_.current);
    *records_.current = n;
    record_to_grid(n);
    show_heading(n);
}

void IoRecordPage::add_node(int n)
{
    auto* node = new QTreeWidgetItem(QStringList{qstr(io_node_text(n, records_.stored_name(n)))});
    // Each node is inserted at the top, and rebuild_tree adds n from count-1 down to 0. With count
    // 3 the nodes end up as 0, 1, 2, so a node's top-level index equals its record number.
    tree->insertTopLevelItem(0, node);
    // Records from panel_own_points on get a child node with their display name when that name is
    // not empty; show_chosen_node ignores such children.
    if (n >= panel_own_points)
        if (const std::string place = records_.display_name(n); !place.empty())
            new QTreeWidgetItem(node, QStringList{qstr(place)});
}

void IoRecordPage::rebuild_tree(int count, bool store_first)
{
    if (store_first) record_from_grid(*records_.current);
    // A negative count lists no node, and a count above record_count lists every record.
    count = std::clamp(count, 0, records_.record_count);
    {
        // With signals blocked, clear and setCurrentItem do not reach show_chosen_node, which
        // would otherwise call select during the rebuild.
        const QSignalBlocker blocker(tree);
        tree->clear();
        for (int n = count - 1; n >= 0; --n) add_node(n);
        tree->setCurrentItem(tree->topLevelItem(0));
    }
    *records_.current = 0;
    record_to_grid(0);
    show_heading(0);
}

bool IoRecordPage::can_edit_cell(int, int row) const { return row != records_.place_row; }
bool IoRecordPage::can_click_cell(int, int row) const { return row != records_.place_row; }

std::optional<CellColours> IoRecordPage::cell_colours(int column, int row) const
{
    if (column == value_column && row == records_.place_row) return CellColours{Qt::white, records_.place_colour};
    return std::nullopt;
}

void IoRecordPage::relabel_lists()
{
    for (const auto& [row, list] : records_.list_rows)
        if (const std::optional<int> item = list_item(*list, grid->cell(value_column, row)))
            grid->set_cell(value_column, row, (*list)[*item]);
    for (NotificationGrids* block : blocks_) {
        SettingsGrid* sequence = block ? block->sequence : nullptr;
        for (int column = 1; sequence && column < sequence->columnCount(); ++column)
            if (const std::optional<int> item = list_item(camera_channels, sequence->cell(column, sequence_channel_row)))
                sequence->set_cell(column, sequence_channel_row, camera_channels[*item]);
    }
    // The live view's module names are texts of the language too.
    if (LiveIoGrid* live = live_grid())
        for (int i = 0; i + 1 < live->rowCount(); ++i) live->show_name(i, qstr(records_.display_name(i)));
}

// ----------------------------------------------------------------------------------------------
// Handlers

void IoRecordPage::show_chosen_node(QTreeWidgetItem* current)
{
    // Editing ends before anything else, even when the node is a child or there is no node.
    grid->end_editing();
    // Choosing the node already shown does not store the record and load it again.
    if (!current || current->parent()) return;
    const int index = tree->indexOfTopLevelItem(current);
    if (index >= 0 && index != *records_.current) select(index);
}

// A step past the last record in use, or before the first, does nothing.
void IoRecordPage::step_to(int n)
{
    if (n < 0) return;
    // Only a forward step is bounded: with count 4 and current 3, next asks for 4 and returns.
    if (n > *records_.current && (n >= *records_.count || n >= records_.record_count)) return;
    grid->end_editing();
    select(n);
    // The tree's signals are blocked inside select_io_node, so the node follows without a second
    // select.
    select_io_node(tree, n);
}

// Only rows the live view has are written; its next opening sizes it again.
void IoRecordPage::show_typed_name(const QString& name)
{
    const QString shown = qstr(io_node_text(*records_.current, name.toStdString()));
    caption->setText(shown);
    if (QTreeWidgetItem* node = io_node(tree, *records_.current)) node->setText(0, shown);
    // The record's row in the live view is current+1, because row 0 is the header.
    if (LiveIoGrid* live = live_grid()) set_cell_text(live, *records_.current + 1, LiveIoGrid::name_column, name);
}

void IoRecordPage::open_allocation_window()
{
    // The rows are filled before show_rows draws them; exec then holds the page until the window
    // closes.
    records_.fill_allocation_rows();
    AllocationWindow* window = records_.allocation_window();
    window->show_rows();
    window->exec();
}

// The shown record's name is the one on the page, stored or not.
void IoRecordPage::open_live_view()
{
    QWidget* view = sized_live_view();
    if (!view) return;
    LiveIoGrid* live = live_grid();
    // Rows cover the records in use, capped at record_count; numbers are written only when the
    // page's Records ask for them.
    for (int i = 0; i < *records_.count && i < records_.record_count; ++i) {
        if (records_.live_view_numbers) set_cell_text(live, i + 1, LiveIoGrid::number_column, QString::number(i + 1));
        live->show_name(i, qstr(records_.display_name(i)));
        const QString name = i == *records_.current ? grid->cell(value_column, records_.name_row)
                                                    : qstr(records_.stored_name(i));
        set_cell_text(live, i + 1, LiveIoGrid::name_column, name);
    }
    view->show();
    view->raise();
    view->activateWindow();
}
