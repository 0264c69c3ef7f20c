// main_window.h - the main window: toolbar, main menu with the language group, the pager that hosts
// the settings pages, status bar, link indicators and timers, and the program's start-up and
// close sequence. Window thread only. Pages of later parts fill the host pages' layouts.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "image/basic_sections.h"
#include "panel/comm_window.h"
#include "remote/remote_window.h"
#include "panel/event_rows.h"
#include "image/config_hooks.h"
#include "platform/process_start.h"
#include "views/file_dialog.h"
#include "views/settings_grid.h"
#include "editor/parts/remote_buttons.h"
#include "editor/parts/tamper_zone_combo.h"
#include "settings/io_nodes.h"
#include "settings/mms_centres.h"

class DualList;
class EventsPage;
class KeypadPageHook;
class CircularProgress;
class CommPage;
class ConfigHub;
class InputIpBox;
class LiveIoGrid;
class LogicPage;
class ModulesPage;
class InputsPage;
class IoPagesHook;
class OutputsPage;
class NetModulePageHook;
class NotificationGrids;
class OnlinePage;
class QtStatusViews;
class TCPBridgeServer;
class OptionsPage;
class SimCardPage;
class ZonesPage;
struct ServerConnection;
class QPixmap;
class RoundShape;
class SignalGraph;
class TimersPage;
class TemperaturePage;
class AnalogInputPage;
class ThermostatsPage;
class QAction;
class QActionGroup;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
struct GprsSettings;
struct SmtpSettings;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTimeEdit;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QProgressDialog;
class QSslCertificate;
class WebUpdate;
struct UpdateCheck;
struct UpdateRun;
struct UpdateRecovery;

