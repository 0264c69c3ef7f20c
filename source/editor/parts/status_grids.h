// status_grids.h - the caption-and-value grids of the status frame's views, as the online page and
// the module sheets show them. Window thread only.
#pragma once
#include <string>

class QTableWidget;
class QWidget;

// A live grid of two columns: captions 110 pixels wide (or `caption_width`), the values filling
// the rest.
QTableWidget* caption_value_grid(QWidget* parent, const char* name, int rows, int caption_width = 110);

// Row captions in column 0 under "Tokno.<key>.rowN", for rows first_row up to end_row (all rows
// when end_row is -1).
void caption_rows(QTableWidget* grid, const std::string& key, int first_row = 0, int end_row = -1);
