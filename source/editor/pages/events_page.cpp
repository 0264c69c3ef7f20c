// events_page.cpp - the event page: its commands, the log's rows and the CSV export.
#include "editor/pages/events_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <span>
#include <string>
#include <vector>

#include "editor/parts/page_layout.h"
#include "image/module_catalogue.h"
#include "panel/command_queue.h"
#include "panel/event_csv.h"
#include "panel/event_log.h"
#include "platform/atomic_file.h"
#include "platform/dialog_filter.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

// Column widths in pixels, one per column of lista_zdarzen, applied in build_controls.
constexpr int event_columns = 5;
constexpr int event_column_widths[event_columns] = {64, 125, 215, 169, 154};

// The system's decimal separator, for the values the rows print with one decimal.
std::string system_decimal_separator() { return QLocale::system().decimalPoint().toStdString(); }

// A cell with no item reads as an empty string. The loop stops at whichever is smaller,
// event_cell_count or the grid's column count, so the remaining cells stay empty.
EventRow grid_row(const QTableWidget& grid, int row)
{
    EventRow cells;
    for (int c = 0; c < event_cell_count && c < grid.columnCount(); ++c)
        if (const QTableWidgetItem* item = grid.item(row, c)) cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

// Reads the header captions the same way as grid_row, so the CSV's first row lines up with its
// data rows.
EventRow grid_header(const QTableWidget& grid)
{
    EventRow cells;
    for (int c = 0; c < event_cell_count && c < grid.columnCount(); ++c)
        if (const QTableWidgetItem* item = grid.horizontalHeaderItem(c)) cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

} // namespace

EventsPage::EventsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("eventspage"));
    build_controls();
}

void EventsPage::build_controls()
{
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Creates a captioned button, connects it to its handler and adds it to the button row in one
    // step.
    auto button = [&](const char* name, void (EventsPage::*handler)()) {
        auto* b = named_and_captioned(new QPushButton(this), name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    read_all_ = button("ReadEvents", &EventsPage::read_all_events);
    read_last_ = button("readlast100", &EventsPage::read_last_events);
    clear_all_ = button("clearallevents", &EventsPage::clear_all_events);
    save_to_file_ = button("savetofile", &EventsPage::save_events_to_file);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The header is the grid's fixed row; one empty row stands below it.
    event_grid = named(new QTableWidget(1, event_columns, this), QStringLiteral("lista_zdarzen"));
    // Whole-row selection with editing turned off: the grid only displays the log.
    event_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    event_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    event_grid->setAlternatingRowColors(true);
    event_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    event_grid->verticalHeader()->setVisible(false);
    for (int c = 0; c < event_columns; ++c) event_grid->setColumnWidth(c, event_column_widths[c]);
    set_header_keys(event_grid, numbered_keys(QStringLiteral("Tokno.lista_zdarzen."), 0, event_columns));
    column->addWidget(event_grid, 1);
}

// Leaves one empty row with all items removed, the same state as just after build_controls.
void EventsPage::empty_event_grid()
{
    event_grid->setRowCount(1);
    for (int c = 0; c < event_columns; ++c) event_grid->setItem(0, c, nullptr);
}

void EventsPage::ShowEvents()
{
    // The names keep the language of the run's first display.
    if (!event_names_) event_names_.emplace([](std::string_view key) { return text(key); });
    // Row texts come from the current language, but event names come from the cache filled on
    // first display, and module names come from module_name.
    const EventTexts texts{[](std::string_view key) { return text(key); }, *event_names_,
                           [](int index) { return module_name(index); }};
    // event_rows turns the first event_count records of event_log into text rows, using the system
    // decimal separator for values with one decimal.
    const std::vector<EventRow> rows =
        event_rows(std::span<const EventRecord>(event_log), event_count, texts, system_decimal_separator());

    // Repaints are held off while the grid is refilled. clearContents keeps the header items, and
    // empty cells get no item, so grid_row later reads them back as empty.
    event_grid->setUpdatesEnabled(false);
    event_grid->clearContents();
    event_grid->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < event_cell_count; ++c) {
            const std::string& cell = rows[r][static_cast<std::size_t>(c)];
            if (!cell.empty()) event_grid->setItem(static_cast<int>(r), c, new QTableWidgetItem(qstr(cell)));
        }
    event_grid->setUpdatesEnabled(true);
    // With no rows there is nothing to scroll to, and index(-1, 0) would be invalid.
    if (rows.empty()) return;
    // The scroll range must know the new rows before the last one can be centred.
    event_grid->doItemsLayout();
    event_grid->scrollTo(event_grid->model()->index(static_cast<int>(rows.size()) - 1, 0),
                         QAbstractItemView::PositionAtCenter);
}

void EventsPage::read_all_events()
{
    // Clearing the queue first means this command replaces anything still waiting. The grid is
    // emptied until ShowEvents fills it from the panel's answer.
    clear_commands();
    queue_command(cmd_read_events, 1);
    empty_event_grid();
}

void EventsPage::read_last_events()
{
    clear_commands();
    // The same command as read_all_events, but queued with argument 0 instead of 1.
    queue_command(cmd_read_events, 0);
    empty_event_grid();
}

void EventsPage::clear_all_events()
{
    clear_commands();
    // Clearing also empties the grid at once, without waiting for a reply.
    queue_command(cmd_clear_events, 0);
    empty_event_grid();
}

void EventsPage::save_events_to_file()
{
    // The text is the description alone unless it brings its own "|pattern".
    std::string pairs = text("IDS_705");
    // For example, a description with no "|" gets "|*.csv" appended, so the dialog always has a
    // pattern.
    if (pairs.find('|') == std::string::npos) pairs += "|*.csv";
    QStringList filters;
    for (const std::string& f : dialog_filters(pairs)) filters << qstr(f);
    // run_file_dialog must be set before this runs; calling an empty std::function throws
    // std::bad_function_call.
    const QString chosen = run_file_dialog({QStringLiteral("savedialog"), QString(), qstr(text("IDS_707")),
                                            filters.join(QStringLiteral(";;")), true, QStringLiteral("csv")});
    // An empty path means the dialog was cancelled, so nothing is written.
    if (chosen.isEmpty()) return;

    std::vector<EventRow> rows;
    // The header comes first, then every grid row, including the single empty row left after the
    // grid is emptied.
    rows.reserve(static_cast<std::size_t>(event_grid->rowCount()) + 1);
    rows.push_back(grid_header(*event_grid));
    for (int r = 0; r < event_grid->rowCount(); ++r) rows.push_back(grid_row(*event_grid, r));
    const std::vector<std::uint8_t> bytes = event_csv(rows, system_decimal_separator());
    // An export holds no secret: readable by all, like any document the user saves.
    if (write_file_atomically(chosen.toStdString(), bytes, 0644)) return;
    // On failure the status bar shows only the file's name, not its full path.
    error_beep();
    set_status(text("IDS_events_save") + QFileInfo(chosen).fileName().toStdString());
}
