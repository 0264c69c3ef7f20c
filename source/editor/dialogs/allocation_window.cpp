// allocation_window.cpp - the allocation windows' shared grid and buttons.
#include "editor/dialogs/allocation_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_platform.h"
#include "views/control_texts.h"
#include "views/settings_grid.h"

namespace {

// Column 0 holds the row number in the fixed column. Only columns 1 to 4 get header keys, colours
// and tool tips.
constexpr int grid_columns = 5;   // row number, "Moduł", "Początek", "Koniec", count
// Widths are in pixels; the last column still stretches because the header stretches its last
// section.
constexpr int column_widths[grid_columns] = {36, 220, 80, 80, 90};
// This is only the starting size: resize is used, not setFixedSize, so the dialog can be resized.
constexpr QSize window_size{560, 380};
// Black on light red: still legible in a selected row, where the highlight replaces the background.
const CellColours unfit_row_colours{Qt::black, QColor(0xFF, 0xC0, 0xC0)};

} // namespace

// rows_ is a reference, so the AllocationRows passed in must outlive the window. The window reads
// them and writes only the selection and the reset on close.
AllocationWindow::AllocationWindow(QWidget* parent, const Controls& controls, AllocationRows& rows)
    : QDialog(parent), rows_(rows), capped_(controls.capped), side_(controls.side)
{
    setObjectName(QLatin1String(controls.object));
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(true);
    build_controls(controls);
    // finished fires for accept, reject and done alike, so every way out of the modal dialog
    // resets the shared rows to a default-constructed value.
    connect(this, &QDialog::finished, this, [this] { rows_ = AllocationRows{}; });   // closing drops the rows
}

void AllocationWindow::build_controls(const Controls& c)
{
    // For the input window the prefix is "Tinp_window.", giving keys such as "Tinp_window.caption"
    // and "Tinp_window.Renumbutton".
    const QString prefix = QLatin1String(c.window) + QLatin1Char('.');
    set_text_key(this, prefix + QStringLiteral("caption"));
    resize(window_size);
    auto* column = new QVBoxLayout(this);
    grid = new SettingsGrid(grid_columns, 1, this);
    grid->setObjectName(QLatin1String(c.grid));
    grid->set_fixed(1, 1);
    // No cell gets an editor, and NoEditTriggers below closes the remaining ways into editing, so
    // the grid only displays.
    grid->set_editor_query([](int, int) { return CellEditor::none(); });
    // Colours are asked for per cell when drawn, so a row's warning colour follows the current
    // rows without being stored in the items.
    grid->set_colour_query([this](int column, int row) { return row_colours(column, row); });
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both headers are hidden. Grid row 0 stays outside the data, so data row i is grid row i + 1
    // throughout this file.
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < grid_columns; ++c) grid->setColumnWidth(c, column_widths[c]);
    set_column_keys(grid, 1, numbered_keys(prefix + QLatin1String(c.grid) + QStringLiteral(".col"), 1, grid_columns - 1));
    column->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    auto arrow = [&](const char* name, Qt::ArrowType type) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        buttons->addWidget(b);
        return b;
    };
    uplistbutton = arrow("uplistbutton", Qt::UpArrow);
    downlistbutton = arrow("downlistbutton", Qt::DownArrow);
    buttons->addStretch(1);
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        set_text_key(b, prefix + QLatin1String(name));
        // Auto-default is off so that pressing Enter does not press Renumber or Save merely
        // because the button has focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    renumber_button = button(c.renumber);
    save_button = button(c.save);
    column->addLayout(buttons);
}

void AllocationWindow::show_rows()
{
    // Signals stay blocked while rows are rebuilt and selected, so currentCellChanged does not
    // fire and overwrite the remembered selection.
    const QSignalBlocker blocker(grid);
    // There is one grid row per allocation row plus row 0. Items are created only where missing,
    // so calling this again reuses the existing items.
    grid->setRowCount(1 + rows_.count);
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid_columns; ++c)
            if (!grid->item(r, c)) grid->setItem(r, c, new QTableWidgetItem);
    // capped_ is true for the input window, whose shown ranges stop at input 48; the moved-row
    // redraw below does not apply the cap.
    for (int r = 0; r < rows_.count; ++r) show_row(r, capped_);
    select_grid_row();
}

void AllocationWindow::show_row(int index, bool capped)
{
    const AllocationCells cells = allocation_cells(rows_.rows[index], capped);
    const int grid_row = index + 1;
    grid->set_cell(0, grid_row, QString::number(grid_row));
    grid->set_cell(1, grid_row, qstr(cells.module));
    grid->set_cell(2, grid_row, qstr(cells.start));
    grid->set_cell(3, grid_row, qstr(cells.end));
    grid->set_cell(4, grid_row, qstr(cells.count));
    const QString why = qstr(allocation_fit_text(rows_.rows[index], side_));
    // The fit reason goes on columns 1 to 4 only; the number column keeps no tool tip.
    for (int c = 1; c < grid_columns; ++c) grid->item(grid_row, c)->setToolTip(why);
}

// The row number keeps the grey of the fixed column.
std::optional<CellColours> AllocationWindow::row_colours(int column, int grid_row) const
{
    const int index = grid_row - 1;
    // nullopt leaves the grid's default colours for column 0, grid row 0 and any row past the
    // data.
    if (column < 1 || index < 0 || index >= rows_.count) return std::nullopt;
    // Only a row judged AllocationFit::fits keeps the defaults; any other result paints its cells
    // in unfit_row_colours.
    if (allocation_fit(rows_.rows[index], side_) == AllocationFit::fits) return std::nullopt;
    return unfit_row_colours;
}

void AllocationWindow::select_grid_row()
{
    const QSignalBlocker blocker(grid);
    // rows_.selected holds a grid row, so the valid values are 1..count. A value of 0, negative or
    // past the end clears the selection instead.
    if (rows_.selected >= 1 && rows_.selected <= rows_.count)
        grid->selectRow(rows_.selected);
    else
        grid->clearSelection();
}

// The row is stored unchecked, including values such as -1 that Qt passes when there is no current
// cell; select_grid_row filters them out.
void AllocationWindow::remember_selected_row(int grid_row) { rows_.selected = grid_row; }

// Rows shown again after a move keep their whole ranges: no cap.
void AllocationWindow::show_moved_rows(int first_changed)
{
    // A negative first_changed redraws nothing and leaves the selection as it is.
    if (first_changed < 0) return;
    const QSignalBlocker blocker(grid);
    // Only rows from the first changed one to the end are redrawn, with capped false, so they show
    // their whole ranges.
    for (int r = first_changed; r < rows_.count; ++r) show_row(r, false);
    select_grid_row();
}
