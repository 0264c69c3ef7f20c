// output_allocation_window.cpp - the output allocation window. Window thread only.
#include "editor/dialogs/output_allocation_window.h"

#include <QPushButton>
#include <QToolButton>

#include "views/settings_grid.h"

// The one output allocation window, cleared by its destructor only while it still points here.
OutputAllocationWindow* out_window = nullptr;

// The base class builds the grid and buttons from these names for the outputs side, working on the
// output_allocation table.
OutputAllocationWindow::OutputAllocationWindow(QWidget* parent)
    : AllocationWindow(parent,
                       {"Tout_window", "out_window", "o_mapgrid", "Renumbuttono", "savedevicesbuttono", false,
                        AllocationSide::outputs},
                       output_allocation)
{
    out_window = this;
    Renumbuttono = renumber_button;
    // The base class's buttons are aliased under these names before bind() connects them, so bind
    // must come after.
    savedevicesbuttono = save_button;
    bind();
}

OutputAllocationWindow::~OutputAllocationWindow()
{
    if (out_window == this) out_window = nullptr;
}

void OutputAllocationWindow::bind()
{
    // currentCellChanged delivers row and column first. The lambda drops the previous cell and
    // passes the column before the row.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) { o_mapgridSelectCell(column, row); });
    connect(uplistbutton, &QToolButton::clicked, this, &OutputAllocationWindow::uplistbuttonClick);
    connect(downlistbutton, &QToolButton::clicked, this, &OutputAllocationWindow::downlistbuttonClick);
    connect(Renumbuttono, &QPushButton::clicked, this, &OutputAllocationWindow::RenumbuttonoClick);
    connect(savedevicesbuttono, &QPushButton::clicked, this, &OutputAllocationWindow::savedevicesbuttonoClick);
}

void OutputAllocationWindow::o_mapgridSelectCell(int column, int row)
{
    (void)column;
    // Only the row is kept. It is the row the up and down buttons move.
    remember_selected_row(row);
}

// The move's result is passed straight to show_moved_rows to redraw the moved rows.
void OutputAllocationWindow::uplistbuttonClick() { show_moved_rows(move_allocation_row_up(output_allocation)); }
void OutputAllocationWindow::downlistbuttonClick() { show_moved_rows(move_allocation_row_down(output_allocation)); }

void OutputAllocationWindow::RenumbuttonoClick()
{
    // Renumbering changes every row, so the whole grid is redrawn rather than just the moved rows.
    renumber_output_map();
    show_rows();
}

void OutputAllocationWindow::savedevicesbuttonoClick() { store_output_allocation(); }