class MainWindow : public QMainWindow, public CommWindow, public RemoteWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Toolbar.
    QToolBar* main_toolbar = nullptr;
    QToolButton* read_file_button = nullptr;
    QToolButton* write_file_button = nullptr;
    QToolButton* cable_link_button = nullptr;
    QToolButton* remote_link_button = nullptr;
    QToolButton* read_panel_button = nullptr;
    QToolButton* write_panel_button = nullptr;
    QToolButton* exit_button = nullptr;
    QToolButton* help_button = nullptr;

    // Main menu.
    QMenuBar* main_menu = nullptr;
    QMenu* file_menu = nullptr;
    QAction* new_action = nullptr;
    QAction* open_action = nullptr;
    QAction* save_action = nullptr;
    QAction* save_as_action = nullptr;
    QAction* exit_action = nullptr;
    QMenu* panel_menu = nullptr;
    QAction* cable_link_action = nullptr;
    QAction* read_panel_action = nullptr;
    QAction* write_panel_action = nullptr;
    QAction* message_window_action = nullptr;
    QAction* updater_action = nullptr;
    QAction* sms_console_action = nullptr;
    QMenu* language_menu = nullptr;
    QActionGroup* language_group = nullptr;   // exclusive; each item's data() is its language number
    QAction* polish_action = nullptr;
    QAction* italian_action = nullptr;
    QAction* english_action = nullptr;
    QAction* german_action = nullptr;
    QAction* swedish_action = nullptr;
    QAction* czech_action = nullptr;
    QAction* slovak_action = nullptr;
    QMenu* help_menu = nullptr;
    QAction* update_check_action = nullptr;
    QAction* help_action = nullptr;
    QAction* home_page_action = nullptr;
    QAction* about_action = nullptr;

    // Top panel: port, board identity and versions, progress, link indicators.
    QComboBox* port_combo = nullptr;
    QToolButton* refresh_ports_button = nullptr;
    QLineEdit* board_identity_edit = nullptr;
    QLabel* software_version_label = nullptr;
    QLabel* hardware_version_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QLabel* cable_lamp_green = nullptr;
    QLabel* cable_lamp_blue = nullptr;
    QLabel* remote_lamp_waves = nullptr;
    QLabel* remote_lamp_still = nullptr;

    // Pager: a 180-pixel list whose items show the host pages.
    QWidget* pager = nullptr;
    QListWidget* pager_list = nullptr;
    QStackedWidget* pager_pages = nullptr;
    QWidget* telefonypage = nullptr;
    QWidget* strefypage = nullptr;
    QWidget* modulypage = nullptr;
    QWidget* timerypage = nullptr;
    QWidget* commpage = nullptr;
    QWidget* optionspage = nullptr;
    QWidget* analogpage = nullptr;
    QWidget* temppage = nullptr;
    QWidget* termostatypage = nullptr;
    QWidget* lppage = nullptr;
    EventsPage* events_page_ = nullptr;
    OnlinePage* online_page_ = nullptr;
    ModulesPage* modules_page_ = nullptr;   // on modulypage

    // Page "LogicProcessor": the logic wizard and the script text, on lppage.
    LogicPage* logic_page = nullptr;

    // Keeps pages and structures in step; made with the window, lives as long as it.
    std::unique_ptr<ConfigHub> config_hub;

    // The views of the status frame on these controls; installed while the window lives.
    std::unique_ptr<QtStatusViews> live_views;
    // LiveInputsWindow and LiveOutputsWindow hand over their grids as they are made and destroyed.
    void attach_live_input_grid(LiveIoGrid* grid);
    void attach_live_output_grid(LiveIoGrid* grid);


    // Page "Timery": tabs "Timer1".."Timer4", each a mode group and a grid of switch points.
    TimersPage* timers_page_ = nullptr;             // page "Timery"
    TemperaturePage* temperature_page_ = nullptr;   // page "Temperatura"
    AnalogInputPage* analog_input_page_ = nullptr;  // page "Wejście analogowe"
    ThermostatsPage* thermostats_page_ = nullptr;   // page "Termostaty pokojowe"

    // Status bar: panel 0 is the status line, panel 1 stays empty.
    QStatusBar* status_bar = nullptr;
    QLabel* status_panel = nullptr;
    QLabel* spare_panel = nullptr;

    QTimer* blink_timer = nullptr;
    QTimer* status_clear_timer = nullptr;
    QTimer* progress_timer = nullptr;
    QTimer* virtual_timers_timer = nullptr;

    QLabel* about_box = nullptr;

    // The wireless hub sheet's lost-detector choice, stored with the general options.
    QGroupBox* pircommlost = nullptr;
    QButtonGroup* pircommlost_buttons = nullptr;
    // Photo and intercom panels, on their sheets of modulytab.
    QSpinBox* pic_q = nullptr;
    QSpinBox* det_level = nullptr;
    QButtonGroup* peloqwrite_channels_buttons = nullptr;

    std::unique_ptr<QSettings> settings_ini;   // config.ini beside the program; freed at close

    // Runs a file dialog and gives the chosen path, empty when cancelled. Tests answer here
    // without any dialog being made.
    std::function<QString(const FileDialogRequest&)> run_file_dialog;

    void show_status_text(const QString& status);

    // Handlers, in the order of the window's controls.
    void FormCreate();
    void FormClose(QCloseEvent* event);
    void file_readClick();
    void file_writeClick();
    void open_commClick();
    void remoteconnectClick();
    void module_readClick();
    void module_writeClick();
    void close_program();
    void show_help();
    void new_configuration();
    void save_settings_as();
    void toggle_message_window();
    void start_firmware_updater();
    void open_sms_console();
    void choose_polish();
    void choose_italian();
    void choose_english();
    void choose_german();
    void choose_swedish();
    void choose_czech();
    void choose_slovak();
    void check_for_update();
    void open_home_page();
    void show_about_box();
    void hide_about_box();
    void blink_timer_tick();
    void status_clear_tick();
    void progress_tick();
    void virtual_timers_tick();

    // Opens the cable link, or closes it (and its port when close_port) when it is open.
    void opencomm(bool close_port);
    // Starts the communication task on an established TCP link, and ends it.
    void RunCommTask();
    void StopCommTask();
    void refresh_port_names();

    // The controls the panel link drives (CommWindow).
    std::string port_name() const override;
    void set_port_names(const std::vector<std::string>& names) override;
    void set_port_text(const std::string& name) override;
    void show_cable_link_open() override;
    void show_cable_link_closed() override;
    void set_cable_menu_caption(const std::string& caption) override;
    void show_link_identified() override;
    void show_link_lost() override;
    void show_remote_link_stopped() override;
    void show_remote_gave_up() override;
    void remote_link_given_up() override;
    void stop_link_indicator() override;
    void show_progress(ProgressColour colour) override;
    void hide_progress() override;
    void show_task_status(const std::string& text, std::chrono::milliseconds clear_after) override;
    PanelRequestTexts request_texts() const override;
    void show_events() override;
    void append_sms_reply(const std::string& line) override;
    void show_picture_progress(bool running) override;
    std::optional<std::string> show_picture(std::span<const std::uint8_t> jpeg) override;
    void send_hub_settings() override;

    // Stops and joins every worker thread that exists, and ends a running web-update transfer;
    // safe to call more than once.
    void stop_all_workers();

    // Web update (menu "Sprawdź aktualizację"): the component, made at start-up and kept for the
    // run, and the progress window while an update runs.
    WebUpdate* web_update = nullptr;
    QProgressDialog* web_update_progress = nullptr;
    // Makes the component anew; the program trusts the system's certificates only, tests add
    // their test CA.
    void make_web_update(const QList<QSslCertificate>& extra_ca_certificates);
    // Starts the installed program after an update (no shell); tests record the start instead.
    std::function<StartResult(const std::filesystem::path&)> start_updated_program;
    void open_web_update_progress();
    void show_web_update_progress(const QString& file, int number, int count, qint64 received, qint64 expected);

    // Remote connection (toolbar): the mode choice beside remoteconnect; the address dialog of
    // the LAN mode. The keys and the listen port come from the comm page.
    QComboBox* connection_mode = nullptr;
    InputIpBox* input_ip_box = nullptr;
    void set_mode_choice_enabled(bool enabled) override;
    void show_status_line(const std::string& text) override;

    // Remote links (toolbar remoteconnect): the bridge server's events, thin over the engine's,
    // and the controls the remote links drive (RemoteWindow).
    void tcpServerConnect(TCPBridgeServer& server, ServerConnection& connection);
    void tcpServerExecute(TCPBridgeServer& server, ServerConnection& connection);
    void tcpServerDisconnect(TCPBridgeServer& server, ServerConnection& connection);
    void set_cable_button_enabled(bool enabled) override;
    bool cable_button_enabled() const override;
    void set_remote_button_image(int image) override;
    void hide_remote_indicators() override;
    void start_remote_task() override;
    void end_remote_task() override;
    std::string board_identity() const override;

    // Binders of the basic settings sections.
    void general_options_to_form(const GeneralOptions& options);
    void general_options_from_form(GeneralOptions& options);
    void MMSToGrid();
    void GridToMMS();
    void load_mms_centres();
    // Puts the binders above into the configuration hub's slots.
    void register_basic_sections(ConfigHub& hub);
    void build_logic_page();
    void register_logic_page(ConfigHub& hub);
    // Page "LogicProcessor", tab "Symulator": its grids at start-up.
    void init_simulator_grids();



