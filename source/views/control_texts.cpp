// control_texts.cpp - declared text keys live on the controls as properties, so the one routine
// finds them by walking a window and a control made later needs no list of its own.
// Window thread only.
#include "views/control_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QVariantMap>

#include "platform/qt/qt_platform.h"
#include "platform/texts.h"

namespace {

// Dynamic property names stored on each control; apply_one reads them back, so declarations need
// no separate registry.
const char* const text_property = "lumexa_text_key";
const char* const tip_property = "lumexa_tip_key";
const char* const items_property = "lumexa_item_keys";
const char* const cells_property = "lumexa_cell_keys";   // "column,row" -> key
const char* const header_property = "lumexa_header_keys";

// Column 2, row 5 becomes "2,5"; cell_keys splits the name back at the comma.
QString cell_name(int column, int row) { return QString::number(column) + QLatin1Char(',') + QString::number(row); }

// A tool-box item or a tab shows its page's title on the box or the tab bar.
bool set_page_title(QWidget* page, const QString& caption)
{
    // Walks up through all ancestors, so the page may sit inside other widgets within the box;
    // only the first tool box or tab widget found is asked, and false comes back when the page is
    // not one of its items.
    for (QWidget* up = page->parentWidget(); up; up = up->parentWidget()) {
        if (auto* box = qobject_cast<QToolBox*>(up)) {
            const int index = box->indexOf(page);
            if (index < 0) return false;
            box->setItemText(index, caption);
            return true;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            const int index = tabs->indexOf(page);
            if (index < 0) return false;
            tabs->setTabText(index, caption);
            return true;
        }
    }
    return false;
}

void apply_own_text(QObject* control, const QString& caption)
{
    // Specific types are tried before the generic window case, so a menu gets setTitle and not
    // setWindowTitle.
    if (auto* menu = qobject_cast<QMenu*>(control)) return menu->setTitle(caption);
    if (auto* action = qobject_cast<QAction*>(control)) return action->setText(caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->setText(caption);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->setText(caption);
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->setTitle(caption);
    auto* widget = qobject_cast<QWidget*>(control);
    // A page that is an item of a tool box or tab widget takes its caption there, before the
    // window case is tried.
    if (widget && set_page_title(widget, caption)) return;
    if (widget && widget->isWindow()) return widget->setWindowTitle(caption);
    // A widget of our own takes its caption through a "text" property.
    const int index = control->metaObject()->indexOfProperty("text");
    // Without a writable "text" property the caption is silently dropped.
    if (index >= 0 && control->metaObject()->property(index).isWritable()) control->setProperty("text", caption);
}

void apply_tip(QObject* control, const QString& tip)
{
    if (auto* action = qobject_cast<QAction*>(control)) return action->setToolTip(tip);
    // Objects that are neither actions nor widgets ignore the tip.
    if (auto* widget = qobject_cast<QWidget*>(control)) widget->setToolTip(tip);
}

void apply_items(QObject* control, const QStringList& keys)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only the text of existing items is changed, so their check state and data stay; extra
        // keys append new items, and items beyond the keys are left as they are.
        for (int k = 0; k < keys.size(); ++k) {
            if (k < combo->count())
                combo->setItemText(k, key_text(keys[k]));
            else
                combo->addItem(key_text(keys[k]));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        for (int k = 0; k < keys.size(); ++k) {
            if (k < list->count())
                list->item(k)->setText(key_text(keys[k]));
            else
                list->addItem(key_text(keys[k]));
        }
    }
}

void apply_cells(QObject* control)
{
    auto* grid = qobject_cast<QTableWidget*>(control);
    if (!grid) return;
    for (const CellKey& cell : cell_keys(grid)) {
        // Cells outside the grid's current size are skipped, not grown into; a later apply writes
        // them once the rows or columns exist.
        if (cell.row >= grid->rowCount() || cell.column >= grid->columnCount()) continue;
        QTableWidgetItem* item = grid->item(cell.row, cell.column);
        if (!item) {
            // A caption cell is made enabled only, so it can be neither selected nor edited.
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            grid->setItem(cell.row, cell.column, item);
        }
        item->setText(key_text(cell.key));
    }
}

void apply_header(QObject* control, const QStringList& keys)
{
    auto* grid = qobject_cast<QTableWidget*>(control);
    if (!grid) return;
    QStringList labels;
    for (const QString& key : keys) labels << key_text(key);
    grid->setHorizontalHeaderLabels(labels);
}

void apply_one(QObject* control)
{
    // Each kind of declaration is checked on its own, so one control may carry several of them.
    if (const QString key = text_key(control); !key.isEmpty()) apply_own_text(control, key_text(key));
    if (const QString key = tip_key(control); !key.isEmpty()) apply_tip(control, key_text(key));
    if (const QStringList keys = item_keys(control); !keys.isEmpty()) apply_items(control, keys);
    // Cells are tested by the property's presence, and apply_cells then parses the map itself.
    if (control->property(cells_property).isValid()) apply_cells(control);
    if (const QStringList keys = header_keys(control); !keys.isEmpty()) apply_header(control, keys);
}

} // namespace

