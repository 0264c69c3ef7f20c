// timers_page.cpp - the page "Timery": its controls, their binders, the grid events shared by the
// four grids, and the hub slots. Window thread only.
#include "editor/pages/timers_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>
#include <limits>

#include "editor/parts/page_layout.h"
#include "image/published_timers.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/schedule_timers.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

// One tab per schedule timer. The static_assert keeps the tab-indexed arrays the same length as
// schedule_timers.
constexpr int timer_tabs = TimersPage::timer_count;
static_assert(timer_tabs == static_cast<int>(schedule_timer_count));
constexpr int mode_group_columns = 2;
// There is one width per grid column, so this table's length must stay timer_grid_column_count.
constexpr int timer_column_widths[timer_grid_column_count] = {40, 80, 76, 76, 64, 96, 124, 32, 32};
constexpr NumberRange any_number = NumberRange::of<std::uint32_t>();   // the masks cut it

// A number cell of a switch point: none for an empty cell or a text that is no number.
std::optional<std::uint32_t> point_number(const SettingsGrid& grid, int row, int column)
{
    // The range is the whole uint32 range, so any value returned converts to std::uint32_t without
    // change.
    const std::optional<std::int64_t> value = grid_cell_number(row, column, grid, any_number);
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

QStringList qstrings(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items) list << qstr(item);
    return list;
}

// n is 0-based and the suffix is 1-based: name_of("timertab", 0) gives "timertab1".
QString name_of(const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n + 1); }

// The mode group of tab n: items in two columns, filled column by column, the item index as id.
QGroupBox* mode_group(QWidget* parent, int n, QButtonGroup*& buttons)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name_of("timermode", n));
    set_text_key(box, QStringLiteral("Tokno.timermode"));
    auto* layout = new QGridLayout(box);
    buttons = new QButtonGroup(box);
    buttons->setObjectName(box->objectName() + QStringLiteral("_buttons"));
    // Ceiling division. For 7 modes, per_column is 4, so item 5 lands at row 1, column 1.
    const int per_column = (schedule_mode_count + mode_group_columns - 1) / mode_group_columns;
    for (int item = 0; item < schedule_mode_count; ++item) {
        auto* button = new QRadioButton(box);
        button->setObjectName(box->objectName() + QLatin1Char('_') + QString::number(item));
        set_text_key(button, qstr(std::string(schedule_mode_key(item))));
        buttons->addButton(button, item);
        // The button id is the mode item, so checkedId and button(item) map directly to schedule
        // mode indexes.
        layout->addWidget(button, item % per_column, item / per_column);
    }
    buttons->button(schedule_off)->setChecked(true);   // item 5 in the form
    return box;
}

SettingsGrid* switch_point_grid(QWidget* parent, int n)
{
    auto* grid = new SettingsGrid(timer_grid_column_count, 2, parent);
    grid->setObjectName(name_of("timergrid", n));
    grid->set_fixed(0, 1);
    for (int c = 0; c < timer_grid_column_count; ++c) grid->setColumnWidth(c, timer_column_widths[c]);
    set_column_keys(grid, 0, numbered_keys(QStringLiteral("Tokno.timergrid."), 0, timer_text_column_count));
    show_all_rows(grid);
    return grid;
}

void put_buttons(SettingsGrid* grid, int row)
{
    grid->set_button_cell(timer_add_column, row, QStringLiteral("+"));
    grid->set_button_cell(timer_remove_column, row, QStringLiteral("-"));
}

void renumber(SettingsGrid* grid)
{
    // Row 0 is the header, so points are numbered 1, 2, … by row after every insert or remove.
    for (int r = 1; r < grid->rowCount(); ++r) grid->set_cell(timer_number_column, r, QString::number(r));
}

// at() throws std::out_of_range for an item past the end of the list.
QString state_text(int item) { return qstr(timer_state_list.at(static_cast<std::size_t>(item))); }

void choose_mode(QButtonGroup* group, std::optional<int> item)
{
    // The group's signals stay blocked while the check state is set from the record.
    const QSignalBlocker blocker(group);
    if (item) {
        group->button(*item)->setChecked(true);
        return;
    }
    // No item for a mode this program does not know: the group shows none chosen.
    group->setExclusive(false);
    if (QAbstractButton* chosen = group->checkedButton()) chosen->setChecked(false);
    group->setExclusive(true);
}

std::optional<int> chosen_mode(const QButtonGroup* group)
{
    const int id = group->checkedId();
    // checkedId is -1 when no button is checked, which becomes an empty optional.
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

} // namespace

TimersPage::TimersPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timerypage"));
    build_controls();
    hub.set_defaults(DefaultsSlot::schedule_timers, [this] { schedule_timers_set_defaults(); });
    hub.set_show(ShowSlot::schedule_timers, [this] { schedule_timers_to_form(); });
    hub.set_store(StoreSlot::schedule_timers, [this] { collect_schedule_timers(); });
}

