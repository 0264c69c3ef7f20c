// status_grids.cpp - the caption-and-value grids of the status views.
#include "editor/parts/status_grids.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/qt/qt_platform.h"
#include "views/control_texts.h"
#include "views/live_grid.h"

// Column 0 keeps the fixed caption width, and the stretched last section makes the value column
// fill the rest of the grid.
QTableWidget* caption_value_grid(QWidget* parent, const char* name, int rows, int caption_width)
{
    QTableWidget* grid = make_live_grid(parent, QString::fromLatin1(name), rows, 2);
    grid->setColumnWidth(0, caption_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void caption_rows(QTableWidget* grid, const std::string& key, int first_row, int end_row)
{
    // A negative end_row means every row: a grid of 5 rows with the defaults gets keys
    // "Tokno.<key>.row0" to "Tokno.<key>.row4".
    const int end = end_row < 0 ? grid->rowCount() : end_row;
    for (int row = first_row; row < end; ++row)
        set_cell_key(grid, 0, row, qstr("Tokno." + key + ".row" + std::to_string(row)));
}
