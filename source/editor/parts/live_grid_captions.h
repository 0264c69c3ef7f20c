// live_grid_captions.h - the captions of the live status grids on the online page and the
// module sheets, under "Tokno.<grid>.rowN" and "Tokno.<grid>.colN". Window thread only.
#pragma once
#include <string>

class QTableWidget;
class QWidget;

// Row captions in column 0 under "Tokno.<key>.rowN", for rows first_row up to end_row (all rows
// when end_row is -1).
void caption_rows(QTableWidget* grid, const std::string& key, int first_row = 0, int end_row = -1);
// Column captions in row 0 under "Tokno.<key>.colN", from first_column on.
void caption_columns(QTableWidget* grid, const std::string& key, int first_column);
// A live grid of a caption column and a value column that takes the rest of the width.
QTableWidget* caption_value_grid(QWidget* parent, const char* name, int rows, int caption_width = 110);