void TimersPage::build_controls()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("timerspage"));
    for (int n = 0; n < timer_tabs; ++n) {
        auto* tab = new QWidget;
        tab->setObjectName(name_of("timertab", n));
        auto* column = new QVBoxLayout(tab);
        // Every tab's idClicked goes to the same handler. choose_timer_mode tells the timers apart
        // by active_timer, which follows the current tab.
        mode_groups_[n] = mode_group(tab, n, mode_buttons_[n]);
        connect(mode_buttons_[n], &QButtonGroup::idClicked, this, &TimersPage::choose_timer_mode);
        column->addWidget(mode_groups_[n], 0, Qt::AlignLeft);

        SettingsGrid* grid = switch_point_grid(tab, n);
        grids_[n] = grid;
        put_buttons(grid, 1);
        // The grid queries use active_timer rather than the grid. They answer for the tab shown,
        // and schedule_timer_from_grid points active_timer at the grid being read.
        grid->set_editor_query([this](int c, int r) {
            return can_edit_cell(c, r) ? editor_type(c, r) : CellEditor::none();
        });
        grid->set_fixed_query([this](int c, int r) { return is_fixed_cell(c, r); });
        // The grid is captured so the shared handler changes the grid whose button was pressed.
        grid->set_button_action([this, grid](int c, int r) { point_button_clicked(grid, c, r); });
        connect(grid, &SettingsGrid::time_stepped, this, [this](int, int, const QTime& time) { time_stepped(time); });
        column->addWidget(grid, 0, Qt::AlignLeft);
        column->addStretch(1);

        // The tab title starts empty and is filled through the text key set next.
        tabs_->addTab(tab, QString());
        set_text_key(tab, QStringLiteral("Tokno.") + tab->objectName());
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &TimersPage::show_timer_tab);
    page_layout(this)->addWidget(tabs_);
}

// The grids start again from one empty row each, so nothing an earlier configuration showed
// stays behind under the new defaults.
void TimersPage::schedule_timers_set_defaults()
{
    build_timer_lists();
    set_schedule_timer_defaults();
    for (SettingsGrid* grid : grids_) {
        // Shrinking to the header row drops every point row before one empty row is added back.
        grid->set_row_count(1);
        grid->set_row_count(2);
        put_buttons(grid, 1);
    }
    schedule_timers_to_form();
}

void TimersPage::schedule_timers_to_form()
{
    active_timer = tabs_->currentIndex();
    for (int n = 0; n < timer_tabs; ++n) schedule_timer_to_grid(n, grids_[n], mode_buttons_[n]);
    // schedule_timer_to_grid leaves active_timer at the last timer, so it is restored to the
    // current tab before publishing.
    active_timer = tabs_->currentIndex();
    publish_schedule_timers();
}

void TimersPage::schedule_timer_to_grid(int n, SettingsGrid* grid, QButtonGroup* mode)
{
    active_timer = n;
    const TimerView view = schedule_timer_view(schedule_timers[n]);
    choose_mode(mode, view.mode_item);
    // There is one grid row per view row, plus the header. Cells the view leaves empty are not
    // written.
    grid->set_row_count(static_cast<int>(view.rows.size()) + 1);
    for (std::size_t k = 0; k < view.rows.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        for (int c = 0; c < timer_text_column_count; ++c)
            if (const std::optional<std::string>& cell = view.rows[k][c]) grid->set_cell(c, row, qstr(*cell));
        put_buttons(grid, row);
    }
    grid->viewport()->update();
}

void TimersPage::collect_schedule_timers()
{
    // Editors are closed first so text still being typed reaches the cells before they are read.
    for (SettingsGrid* grid : grids_) grid->end_editing();
    for (int n = 0; n < timer_tabs; ++n) schedule_timer_from_grid(n, grids_[n], mode_buttons_[n]);
    active_timer = tabs_->currentIndex();
    publish_schedule_timers();
}

bool TimersPage::schedule_timer_from_grid(int n, SettingsGrid* grid, QButtonGroup* mode)
{
    const std::optional<int> item = chosen_mode(mode);
    // The header row is not counted. If the grid has only the header, rows is 0.
    const int rows = grid->rowCount() - 1;
    std::vector<TimerRowCells> cells;
    if (timer_rows_are_read(item, static_cast<std::size_t>(rows))) {
        active_timer = n;   // the list cells are read through the editors of this timer's mode
        for (int r = 1; r <= rows; ++r)
            cells.push_back({grid->list_index(timer_state_column, r),
                             point_number(*grid, r, timer_year_column),
                             point_number(*grid, r, timer_month_column),
                             point_number(*grid, r, timer_day_column),
                             grid->cell(timer_time_column, r).toStdString(),
                             grid->list_index(timer_weekday_column, r)});
    } else {
        // When the rows are not read, each row still gets a default entry, so read_schedule_timer
        // receives the same count.
        cells.resize(static_cast<std::size_t>(std::max(rows, 0)));
    }
    const std::vector<int> reset_rows = read_schedule_timer(n, item, cells);
    // Rows whose time was reset show reset_time_text. The result is true only when no row was
    // reset.
    for (const int row : reset_rows) grid->set_cell(timer_time_column, row, qstr(std::string(reset_time_text)));
    return reset_rows.empty();
}

