// live_grid.h - the read-only grids of the live views: caption cells in row 0 or column 0, as the
// toolkit's fixed cells, no headers; every write is bounded by the grid's own size. LiveIoGrid
// keeps the names, pictures and line values of all inputs or outputs, so rows made later draw the
// last frame at once. Window thread only.
#pragma once
#include <QString>
#include <QTableWidget>
#include <vector>

class QPixmap;

// A grid of `rows` x `columns` cells, none editable, named `name`.
QTableWidget* make_live_grid(QWidget* parent, const QString& name, int rows, int columns);

// A cell outside the grid is left alone: nothing is made, nothing is written.
void set_cell_text(QTableWidget* grid, int row, int column, const QString& text);
// A null picture clears the cell's icon.
void set_cell_picture(QTableWidget* grid, int row, int column, const QPixmap& picture);
QString cell_text(const QTableWidget* grid, int row, int column);

// The grid of LiveInputsWindow (inputs) or LiveOutputsWindow (outputs): row 0 the captions, row i+1 point i.
// Column 3 holds the point's picture from kulkionline, column 4 an input's line value.
class LiveIoGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int number_column = 0;
    static constexpr int module_column = 1;
    static constexpr int name_column = 2;
    static constexpr int picture_column = 3;
    static constexpr int value_column = 4;

    // `points`: 48 inputs or 32 outputs; `columns` of the grid. Made with the caption row only.
    LiveIoGrid(QWidget* parent, const QString& name, int points, int columns);

    int point_count() const { return static_cast<int>(pictures_.size()); }
    // Rows 1..count (bounded by point_count()); the new rows get the numbers, module names,
    // pictures and values last shown.
    void set_rows_for_points(int count);
    // Kept for every point; drawn when its row exists. An index outside the points is ignored.
    void show_picture(int point, int picture);
    void show_value(int point, const QString& value);
    void show_name(int point, const QString& name);   // column 1, "Moduł"
    int picture_of(int point) const;

private:
    void draw_point(int point);

    std::vector<int> pictures_;   // -1 until a frame drew the point
    std::vector<QString> values_;
    std::vector<QString> names_;
};
