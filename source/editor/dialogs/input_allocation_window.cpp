// input_allocation_window.cpp - the input allocation window. Window thread only.
#include "editor/dialogs/input_allocation_window.h"

#include <QPushButton>
#include <QToolButton>

#include "views/settings_grid.h"

// The constructor sets this global, and the destructor clears it only while it still points at
// this window.
InputAllocationWindow* inp_window = nullptr;

// Passes the input names, the cap and the inputs side. input_allocation is the shared rows that
// the base window shows and the move and renumber functions change.
InputAllocationWindow::InputAllocationWindow(QWidget* parent)
    : AllocationWindow(parent,
                       {"Tinp_window", "inp_window", "i_mapgrid", "Renumbutton", "savedevicesbutton", true,
                        AllocationSide::inputs},
                       input_allocation)
{
    inp_window = this;
    // The base class creates these buttons. The aliases must be set before bind, which connects
    // through them.
    Renumbutton = renumber_button;
    savedevicesbutton = save_button;
    bind();
}

InputAllocationWindow::~InputAllocationWindow()
{
    if (inp_window == this) inp_window = nullptr;
}

void InputAllocationWindow::bind()
{
    // currentCellChanged passes the row first, and the lambda swaps the arguments to match
    // i_mapgridSelectCell's column, row order.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) { i_mapgridSelectCell(column, row); });
    connect(uplistbutton, &QToolButton::clicked, this, &InputAllocationWindow::uplistbuttonClick);
    connect(downlistbutton, &QToolButton::clicked, this, &InputAllocationWindow::downlistbuttonClick);
    connect(Renumbutton, &QPushButton::clicked, this, &InputAllocationWindow::RenumbuttonClick);
    connect(savedevicesbutton, &QPushButton::clicked, this, &InputAllocationWindow::savedevicesbuttonClick);
}

void InputAllocationWindow::i_mapgridSelectCell(int column, int row)
{
    (void)column;
    // Only the row counts, because the grid selects whole rows.
    remember_selected_row(row);
}

// Each move returns the first changed row index, and show_moved_rows redraws from there.
void InputAllocationWindow::uplistbuttonClick() { show_moved_rows(move_allocation_row_up(input_allocation)); }
void InputAllocationWindow::downlistbuttonClick() { show_moved_rows(move_allocation_row_down(input_allocation)); }

void InputAllocationWindow::RenumbuttonClick()
{
    // Renumbering can change any row, so every row is shown again, this time with the input cap
    // applied.
    renumber_input_map();
    show_rows();
}

void InputAllocationWindow::savedevicesbuttonClick() { store_input_allocation(); }
