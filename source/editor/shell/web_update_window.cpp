// web_update_window.cpp - the shell's web update: the check and its three outcomes, the question,
// the progress window of the update, the boxes that say why an update failed, the restart into
// the new version, and the box about an update that the start-up finished or undid.
#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <system_error>

#include "editor/shell/main_window.h"
#include "editor/shell/web_update_window.h"
#include "platform/file_version.h"
#include "platform/program_folder.h"
#include "platform/program_settings.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/web_update.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

// Each control-file error has its own text key under WebUpdate.control, which the caller turns
// into text.
const char* control_error_key(ControlError error)
{
    switch (error) {
    case ControlError::too_large: return "WebUpdate.control.too_large";
    case ControlError::not_ascii: return "WebUpdate.control.not_ascii";
    case ControlError::no_version: return "WebUpdate.control.no_version";
    case ControlError::bad_version: return "WebUpdate.control.bad_version";
    case ControlError::bad_file_line: return "WebUpdate.control.bad_file_line";
    case ControlError::bad_name: return "WebUpdate.control.bad_name";
    case ControlError::settings_name: return "WebUpdate.control.settings_name";
    case ControlError::repeated_name: return "WebUpdate.control.repeated_name";
    case ControlError::no_files: return "WebUpdate.control.no_files";
    case ControlError::too_many_files: return "WebUpdate.control.too_many_files";
    }
    return "";
}

// A folder that cannot be written, with no file named, is the program folder itself; the other
// problems name the file, and TargetProblem::none falls through to the network text.
std::string target_text(const UpdateFailure& f)
{
    switch (f.target_problem) {
    case TargetProblem::folder_not_writable:
        return f.file.empty() ? text("WebUpdate.target.program_folder") : fill_text(text("WebUpdate.target.folder_not_writable"), {f.file});
    case TargetProblem::folder_missing: return fill_text(text("WebUpdate.target.folder_missing"), {f.file});
    case TargetProblem::outside: return fill_text(text("WebUpdate.target.outside"), {f.file});
    case TargetProblem::not_regular: return fill_text(text("WebUpdate.target.not_regular"), {f.file});
    case TargetProblem::none: break;
    }
    return text("WebUpdate.network");
}

// Our reason, in the active language; the file it concerns; Qt's or the system's words after it.
std::string failure_text(const UpdateFailure& f)
{
    std::string reason;
    // When set, the reason text already contains the file name, so no in-file prefix is added.
    bool names_file = false;   // the reason names the file itself
    switch (f.kind) {
    case UpdateFailureKind::no_address: reason = text("WebUpdate.no_address"); break;
    case UpdateFailureKind::address_invalid: reason = text("WebUpdate.address_invalid"); break;
    case UpdateFailureKind::address_not_https: reason = text("WebUpdate.address_not_https"); break;
    case UpdateFailureKind::address_has_user: reason = text("WebUpdate.address_has_user"); break;
    case UpdateFailureKind::unreachable: reason = text("WebUpdate.unreachable"); break;
    case UpdateFailureKind::certificate: reason = text("WebUpdate.certificate"); break;
    case UpdateFailureKind::stalled: reason = text("WebUpdate.stalled"); break;
    // The status code of the answer is filled into the text.
    case UpdateFailureKind::redirected: reason = fill_text(text("WebUpdate.redirected"), {std::to_string(f.status)}); break;
    case UpdateFailureKind::http_status: reason = fill_text(text("WebUpdate.http_status"), {std::to_string(f.status)}); break;
    case UpdateFailureKind::too_large: reason = text("WebUpdate.too_large"); break;
    case UpdateFailureKind::cut_short: reason = text("WebUpdate.cut_short"); break;
    case UpdateFailureKind::network: reason = text("WebUpdate.network"); break;
    case UpdateFailureKind::control_file:
        reason = f.line ? fill_text(text("WebUpdate.control_line"), {std::to_string(f.line), text(control_error_key(f.control_error))})
                        : fill_text(text("WebUpdate.control"), {text(control_error_key(f.control_error))});
        break;
    case UpdateFailureKind::file_address:
        reason = fill_text(text("WebUpdate.file_address"), {f.file});
        names_file = true;
        break;
    case UpdateFailureKind::hash_mismatch:
        reason = fill_text(text("WebUpdate.hash_mismatch"), {f.file});
        names_file = true;
        break;
    case UpdateFailureKind::target_refused:
        reason = target_text(f);
        names_file = true;
        break;
    case UpdateFailureKind::staging_failed: reason = text("WebUpdate.staging_failed"); break;
    case UpdateFailureKind::apply_failed:
        reason = fill_text(text("WebUpdate.apply_failed"), {f.file});
        names_file = true;
        break;
    case UpdateFailureKind::restore_failed:
        reason = fill_text(text("WebUpdate.restore_failed"), {f.file});
        names_file = true;
        break;
    }
    // A file is named once: for a reason that does not name it, a non-empty file is put in front
    // through WebUpdate.in_file, so staging_failed with file "a.dll" gives the in_file text filled
    // with "a.dll" followed by the staging text, while hash_mismatch already holds the name and
    // gets no prefix.
    std::string shown = (!names_file && !f.file.empty()) ? fill_text(text("WebUpdate.in_file"), {f.file}) + reason : reason;
    // A non-empty detail goes on a new line, in round brackets.
    if (!f.detail.empty()) shown += "\n(" + f.detail + ")";
    return shown;
}

