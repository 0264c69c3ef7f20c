// live_grid_captions.cpp - captions and shape of the live status grids.
#include "editor/parts/live_grid_captions.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/qt/qt_platform.h"
#include "views/control_texts.h"
#include "views/live_grid.h"

void caption_rows(QTableWidget* grid, const std::string& key, int first_row, int end_row)
{
    // A negative end_row means every row. For example, with 5 rows and first_row 1, rows 1 to 4
    // get keys such as "Tokno.<key>.row3".
    const int end = end_row < 0 ? grid->rowCount() : end_row;
    for (int row = first_row; row < end; ++row)
        set_cell_key(grid, 0, row, qstr("Tokno." + key + ".row" + std::to_string(row)));
}

void caption_columns(QTableWidget* grid, const std::string& key, int first_column)
{
    // Captions sit in row 0, and column c gets "Tokno.<key>.col<c>".
    for (int c = first_column; c < grid->columnCount(); ++c)
        set_cell_key(grid, c, 0, qstr("Tokno." + key + ".col" + std::to_string(c)));
}

QTableWidget* caption_value_grid(QWidget* parent, const char* name, int rows, int caption_width)
{
    QTableWidget* grid = make_live_grid(parent, QString::fromLatin1(name), rows, 2);
    // Column 0 keeps caption_width, and the value column stretches to fill the rest of the width.
    grid->setColumnWidth(0, caption_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}
