// i_mapping.cpp - the input allocation window. Window thread only.
#include "editor/i_mapping.h"

#include <QPushButton>
#include <QToolButton>

#include "views/settings_grid.h"

// The one live input allocation window. The constructor sets it and the destructor clears it, so
// it is null before the window is made and after it is gone.
Tinp_window* inp_window = nullptr;

Tinp_window::Tinp_window(QWidget* parent)
    : AllocationWindow(parent,
                       {"Tinp_window", "inp_window", "i_mapgrid", "Renumbutton", "savedevicesbutton", true,
                        AllocationSide::inputs},
                       input_allocation)
{
    inp_window = this;
    // These alias the base's renumber and save buttons under this window's own names. They must be
    // set before bind(), which connects through them.
    Renumbutton = renumber_button;
    savedevicesbutton = save_button;
    bind();
}

Tinp_window::~Tinp_window()
{
    // Cleared only while it still points here, so destroying an older window never nulls a newer
    // one.
    if (inp_window == this) inp_window = nullptr;
}

void Tinp_window::bind()
{
    // currentCellChanged passes (row, column, previous row, previous column). The lambda keeps the
    // first two and swaps them into the handler's (column, row) order.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) { i_mapgridSelectCell(column, row); });
    connect(uplistbutton, &QToolButton::clicked, this, &Tinp_window::uplistbuttonClick);
    connect(downlistbutton, &QToolButton::clicked, this, &Tinp_window::downlistbuttonClick);
    connect(Renumbutton, &QPushButton::clicked, this, &Tinp_window::RenumbuttonClick);
    connect(savedevicesbutton, &QPushButton::clicked, this, &Tinp_window::savedevicesbuttonClick);
}

void Tinp_window::i_mapgridSelectCell(int column, int row)
{
    (void)column;
    remember_selected_row(row);
}

// Both moves act on input_allocation, and show_moved_rows redraws whatever the move returns.
void Tinp_window::uplistbuttonClick() { show_moved_rows(move_allocation_row_up(input_allocation)); }
void Tinp_window::downlistbuttonClick() { show_moved_rows(move_allocation_row_down(input_allocation)); }

void Tinp_window::RenumbuttonClick()
{
    // The renumbering runs before show_rows, so the grid shows the new numbers.
    renumber_input_map();
    show_rows();
}

// The allocation is stored only on this click, and the grid is not redrawn.
void Tinp_window::savedevicesbuttonClick() { store_input_allocation(); }