// Each declaration writes its text at once, so binders find the items they choose from.
void set_text_key(QObject* control, const QString& key)
{
    if (key.isEmpty()) {
        // An invalid QVariant removes the dynamic property, so apply_one skips the control from
        // then on and its current text stays.
        control->setProperty(text_property, QVariant());   // the control's text is its own from now on
        return;
    }
    control->setProperty(text_property, key);
    apply_own_text(control, key_text(key));
}

void set_tip_key(QObject* control, const QString& key)
{
    control->setProperty(tip_property, key);
    apply_tip(control, key_text(key));
}

void set_item_keys(QObject* control, const QStringList& keys)
{
    control->setProperty(items_property, keys);
    apply_items(control, keys);
}

void set_cell_key(QTableWidget* grid, int column, int row, const QString& key)
{
    // The property holds a copy of the map, so it is read, changed and stored back; declaring the
    // same cell again replaces its key. apply_cells then rewrites every declared cell of the grid.
    QVariantMap cells = grid->property(cells_property).toMap();
    cells.insert(cell_name(column, row), key);
    grid->setProperty(cells_property, cells);
    apply_cells(grid);
}

void set_header_keys(QTableWidget* grid, const QStringList& keys)
{
    grid->setProperty(header_property, keys);
    apply_header(grid, keys);
}

void set_row_keys(QTableWidget* grid, int first_row, const QStringList& keys)
{
    // E.g. first_row 1 with three keys declares cells (column 0, row 1), (0, 2) and (0, 3); each
    // call rewrites all declared cells again.
    for (int k = 0; k < keys.size(); ++k) set_cell_key(grid, 0, first_row + k, keys[k]);
}

void set_column_keys(QTableWidget* grid, int first_column, const QStringList& keys)
{
    for (int k = 0; k < keys.size(); ++k) set_cell_key(grid, first_column + k, 0, keys[k]);
}

QStringList numbered_keys(const QString& prefix, int first, int count)
{
    QStringList keys;
    // E.g. prefix "K", first 1, count 3 gives K1, K2, K3; a count of zero or less gives an empty
    // list.
    for (int k = first; k < first + count; ++k) keys << prefix + QString::number(k);
    return keys;
}

QString text_key(const QObject* control) { return control->property(text_property).toString(); }

QString tip_key(const QObject* control) { return control->property(tip_property).toString(); }

QStringList item_keys(const QObject* control) { return control->property(items_property).toStringList(); }

std::vector<CellKey> cell_keys(const QObject* control)
{
    std::vector<CellKey> cells;
    const QVariantMap map = control->property(cells_property).toMap();
    // The map is ordered by its string names, so "10,0" comes before "2,0"; a name that does not
    // split into exactly two parts is skipped.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QStringList place = it.key().split(QLatin1Char(','));
        if (place.size() != 2) continue;
        cells.push_back({place[0].toInt(), place[1].toInt(), it.value().toString()});
    }
    return cells;
}

QStringList header_keys(const QObject* control) { return control->property(header_property).toStringList(); }

QString key_text(const QString& key) { return qstr(text(key.toStdString())); }

void apply_control_texts(QObject* root)
{
    apply_one(root);
    // findChildren searches recursively, so nested pages, actions and menus are covered; the root
    // itself is applied first.
    for (QObject* control : root->findChildren<QObject*>()) apply_one(control);
}

void apply_control_texts_everywhere()
{
    // Only windows without a parent widget are walked; a top-level window that has a parent is
    // reached through its parent's recursive search, so nothing is written twice.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget()) apply_control_texts(window);
}
