// wizard_rows.h - how LogicPage writes a data row of a wizard grid: its number in column 0, its
// cells, and the "+" and "-" buttons. Shared by the page's binders and row handlers; window
// thread only.
#pragma once
#include <QSize>
#include <QStringList>

class SettingsGrid;

// Data row r (1-based): its number, its cells from column 1 on and the buttons in add_column and
// add_column + 1, of `button` size.
void show_data_row(SettingsGrid& grid, int r, const QStringList& cells, int add_column, QSize button);
// Column 0 of every data row: 1, 2, ...
void renumber_rows(SettingsGrid& grid);
