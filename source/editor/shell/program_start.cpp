// program_start.cpp - start-up and end of the configuration program. Window thread only.
// Exceptions from event handlers are shown and the message loop goes on; one that escapes the
// start-up ends the program with exit code 1 after its box.
#include "editor/shell/program_start.h"

#include <QApplication>
#include <QTimer>
#include <exception>

#include "platform/code_page.h"
#include "platform/file_version.h"
#include "editor/dialogs/message_window.h"
#include "editor/shell/main_window.h"
#include "editor/shell/web_update_window.h"
#include "editor/dialogs/input_allocation_window.h"
#include "editor/dialogs/output_allocation_window.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/dialogs/notification_editor.h"
#include "editor/dialogs/sms_console.h"
#include "editor/shell/window_reporter.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_serial_ports.h"
#include "platform/program_folder.h"
#include "platform/program_settings.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/web_update/update_apply.h"
#include "image/settings_file.h"
#include "panel/panel_commands.h"
#include "settings/net_module.h"
#include "remote/remote_settings.h"

namespace {

// The title of every exception box here and, read as Latin-1, the application name given to Qt.
const char* const program_title = "LumexaGSM Manager";

// The exception's own text goes into the box as it is, under the error icon.
void show_exception(const char* what) { message_box(what, program_title, BoxIcon::error); }

// Catches what an event handler throws while Qt delivers an event, so one failing click shows a
// box and the message loop keeps running instead of the exception leaving exec().
class ProgramApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            show_exception(e.what());
        } catch (...) {
            show_exception("Unknown exception");
        }
        // Reached only through a catch: the event whose handler threw counts as not handled.
        return false;
    }
};

} // namespace

// The initialiser list follows the members' declaration order, which is the order C++ builds them
// in: the main window first, then the seven other windows.
ProgramWindows::ProgramWindows()
    : main_window_(std::make_unique<MainWindow>()),
      message_window_(std::make_unique<MessageWindow>(nullptr)),
      input_view_(std::make_unique<LiveInputsWindow>()),
      notification_editor_(std::make_unique<NotificationEditor>()),
      sms_console_(std::make_unique<SmsConsoleWindow>()),
      output_view_(std::make_unique<LiveOutputsWindow>()),
      input_allocation_(std::make_unique<InputAllocationWindow>()),
      output_allocation_(std::make_unique<OutputAllocationWindow>())
{
}

// Each window is reset explicitly in the exact reverse of its construction, so the main window is
// the last one destroyed.
ProgramWindows::~ProgramWindows()
{
    output_allocation_.reset();
    input_allocation_.reset();
    output_view_.reset();
    sms_console_.reset();
    notification_editor_.reset();
    input_view_.reset();
    message_window_.reset();
    main_window_.reset();
}

// A file that is missing or cannot be read is named once, with where it was looked for, in place
// of the reports of every key it would hold.
void install_settings_beside_program()
{
    const std::filesystem::path path = program_folder() / "LumexaGSMManager.ini";
    // The settings are installed and the code page set before the result is checked, so the
    // program goes on with whatever settings the read gave even when the file failed.
    const ProgramSettingsResult read = read_program_settings(path);
    install_program_settings(read.settings);
    set_code_page(read.settings.code_page);
    // On a failed read the four key reports are skipped and only the one box naming the path is
    // shown.
    if (!read.ok) {
        message_box(fill_text(text("program_settings_missing"), {path.string()}), text("IDS_4"), BoxIcon::error);
        return;
    }
    report_unusable_key_settings();
    report_unusable_remote_settings();
    report_unusable_factory_user_code();
    report_missing_wifi_passphrase();
}

int run_guarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        show_exception(e.what());
    } catch (...) {
        show_exception("Unknown exception");
    }
    // Only reached after a catch; a body that returns normally passes its own code through.
    return 1;
}

int run_configuration_program(int argc, char** argv)
{
    ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(program_title));
    QApplication::setApplicationVersion(QString::fromLatin1(program_file_version));
    // Closing windows does not end the loop; only the main window's program_end, connected to quit
    // below, does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Window thread, reporter and port lister are installed as globals here and removed in reverse
    // order after the guarded run, while these locals still exist.
    QtWindowThread window_thread;
    install_window_thread(&window_thread);
    WindowReporter reporter;
    install_reporter(&reporter);
    install_serial_port_lister(qt_serial_ports);

    program_file();   // taken now, while /proc/self/exe still names the file that runs

    const int exit_code = run_guarded([&app] {
        install_settings_beside_program();
        // Left-over update work in the program folder is handled before any window exists; its
        // result is only shown once the loop runs.
        const UpdateRecovery recovery = recover_interrupted_update(program_folder());
        ProgramWindows windows;
        // Queued, so quit runs after the handler that emitted program_end has returned.
        QObject::connect(main_window_instance, &MainWindow::program_end, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        main_window_instance->show();
        QTimer::singleShot(0, main_window_instance, [recovery] { report_update_recovery(recovery); });
        const int result = QApplication::exec();
        // The workers are stopped after the loop ends and before the windows are destroyed at the
        // end of this lambda.
        main_window_instance->stop_all_workers();
        return result;
    });

    install_serial_port_lister(nullptr);
    install_reporter(nullptr);
    install_window_thread(nullptr);
    return exit_code;
}
