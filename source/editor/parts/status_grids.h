// status_grids.h - the live grids of caption and value that the online page and the module sheets
// share, captioned by row. Window thread only.
#pragma once
#include <string>

class QTableWidget;
class QWidget;

// A live grid named `name` of `rows` rows: captions in column 0, values in column 1.
QTableWidget* caption_value_grid(QWidget* parent, const char* name, int rows, int caption_width = 110);

// Row captions in column 0 under "Tokno.<key>.rowN", for rows first_row up to end_row (all rows
// when end_row is -1).
void caption_rows(QTableWidget* grid, const std::string& key, int first_row = 0, int end_row = -1);
