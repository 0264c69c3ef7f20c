// timers_page.h - the page "Timery": the four schedule timers, each a tab with its mode group and
// its grid of switch points. Window thread only. The rules (what a mode shows, locks and stores,
// what the buttons do) live in settings/schedule_timers; the page only moves texts and cells.
#pragma once
#include <QWidget>
#include <array>

#include "views/settings_grid.h"

class ConfigHub;
class QButtonGroup;
class QGroupBox;
class QTabWidget;
class QTime;

class TimersPage : public QWidget {
    Q_OBJECT
public:
    explicit TimersPage(ConfigHub& hub, QWidget* parent = nullptr);

    static constexpr int timer_count = 4;

    QTabWidget* tabs() const { return tabs_; }
    SettingsGrid* grid(int n) const { return grids_[n]; }
    QButtonGroup* mode_buttons(int n) const { return mode_buttons_[n]; }

    // Ends the editing of every grid and stores the four timers; the logic simulation reads them.
    void collect_schedule_timers();
    // Reads timer n from its grid and mode group; false when a time cell had to be reset.
    bool schedule_timer_from_grid(int n, SettingsGrid* grid, QButtonGroup* mode);
    // The list cells again in the active language.
    void relabel_timer_lists();

    // The grids' cell queries, for the timer whose tab is shown.
    bool can_edit_cell(int column, int row);
    bool is_fixed_cell(int column, int row);
    CellEditor editor_type(int column, int row);

private:
    void build_controls();
    void schedule_timers_set_defaults();
    void schedule_timers_to_form();
    void schedule_timer_to_grid(int n, SettingsGrid* grid, QButtonGroup* mode);
    void set_timer_mode(int n);
    void show_timer_tab(int index);
    void choose_timer_mode(int item);
    void point_button_clicked(SettingsGrid* grid, int column, int row);
    void time_stepped(const QTime& time);

    QTabWidget* tabs_ = nullptr;                         // timerspage
    std::array<QGroupBox*, timer_count> mode_groups_{};     // timermode1..timermode4
    std::array<QButtonGroup*, timer_count> mode_buttons_{}; // their items, the item index as the id
    std::array<SettingsGrid*, timer_count> grids_{};        // timergrid1..timergrid4
};
