// events_page.h - the page "Pamięć zdarzeń": the commands that read or clear the panel's event
// log, the log in lista_zdarzen, one row a record, and its export as a CSV file. The texts of the
// rows and the file's bytes come from panel/event_rows and panel/event_csv. Window thread only;
// ShowEvents runs while the communication task waits for it, the export reads the grid alone.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "panel/event_rows.h"
#include "views/file_dialog.h"

class QPushButton;
class QTableWidget;

class EventsPage : public QWidget {
    Q_OBJECT
public:
    explicit EventsPage(QWidget* parent = nullptr);

    // What the main window lends: its file dialog.
    std::function<QString(const FileDialogRequest&)> run_file_dialog;

    // The event log that the panel sent, into lista_zdarzen.
    void ShowEvents();

    QTableWidget* event_grid = nullptr;   // lista_zdarzen

private:
    void build_controls();
    void empty_event_grid();

    void read_all_events();
    void read_last_events();
    void clear_all_events();
    // lista_zdarzen, header first, into a CSV file the user chooses.
    void save_events_to_file();

    QPushButton* read_all_ = nullptr;     // ReadEvents
    QPushButton* read_last_ = nullptr;    // readlast100
    QPushButton* clear_all_ = nullptr;    // clearallevents
    QPushButton* save_to_file_ = nullptr; // savetofile
    std::optional<EventNames> event_names_;   // fetched at the run's first display of the log
};