void TimersPage::set_timer_mode(int n)
{
    SettingsGrid* grid = grids_[n];
    grid->set_row_count(2);
    grid->set_cell(timer_number_column, 1, QStringLiteral("1"));
    // The grid is cut back to one numbered point, and its columns from year through weekday are
    // emptied. An unchecked mode leaves that row empty.
    for (int c = timer_year_column; c <= timer_weekday_column; ++c) grid->set_cell(c, 1, QString());
    put_buttons(grid, 1);
    const std::optional<int> item = chosen_mode(mode_buttons_[n]);
    if (!item) return;
    // set_schedule_timer_mode returns the state item for the first point, which is shown as text.
    grid->set_cell(timer_state_column, 1, state_text(set_schedule_timer_mode(n, *item)));
    grid->viewport()->update();   // the locks of the new mode
}

void TimersPage::show_timer_tab(int index) { active_timer = index; }

void TimersPage::choose_timer_mode(int item)
{
    // The grid is rebuilt only when timer_mode_changes reports a change.
    if (timer_mode_changes(active_timer, item)) set_timer_mode(active_timer);
}

bool TimersPage::can_edit_cell(int column, int)
{
    // The row is ignored. A column without a rule is editable but not fixed.
    return timer_grid_can_edit(active_timer, column).value_or(true);
}

bool TimersPage::is_fixed_cell(int column, int)
{
    return timer_grid_is_fixed(active_timer, column).value_or(false);
}

CellEditor TimersPage::editor_type(int column, int)
{
    const std::optional<TimerCellEditor> editor = timer_grid_editor_type(active_timer, column);
    // A column with no editor rule gets a plain text editor of timer_edit_length.
    if (!editor) return CellEditor::text(timer_edit_length);   // the grid's own editor
    switch (editor->kind) {
    case TimerCellEditor::Kind::none: return CellEditor::none();
    case TimerCellEditor::Kind::list: return CellEditor::list(qstrings(*editor->items));
    case TimerCellEditor::Kind::spin: return CellEditor::spin(editor->minimum, editor->maximum);
    case TimerCellEditor::Kind::time: return CellEditor::time(qstr(std::string(timer_time_format)));
    }
    // This is reached only for a kind value outside the listed ones.
    return CellEditor::none();
}

void TimersPage::point_button_clicked(SettingsGrid* grid, int column, int row)
{
    // The step is chosen from the clicked column and row and the current row count. Kind::nothing
    // returns before any renumbering.
    const TimerButtonStep step = timer_button_step(column, row, grid->rowCount());
    switch (step.kind) {
    case TimerButtonStep::Kind::nothing:
        return;
    case TimerButtonStep::Kind::insert_row:
        grid->insert_row(step.row);
        put_buttons(grid, step.row);
        // A new row gets its buttons and the state item chosen for it by timer_button_step.
        grid->set_cell(timer_state_column, step.row, state_text(step.state_item));
        break;
    case TimerButtonStep::Kind::remove_row:
        grid->remove_row(step.row);
        break;
    case TimerButtonStep::Kind::clear_row:
        for (const int c : timer_cleared_columns) grid->set_cell(c, step.row, QString());
        break;
    }
    renumber(grid);
}

void TimersPage::time_stepped(const QTime& time)
{
    // The status shows the text of IDS_677 followed by the hour reached.
    set_status(text("IDS_677") + std::to_string(time.hour()));
}

// The option lists follow the language; list cells keep their item, now in the new language.
void TimersPage::relabel_timer_lists()
{
    if (timer_state_list.empty()) return;   // before the first defaults
    // The old lists are copied before build_timer_lists replaces them, because cells are matched
    // against the old texts.
    const std::vector<std::string> old_states = timer_state_list;
    const std::vector<std::string> old_weekdays = weekday_list;
    build_timer_lists();
    const auto relabel = [](SettingsGrid* grid, int column, const std::vector<std::string>& from,
                            const std::vector<std::string>& to) {
        for (int r = 1; r < grid->rowCount(); ++r) {
            const std::string cell = grid->cell(column, r).toStdString();
            // Matching is by exact text and position. A cell equal to from[2] becomes to[2]. Cells
            // matching no old item stay as they are, and cells whose new text is unchanged are not
            // rewritten.
            for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
                if (from[i] == cell) {
                    if (to[i] != cell) grid->set_cell(column, r, qstr(to[i]));
                    break;
                }
        }
    };
    for (SettingsGrid* grid : grids_) {
        relabel(grid, timer_state_column, old_states, timer_state_list);
        relabel(grid, timer_weekday_column, old_weekdays, weekday_list);
    }
}