signals:
    // The program should end: after a confirmed close or the hand-over to the updater.
    void program_end();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_menu();
    void build_toolbar();
    void build_top_panel(QWidget* host);
    void build_pager(QWidget* host);
    void install_live_views();
    void install_io_pages();
    void build_status_bar();
    void build_timers();
    void build_about_box();
    void make_config_hub();

    // Values only the pages hold between a show and the next collect.
    QToolButton* add_tool_button(const char* name, int standard_icon);
    QAction* add_menu_item(QMenu* menu, const char* name, void (MainWindow::*handler)());
    QAction* add_language_item(const char* name, int language, void (MainWindow::*handler)());
    QWidget* add_page(const char* name, QWidget* page = nullptr);
    QWidget* add_page(QWidget* page);
    void bind_board_identity_view();
    void show_versions();
    // The one text routine's run for this program: every window's declared texts, and the
    // texts made from them (port error texts, option lists, about picture).
    void apply_texts();
    void place_on_screen();
    QPixmap about_picture() const;

    // Start-up steps.
    void open_settings_ini();
    void load_texts();
    void read_sms_centre_table();
    void create_bridge_objects();
    void tick_active_language();

    void web_update_checked(const UpdateCheck& check);
    void run_web_update();
    void web_update_finished(const UpdateRun& run);
    void restart_after_update();
    std::filesystem::path folder_before_update_;   // the current folder, put back after a failed update

    void choose_language(int language, QAction* item);
    bool store_language();

    // The link's state as the window's timers and the close sequence read it.
    bool comm_task_is_running() const;
    bool link_is_remote() const;
    int transfer_progress_now() const;
    void close_link_for_exit();

    HookHandle panel_identity_view_;   // board_identity_edit and the two version labels
    std::optional<std::pair<std::uint8_t, std::uint8_t>> shown_versions_;   // software, hardware
    InputsPage* inputs_page_ = nullptr;
    OutputsPage* outputs_page_ = nullptr;
    std::unique_ptr<IoPagesHook> io_pages_;   // installed while the window lives, unless a test's page is
    bool close_in_progress_ = false;   // a close request while one is handled does nothing
    bool cable_lamp_phase_ = false;
    bool remote_lamp_phase_ = false;

    void fill_sms_centre_combo();


    SimCardPage* sim_card_page_ = nullptr;   // on telefonypage
    ZonesPage* zones_page_ = nullptr;        // on strefypage
    OptionsPage* options_page_ = nullptr;    // on optionspage
    CommPage* comm_page_ = nullptr;          // on commpage
};

extern MainWindow* main_window_instance;

// Once the main window shows: the box that says how the start-up dealt with an interrupted
// update (nothing when there was none).
void report_update_recovery(const UpdateRecovery& recovery);
