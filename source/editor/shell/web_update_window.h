// web_update_window.h - WebUpdateWindow, the shell's web update ("Sprawdź aktualizację"): the
// check and its outcomes, the question, the progress window, the boxes that say why an update
// failed, and the restart into the new version. Window thread only; the transfers run in
// WebUpdate, so the window keeps handling messages and never waits.
#pragma once
#include <QList>
#include <QObject>
#include <filesystem>
#include <functional>

#include "platform/process_start.h"

class QAction;
class QProgressDialog;
class QSslCertificate;
class QWidget;
class WebUpdate;
struct UpdateCheck;
struct UpdateRecovery;
struct UpdateRun;

class WebUpdateWindow : public QObject {
    Q_OBJECT
public:
    // `window` owns the progress window; `check_action` is the menu item, disabled while a check
    // or an update runs.
    WebUpdateWindow(QWidget& window, QAction& check_action);

    // Makes the component anew; the program trusts the system's certificates only, tests add
    // their test CA.
    void make_web_update(const QList<QSslCertificate>& extra_ca_certificates);
    void check_for_update();
    void open_progress_window();
    void show_progress(const QString& file, int number, int count, qint64 received, qint64 expected);
    // Ends a running transfer; its staging folder goes.
    void stop();

    WebUpdate* web_update = nullptr;                 // made at start-up and kept for the run
    QProgressDialog* progress_window = nullptr;      // while an update runs
    // Before the installed program starts: the language stored, every worker stopped.
    std::function<void()> prepare_restart;
    // Starts the installed program (no shell); tests record the start instead.
    std::function<StartResult(const std::filesystem::path&)> start_updated_program;

signals:
    // The new version started: the program should end.
    void restarted();

private:
    void checked(const UpdateCheck& check);
    void run_update();
    void finished(const UpdateRun& run);
    void restart_after_update();

    QWidget& window_;
    QAction& check_action_;
    std::filesystem::path folder_before_update_;   // the current folder, put back after a failed update
};

// Once the main window shows: the box that says how the start-up dealt with an interrupted
// update (nothing when there was none).
void report_update_recovery(const UpdateRecovery& recovery);