// "1.8.2.0" of the build; a malformed one (never shipped) counts as 0.
FileVersion running_version() { return parse_version(program_file_version).value_or(FileVersion{}); }

} // namespace

// The main window is the QObject parent, so this object is deleted with it; it also parents the
// progress window.
WebUpdateWindow::WebUpdateWindow(QWidget& window, QAction& check_action)
    : QObject(&window), window_(window), check_action_(check_action)
{
}

void WebUpdateWindow::make_web_update(const QList<QSslCertificate>& extra_ca_certificates)
{
    // Any previous WebUpdate is deleted first (nothing on the first call); the new one is a child
    // of this object and gets the extra CA certificates.
    delete web_update;
    web_update = new WebUpdate(this, extra_ca_certificates);
}

void WebUpdateWindow::stop()
{
    // Before make_web_update has run there is nothing to stop.
    if (web_update) web_update->stop();
}

void MainWindow::check_for_update() { web_update_window->check_for_update(); }

void WebUpdateWindow::check_for_update()
{
    // A check or update still running makes a new check do nothing.
    if (web_update->busy()) return;
    // The action stays disabled from here until the check's answer is handled, and through the
    // update if the user agrees to one.
    check_action_.setEnabled(false);
    set_busy_cursor(true);
    // Each check logs to its own file, also after an update that logged to update_log_name.
    web_update->set_log_file(program_folder() / check_log_name);
    // SingleShotConnection removes the connection after its first emission, so repeated checks
    // never stack connections to checked.
    connect(web_update, &WebUpdate::checked, this, &WebUpdateWindow::checked, Qt::SingleShotConnection);
    web_update->check(program_settings().web_update_address, running_version());
}

void WebUpdateWindow::checked(const UpdateCheck& check)
{
    set_busy_cursor(false);
    switch (check.result) {
    case UpdateCheck::Result::not_newer:
        message_box(text("IDS_733"), text("IDS_381"), BoxIcon::information);
        break;
    case UpdateCheck::Result::failed:
        message_box(failure_text(check.failure), text("IDS_4"), BoxIcon::error);
        break;
    case UpdateCheck::Result::newer:
        // Returning skips the re-enabling below: the action stays disabled until finished or a
        // failed restart enables it.
        if (ask_yes_no(text("IDS_729") + check.version + text("IDS_730"), text("IDS_731"))) return run_update();
        break;
    }
    check_action_.setEnabled(true);
}

// The update runs with the program's folder as the current folder; a failure puts the previous
// one back, so later relative names do not move.
void WebUpdateWindow::run_update()
{
    std::error_code ec;
    // The error_code forms never throw; a folder that cannot be read or set does not stop the
    // update from starting.
    folder_before_update_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(program_folder(), ec);
    web_update->set_log_file(program_folder() / update_log_name);
    open_progress_window();
    // An ordinary connection, since progress comes many times; finished removes it again.
    connect(web_update, &WebUpdate::progress, this, &WebUpdateWindow::show_progress);
    connect(web_update, &WebUpdate::finished, this, &WebUpdateWindow::finished, Qt::SingleShotConnection);
    web_update->run_update();
}

