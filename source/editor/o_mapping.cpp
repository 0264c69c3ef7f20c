// o_mapping.cpp - the output allocation window. Window thread only.
#include "editor/o_mapping.h"

#include <QPushButton>
#include <QToolButton>

#include "views/settings_grid.h"

// The one live output allocation window. The constructor sets it and the destructor clears it; it
// stays null while no window exists.
Tout_window* out_window = nullptr;

Tout_window::Tout_window(QWidget* parent)
    : AllocationWindow(parent,
                       {"Tout_window", "out_window", "o_mapgrid", "Renumbuttono", "savedevicesbuttono", false,
                        AllocationSide::outputs},
                       output_allocation)
{
    out_window = this;
    // These alias the base's renumber and save buttons and are set before bind(), which connects
    // their clicks. The description passes false where the input window passes true.
    Renumbuttono = renumber_button;
    savedevicesbuttono = save_button;
    bind();
}

Tout_window::~Tout_window()
{
    // The pointer is cleared only if it still names this window, so a newer window keeps its
    // registration.
    if (out_window == this) out_window = nullptr;
}

void Tout_window::bind()
{
    // Qt sends (row, column, …). The lambda reorders them for o_mapgridSelectCell, which then
    // drops the column.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) { o_mapgridSelectCell(column, row); });
    connect(uplistbutton, &QToolButton::clicked, this, &Tout_window::uplistbuttonClick);
    connect(downlistbutton, &QToolButton::clicked, this, &Tout_window::downlistbuttonClick);
    connect(Renumbuttono, &QPushButton::clicked, this, &Tout_window::RenumbuttonoClick);
    connect(savedevicesbuttono, &QPushButton::clicked, this, &Tout_window::savedevicesbuttonoClick);
}

void Tout_window::o_mapgridSelectCell(int column, int row)
{
    (void)column;
    remember_selected_row(row);
}

// The up and down buttons move a row of output_allocation and hand the move's result to
// show_moved_rows.
void Tout_window::uplistbuttonClick() { show_moved_rows(move_allocation_row_up(output_allocation)); }
void Tout_window::downlistbuttonClick() { show_moved_rows(move_allocation_row_down(output_allocation)); }

void Tout_window::RenumbuttonoClick()
{
    // The outputs are renumbered first, then every row is shown again.
    renumber_output_map();
    show_rows();
}

// Saving stores the output allocation as it stands, without touching the grid.
void Tout_window::savedevicesbuttonoClick() { store_output_allocation(); }
