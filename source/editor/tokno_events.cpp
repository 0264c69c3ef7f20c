// tokno_events.cpp - the event page's list and export: the log the panel sent, one row a record,
// into lista_zdarzen, and the grid as a CSV file. The texts of the rows and the file's bytes come
// from panel/event_rows and panel/event_csv. Window thread only; ShowEvents runs while the
// communication task waits for it, the export reads the grid alone.
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <span>
#include <string>
#include <vector>

#include "editor/shell/main_window.h"
#include "image/module_catalogue.h"
#include "panel/event_csv.h"
#include "panel/event_log.h"
#include "panel/event_rows.h"
#include "platform/atomic_file.h"
#include "platform/dialog_filter.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"

namespace {

// The system's decimal separator, for the values the rows print with one decimal.
std::string system_decimal_separator() { return QLocale::system().decimalPoint().toStdString(); }

EventRow grid_row(const QTableWidget& grid, int row)
{
    EventRow cells;
    for (int c = 0; c < event_cell_count && c < grid.columnCount(); ++c)
        if (const QTableWidgetItem* item = grid.item(row, c)) cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

EventRow grid_header(const QTableWidget& grid)
{
    EventRow cells;
    for (int c = 0; c < event_cell_count && c < grid.columnCount(); ++c)
        if (const QTableWidgetItem* item = grid.horizontalHeaderItem(c)) cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

} // namespace

void MainWindow::ShowEvents()
{
    // The names keep the language of the run's first display.
    if (!event_names_) event_names_.emplace([](std::string_view key) { return text(key); });
    const EventTexts texts{[](std::string_view key) { return text(key); }, *event_names_,
                           [](int index) { return module_name(index); }};
    const std::vector<EventRow> rows =
        event_rows(std::span<const EventRecord>(event_log), event_count, texts, system_decimal_separator());

    lista_zdarzen->setUpdatesEnabled(false);
    lista_zdarzen->clearContents();
    lista_zdarzen->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < event_cell_count; ++c) {
            const std::string& cell = rows[r][static_cast<std::size_t>(c)];
            if (!cell.empty()) lista_zdarzen->setItem(static_cast<int>(r), c, new QTableWidgetItem(qstr(cell)));
        }
    lista_zdarzen->setUpdatesEnabled(true);
    if (rows.empty()) return;
    // The scroll range must know the new rows before the last one can be centred.
    lista_zdarzen->doItemsLayout();
    lista_zdarzen->scrollTo(lista_zdarzen->model()->index(static_cast<int>(rows.size()) - 1, 0),
                            QAbstractItemView::PositionAtCenter);
}

void MainWindow::savetofileClick()
{
    // The text is the description alone unless it brings its own "|pattern".
    std::string pairs = text("IDS_705");
    if (pairs.find('|') == std::string::npos) pairs += "|*.csv";
    QStringList filters;
    for (const std::string& f : dialog_filters(pairs)) filters << qstr(f);
    const QString chosen = run_file_dialog({QStringLiteral("savedialog"), QString(), qstr(text("IDS_707")),
                                            filters.join(QStringLiteral(";;")), true, QStringLiteral("csv")});
    if (chosen.isEmpty()) return;

    std::vector<EventRow> rows;
    rows.reserve(static_cast<std::size_t>(lista_zdarzen->rowCount()) + 1);
    rows.push_back(grid_header(*lista_zdarzen));
    for (int r = 0; r < lista_zdarzen->rowCount(); ++r) rows.push_back(grid_row(*lista_zdarzen, r));
    const std::vector<std::uint8_t> bytes = event_csv(rows, system_decimal_separator());
    // An export holds no secret: readable by all, like any document the user saves.
    if (write_file_atomically(chosen.toStdString(), bytes, 0644)) return;
    error_beep();
    set_status(text("IDS_events_save") + QFileInfo(chosen).fileName().toStdString());
}
