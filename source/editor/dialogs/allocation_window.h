// allocation_window.h - what the two allocation windows share: a modal dialog with the grid of
// one window's allocation rows (a row-number column, module, start, end, count), the arrows,
// "Przenumeruj" and "Zapisz zmiany". The rules live in settings/allocation_rows.h; a window
// only shows rows and hands each button to them. A row that does not fit the panel's points is
// shown in a warning colour, its reason as the tool tip of its cells. Window thread only.
#pragma once
#include <QDialog>
#include <optional>

#include "settings/allocation_rows.h"
#include "views/settings_grid.h"

class QPushButton;
class QToolButton;

class AllocationWindow : public QDialog {
    Q_OBJECT
public:
    // Every row of the window's rows and the selected grid row, the input window's range cap
    // applied.
    void show_rows();

    SettingsGrid* grid = nullptr;
    QToolButton* uplistbutton = nullptr;
    QToolButton* downlistbutton = nullptr;

protected:
    struct Controls {
        const char* window;     // object name and key prefix ("Tinp_window")
        const char* object;     // "inp_window"
        const char* grid;       // "i_mapgrid"
        const char* renumber;   // "Renumbutton"
        const char* save;       // "savedevicesbutton"
        bool capped;            // the input window caps what it shows at input 48
        AllocationSide side;
    };
    AllocationWindow(QWidget* parent, const Controls& controls, AllocationRows& rows);

    // Made and named here; each window keeps them under its own members and connects them.
    QPushButton* renumber_button = nullptr;
    QPushButton* save_button = nullptr;
    void remember_selected_row(int grid_row);
    void show_moved_rows(int first_changed);

private:
    void build_controls(const Controls& controls);
    void show_row(int index, bool capped);
    void select_grid_row();
    std::optional<CellColours> row_colours(int column, int grid_row) const;

    AllocationRows& rows_;
    bool capped_;
    AllocationSide side_;
};
