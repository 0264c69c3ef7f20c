// io_page_parts.h - what the pages "Wejścia" and "Wyjścia" build alike: the tree, the caption,
// the record grid, a notification block in its group, and the tree's nodes. Window thread only.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "editor/parts/notification_grids.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsGrid;

// One column, no header, read-only, named `name`.
QTreeWidget* make_io_tree(QWidget* parent, const char* name);
// A bold plain-text caption.
QLabel* make_io_caption(QWidget* parent, const char* name);
// The two-column grid of one record: headings in column 0 from "Tokno.<name>.rowN" for rows
// 0..rows-1, row 0 neither editable nor selectable.
SettingsGrid* make_record_grid(QWidget* parent, const char* name, int rows);
// A block's three grids in a group captioned "Tokno.<group>", their titles those of the
// notification editor.
NotificationGrids* make_notification_block(QWidget* parent, const char* group, const NotificationGridNames& names,
                                           QGroupBox*& box);
// A list cell's text for an item, "????" for none; the item a cell shows in any language.
QString list_text(const QStringList& list, std::optional<int> item);
std::optional<int> list_item(const QStringList& list, const QString& shown);
// The top-level node at `index`, or nullptr.
QTreeWidgetItem* io_node(QTreeWidget* tree, int index);
// Makes the node at `index` current with the tree's signals blocked.
void select_io_node(QTreeWidget* tree, int index);
// A notification block of a record onto a block's grids, and back (editing ended first).
void show_block(const NotificationBlock& block, NotificationGrids& grids);
void store_block(NotificationBlock& block, NotificationGrids& grids);
