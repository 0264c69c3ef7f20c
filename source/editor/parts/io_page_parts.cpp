// io_page_parts.cpp - the controls the pages "Wejścia" and "Wyjścia" build alike. Window thread
// only.
#include "editor/parts/io_page_parts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/parts/option_lists.h"
#include "platform/qt/qt_platform.h"
#include "settings/io_records.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/settings_grid.h"

namespace {

// Fixed widths of the node tree, the heading column and the value column, and the minimum size of
// a notification block.
constexpr int tree_width = 190;
constexpr int heading_width = 230;
constexpr int value_width = 170;
constexpr QSize block_size(330, 380);

// Object names handed to declare_texts for every notification block, whatever names the block's
// own grids get.
const NotificationGridNames editor_grid_names = {"inputs_sendgrid_viol", "inputs_sendtext_viol", "inputs_sendseq_viol"};

} // namespace

QTreeWidget* make_io_tree(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    // Nodes can't be edited in place; the tree only selects.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFixedWidth(tree_width);
    return tree;
}

QLabel* make_io_caption(QWidget* parent, const char* name)
{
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
    // Two columns: headings in column 0, values in column 1.
    auto* grid = new SettingsGrid(2, rows, parent);
    grid->setObjectName(QLatin1String(name));
    grid->set_fixed(1, 0);
    grid->setColumnWidth(0, heading_width);
    grid->setColumnWidth(1, value_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Caption row cells are only enabled, not selectable or editable.
    for (int c = 0; c < 2; ++c) grid->item(0, c)->setFlags(Qt::ItemIsEnabled);
    // Row captions are keyed from the prefix "Tokno.<grid>.row".
    set_row_keys(grid, 0, numbered_keys(QStringLiteral("Tokno.") + grid->objectName() + QStringLiteral(".row"), 0, rows));
    show_all_rows(grid);
    grid->setAutoScroll(false);   // every cell is in view: the current cell never scrolls the headings away
    return grid;
}

NotificationGrids* make_notification_block(QWidget* parent, const char* group, const NotificationGridNames& names,
                                           QGroupBox*& box)
{
    // The group box is handed back through box; the grids are its children and are destroyed with
    // it.
    box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(group));
    set_text_key(box, QStringLiteral("Tokno.") + box->objectName());
    auto* layout = new QVBoxLayout(box);
    auto* grids = new NotificationGrids(names, box);
    grids->declare_texts("Tsendreqwindow", editor_grid_names);
    // The photo sequence grid asks photo_sequence_editor for its cell editors.
    grids->sequence->set_editor_query(photo_sequence_editor);
    grids->setMinimumSize(block_size);   // its grids share the block's size
    layout->addWidget(grids);
    return grids;
}

QString list_text(const QStringList& list, std::optional<int> item)
{
    // An absent item, or one at or past the list's end, shows unknown_item_text; with three items,
    // item 5 shows that text.
    return item && *item < list.size() ? list[*item] : qstr(std::string(unknown_item_text));
}

std::optional<int> list_item(const QStringList& list, const QString& shown)
{
    const int index = option_index(list, shown);
    // A text found in no item gives nullopt, not -1.
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

QTreeWidgetItem* io_node(QTreeWidget* tree, int index)
{
    // An index outside the top-level nodes gives nullptr, so select_io_node then changes nothing.
    return index >= 0 && index < tree->topLevelItemCount() ? tree->topLevelItem(index) : nullptr;
}

void select_io_node(QTreeWidget* tree, int index)
{
    // The tree's signals are blocked, so choosing the node from code does not start the handlers
    // of a user selection.
    const QSignalBlocker blocker(tree);
    if (QTreeWidgetItem* node = io_node(tree, index)) tree->setCurrentItem(node);
}

void show_block(const NotificationBlock& block, NotificationGrids& grids)
{
    // The recipients, text and sequence grids are filled from the block in one call; store_block
    // reads them back the same way.
    notification_block_to_grids(block, *grids.recipients, *grids.text, *grids.sequence);
}

void store_block(NotificationBlock& block, NotificationGrids& grids)
{
    notification_block_from_grids(block, *grids.recipients, *grids.text, *grids.sequence);
}