void WebUpdateWindow::open_progress_window()
{
    delete progress_window;
    progress_window = new QProgressDialog(&window_);
    progress_window->setObjectName(QStringLiteral("progress_window"));
    // Window-modal, so the main window takes no input; auto close and reset are off so the dialog
    // stays until finished hides it, it shows at once, and range 0..0 is a busy bar until a length
    // is known.
    progress_window->setWindowModality(Qt::WindowModal);
    progress_window->setWindowTitle(qstr(text("WebUpdate.progress.caption")));
    progress_window->setCancelButtonText(qstr(text("WebUpdate.progress.cancel")));
    progress_window->setAutoClose(false);
    progress_window->setAutoReset(false);
    progress_window->setMinimumDuration(0);
    progress_window->setMinimumWidth(480);
    progress_window->setLabelText(qstr(text("WebUpdate.progress.start")));
    progress_window->setRange(0, 0);
    connect(progress_window, &QProgressDialog::canceled, web_update, &WebUpdate::cancel);
    progress_window->show();
}

void WebUpdateWindow::show_progress(const QString& file, int number, int count, qint64 received, qint64 expected)
{
    // Progress that arrives after finished has dropped the window is ignored.
    if (!progress_window) return;
    const std::string name = file.toStdString();
    const std::string k = std::to_string(number);
    const std::string n = std::to_string(count);
    if (expected > 0) {
        progress_window->setLabelText(qstr(fill_text(text("WebUpdate.progress"),
                                                         {name, k, n, std::to_string(received), std::to_string(expected)})));
        progress_window->setRange(0, 1000);
        // A 1000-step scale: 250000 of 1000000 bytes gives 250, and more bytes than expected is
        // held at 1000; the product is taken in qint64.
        progress_window->setValue(static_cast<int>(std::min<qint64>(1000, received * 1000 / expected)));
    } else {
        // No length from the server: a busy bar and the bytes so far.
        progress_window->setLabelText(qstr(fill_text(text("WebUpdate.progress.unknown"), {name, k, n, std::to_string(received)})));
        progress_window->setRange(0, 0);
    }
}

void WebUpdateWindow::finished(const UpdateRun& run)
{
    // Progress is connected anew for each update, so it is removed here before the next one.
    disconnect(web_update, &WebUpdate::progress, this, &WebUpdateWindow::show_progress);
    if (progress_window) {
        progress_window->hide();
        // The dialog is deleted through the event loop and the pointer cleared at once, so
        // show_progress sees null from now on.
        progress_window->deleteLater();
        progress_window = nullptr;
    }
    // Only an applied update goes on to the restart; the current folder stays the program folder.
    if (run.result == UpdateRun::Result::applied) {
        message_box(fill_text(text("WebUpdate.installed"), {run.version}), text("IDS_381"), BoxIcon::information);
        return restart_after_update();
    }
    std::string shown = run.result == UpdateRun::Result::cancelled ? text("WebUpdate.cancelled") : failure_text(run.failure);
    // WebUpdate.unchanged is added for a cancel and for every failure except restore_failed, whose
    // text stands alone.
    if (run.result == UpdateRun::Result::cancelled || run.failure.kind != UpdateFailureKind::restore_failed) {
        shown += '\n';
        shown += text("WebUpdate.unchanged");
    }
    message_box(shown, text("IDS_4"), BoxIcon::error);
    std::error_code ec;
    // The folder from before the update is set again, and the check can be run again.
    std::filesystem::current_path(folder_before_update_, ec);
    check_action_.setEnabled(true);
}

// As a confirmed close, without its question: the language is stored and every worker stopped
// (so the serial port is free), then the new program starts in the program's folder, no shell.
void WebUpdateWindow::restart_after_update()
{
    // prepare_restart and start_updated_program are the callbacks that the main window's start-up
    // sets.
    prepare_restart();
    if (start_updated_program(program_file()) == StartResult::started) {
        // The main window connects restarted to its program_end, which quits the loop.
        emit restarted();
        return;
    }
    // If the new program does not start, this one stays open with its workers as prepare_restart
    // left them, and the check is enabled again.
    message_box(text("WebUpdate.restart_failed"), text("IDS_4"), BoxIcon::error);
    std::error_code ec;
    std::filesystem::current_path(folder_before_update_, ec);
    check_action_.setEnabled(true);
}

void report_update_recovery(const UpdateRecovery& recovery)
{
    switch (recovery.result) {
    // RecoveryResult::nothing shows no box; every other result shows one, an error box naming the
    // file when the recovery failed.
    case RecoveryResult::nothing:
        return;
    case RecoveryResult::completed:
        return message_box(text("WebUpdate.recovery.completed"), text("IDS_381"), BoxIcon::information);
    case RecoveryResult::undone:
        return message_box(text("WebUpdate.recovery.undone"), text("IDS_381"), BoxIcon::information);
    case RecoveryResult::failed:
        return message_box(fill_text(text("WebUpdate.recovery.failed"), {recovery.failed_name}), text("IDS_4"), BoxIcon::error);
    }
}
