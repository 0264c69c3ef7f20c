// live_grid.cpp - bounded cell writes and the kept pictures of the input and output grids.
// Window thread only.
#include "views/live_grid.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <algorithm>

#include "views/status_pictures.h"

namespace {

bool has_cell(const QTableWidget* grid, int row, int column)
{
    // A null grid or any negative or out-of-range index counts as no cell.
    return grid && row >= 0 && column >= 0 && row < grid->rowCount() && column < grid->columnCount();
}

QTableWidgetItem* item_at(QTableWidget* grid, int row, int column)
{
    // An item is made only when first written; it is enabled but neither selectable nor editable.
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

// Read-only, no headers, rows tall enough for a 20 x 20 picture.
void prepare_live_grid(QTableWidget* grid, const QString& name)
{
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // 22-pixel rows leave a pixel above and below the 20 × 20 icons.
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setIconSize(QSize(20, 20));
}

} // namespace

QTableWidget* make_live_grid(QWidget* parent, const QString& name, int rows, int columns)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    prepare_live_grid(grid, name);
    return grid;
}

void set_cell_text(QTableWidget* grid, int row, int column, const QString& text)
{
    if (!has_cell(grid, row, column)) return;
    QTableWidgetItem* item = item_at(grid, row, column);
    // Unchanged text is not written again, so a frame repeating the same values leaves the item
    // alone.
    if (item->text() != text) item->setText(text);
}

void set_cell_picture(QTableWidget* grid, int row, int column, const QPixmap& picture)
{
    if (!has_cell(grid, row, column)) return;
    // A null picture sets an empty icon, which clears the cell.
    item_at(grid, row, column)->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

QString cell_text(const QTableWidget* grid, int row, int column)
{
    if (!has_cell(grid, row, column)) return {};
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell that exists but has no item reads as empty.
    return item ? item->text() : QString();
}

// Starts with only the caption row; every picture starts at -1 and every value and name empty,
// meaning nothing has been shown yet.
LiveIoGrid::LiveIoGrid(QWidget* parent, const QString& name, int points, int columns)
    : QTableWidget(1, columns, parent), pictures_(static_cast<std::size_t>(points), -1),
      values_(static_cast<std::size_t>(points)), names_(static_cast<std::size_t>(points))
{
    prepare_live_grid(this, name);
}

void LiveIoGrid::set_rows_for_points(int count)
{
    // The count is clamped to the points, e.g. 60 with 48 points gives 48 point rows plus the
    // caption row, 49 rows in all.
    const int points = std::clamp(count, 0, point_count());
    const int before = rowCount();
    setRowCount(points + 1);
    // Only rows that did not exist before are filled: 5 rows before and a count of 6 fill rows 5
    // and 6, points 4 and 5. When shrinking, the loop does not run.
    for (int row = before; row <= points; ++row) {
        set_cell_text(this, row, number_column, QString::number(row));
        draw_point(row - 1);
    }
}

void LiveIoGrid::show_picture(int point, int picture)
{
    if (point < 0 || point >= point_count()) return;
    // Kept even when the row does not exist yet; set_cell_picture then writes nothing, and
    // set_rows_for_points draws it later.
    pictures_[static_cast<std::size_t>(point)] = picture;
    set_cell_picture(this, point + 1, picture_column, kulkionline_picture(picture));
}

void LiveIoGrid::show_value(int point, const QString& value)
{
    if (point < 0 || point >= point_count()) return;
    values_[static_cast<std::size_t>(point)] = value;
    set_cell_text(this, point + 1, value_column, value);
}

void LiveIoGrid::show_name(int point, const QString& name)
{
    if (point < 0 || point >= point_count()) return;
    names_[static_cast<std::size_t>(point)] = name;
    set_cell_text(this, point + 1, module_column, name);
}

int LiveIoGrid::picture_of(int point) const
{
    if (point < 0 || point >= point_count()) return -1;
    return pictures_[static_cast<std::size_t>(point)];
}

void LiveIoGrid::draw_point(int point)
{
    if (point < 0 || point >= point_count()) return;
    const auto i = static_cast<std::size_t>(point);
    // Only what was shown is drawn: a -1 picture or an empty value or name leaves that cell
    // untouched.
    if (pictures_[i] >= 0) set_cell_picture(this, point + 1, picture_column, kulkionline_picture(pictures_[i]));
    if (!values_[i].isEmpty()) set_cell_text(this, point + 1, value_column, values_[i]);
    if (!names_[i].isEmpty()) set_cell_text(this, point + 1, module_column, names_[i]);
}
