// start_and_close.cpp - the main window's start-up, its close sequence and the language menu.
// Window thread only. Later parts add their start-up calls at their place in FormCreate.
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QSettings>
#include <QSslCertificate>

#include "panel/com_ports.h"
#include "editor/shell/main_window.h"
#include "editor/shell/web_update_window.h"
#include "editor/pages/modules_page.h"
#include "editor/pages/io_pages_hook.h"
#include "editor/pages/sim_card_page.h"
#include "logic/window/logic_page.h"
#include "editor/parts/option_lists.h"
#include "settings/config_hub.h"
#include "platform/qt/qt_platform.h"
#include "platform/process_start.h"
#include "platform/program_folder.h"
#include "image/program_values.h"
#include "platform/report.h"
#include "panel/status_texts.h"
#include "platform/texts.h"
#include "remote/remote_session.h"

namespace {
// The key under which config.ini keeps the active language; read at start-up and written by
// store_language.
const QString language_key = QStringLiteral("LANGID/ID");
}

// Each step relies on the ones before it: the language is set before the texts load and the title
// is built, the option lists are created before they are filled, the SMS centre table is read
// before its combo is filled, and tick_active_language and apply_texts come last so the menu and
// every text show the final language.
void MainWindow::FormCreate()
{
    program_version = current_program_version;
    open_settings_ini();
    // Without a stored value the language is Polish.
    set_active_language(settings_ini_->value(language_key, int{language_polish}).toInt());
    load_texts();
    setWindowTitle(QStringLiteral("LumexaGSMManager v") + qstr(version_text(program_version)));
    read_sms_centre_table();
    sim_card_page_->load_mms_centres();
    create_option_lists();
    create_status_lists();
    fill_option_lists();
    sim_card_page_->fill_sms_centre_combo();
    create_bridge_objects();
    // The update window takes the main window as its QObject parent, so Qt deletes it with the
    // main window.
    web_update_window = new WebUpdateWindow(*this, *update_check_action);
    // An empty list: the update uses no extra CA certificates.
    web_update_window->make_web_update({});
    web_update_window->start_updated_program = [](const std::filesystem::path& program) { return start_program(program, {}); };
    // Called by the update window just before the new program is started.
    web_update_window->prepare_restart = [this] {
        store_language();
        stop_all_workers();
    };
    // A successful restart ends this program the way a confirmed close does, through program_end.
    connect(web_update_window, &WebUpdateWindow::restarted, this, &MainWindow::program_end);
    modules_page_->load_module_names();
    install_live_views();
    modules_page_->install_hooks();
    io_pages_->install();
    config_hub->start_new_configuration();
    logic_page_->init_simulator_grids();
    tick_active_language();
    apply_texts();
    init_comm_errors();
}

void MainWindow::open_settings_ini()
{
    // A second settings file, config.ini, separate from LumexaGSMManager.ini; it holds the
    // language choice.
    const std::filesystem::path path = program_folder() / "config.ini";
    settings_ini_ = std::make_unique<QSettings>(QString::fromStdString(path.string()), QSettings::IniFormat);
}

void MainWindow::load_texts()
{
    // A missing or unreadable language file gives a box, and the start-up goes on.
    if (!load_language_file(data_file("lang_strings.sil")).loaded)
        message_box(text("IDS_616"), text("IDS_4"), BoxIcon::error);
}

void MainWindow::read_sms_centre_table()
{
    std::optional<SmsCentreTable> table = read_sms_centres(data_file("smscenter.txt"));
    // Without the table the start-up goes on with an empty one, after a box, a status text and a
    // beep.
    if (!table) {
        sms_centres = SmsCentreTable{};
        message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
        set_status(text("IDS_636"));
        error_beep();
        return;
    }
    sms_centres = std::move(*table);
}

void MainWindow::tick_active_language()
{
    // Checks the action whose data matches the active language; if none matches, no action is
    // changed.
    for (QAction* item : language_group->actions())
        if (item->data().toInt() == active_language()) item->setChecked(true);
}

void MainWindow::FormClose(QCloseEvent* event)
{
    // The event is ignored first, so every early return keeps the window open; it is accepted only
    // at the end.
    event->ignore();
    // A second close while the yes/no question is still open is dropped.
    if (close_in_progress_) return;
    close_in_progress_ = true;
    if (!ask_yes_no(text("IDS_206"), text("IDS_207"))) {
        close_in_progress_ = false;
        return;
    }
    // A failed write of the language is reported but does not stop the close.
    if (!store_language()) {
        error_beep();
        show_message(text("IDS_610"), text("IDS_611"), true);
    }
    stop_remote_session_for_exit();   // no link starts while the link closes
    close_link_for_exit();
    stop_all_workers();
    settings_ini_.reset();
    event->accept();
    emit program_end();
}

bool MainWindow::store_language()
{
    settings_ini_->setValue(language_key, active_language());
    settings_ini_->sync();
    // sync writes the file at once, so a write error already shows in status() here.
    return settings_ini_->status() == QSettings::NoError;
}

void MainWindow::choose_language(int language, QAction* item)
{
    set_active_language(language);
    item->setChecked(true);
    apply_texts();
    clear_status();   // what the line said belongs to the language before
}

void MainWindow::choose_polish() { choose_language(language_polish, polish_action); }
void MainWindow::choose_italian() { choose_language(language_italian, italian_action); }
void MainWindow::choose_english() { choose_language(language_english, english_action); }
void MainWindow::choose_german() { choose_language(language_german, german_action); }
void MainWindow::choose_swedish() { choose_language(language_swedish, swedish_action); }
void MainWindow::choose_czech() { choose_language(language_czech, czech_action); }
void MainWindow::choose_slovak() { choose_language(language_slovak, slovak_action); }
