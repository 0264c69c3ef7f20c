// main_window.h - the main window: toolbar, main menu with the language group, the top panel, the
// pager that hosts the pages, status bar, link indicators and timers, and the program's start-up
// and close sequence. The pages own their controls; the links reach the window through
// LinkControls, the general options through GeneralOptionsForm. Window thread only.
#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "image/config_hooks.h"
#include "views/file_dialog.h"

class AnalogInputPage;
class CommPage;
class ConfigHub;
class EventsPage;
class GeneralOptionsForm;
class InputIpBox;
class InputsPage;
class IoPagesHook;
class LinkControls;
class LiveIoGrid;
class LogicPage;
class ModulesPage;
class OnlinePage;
class OptionsPage;
class OutputsPage;
class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPixmap;
class QProgressBar;
class QSettings;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QtStatusViews;
class SimCardPage;
class TemperaturePage;
class ThermostatsPage;
class TimersPage;
class WebUpdateWindow;
class ZonesPage;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Toolbar; connection_mode is the remote link's mode choice beside remoteconnect.
    QToolBar* main_toolbar = nullptr;
    QToolButton *read_file_button = nullptr, *write_file_button = nullptr;
    QToolButton *cable_link_button = nullptr, *remote_link_button = nullptr;
    QComboBox* connection_mode = nullptr;
    QToolButton *read_panel_button = nullptr, *write_panel_button = nullptr;
    QToolButton *exit_button = nullptr, *help_button = nullptr;

    // Main menu.
    QMenuBar* main_menu = nullptr;
    QMenu* file_menu = nullptr;
    QAction *new_action = nullptr, *open_action = nullptr, *save_action = nullptr, *save_as_action = nullptr;
    QAction* exit_action = nullptr;
    QMenu* panel_menu = nullptr;
    QAction *cable_link_action = nullptr, *read_panel_action = nullptr, *write_panel_action = nullptr;
    QAction *message_window_action = nullptr, *updater_action = nullptr, *sms_console_action = nullptr;
    QMenu* language_menu = nullptr;
    QActionGroup* language_group = nullptr;   // exclusive; each item's data() is its language number
    QAction *polish_action = nullptr, *italian_action = nullptr, *english_action = nullptr;
    QAction *german_action = nullptr, *swedish_action = nullptr, *czech_action = nullptr;
    QAction* slovak_action = nullptr;
    QMenu* help_menu = nullptr;
    QAction *update_check_action = nullptr, *help_action = nullptr, *home_page_action = nullptr;
    QAction* about_action = nullptr;

    // Top panel: port, board identity and versions, progress, link indicators.
    QComboBox* port_combo = nullptr;
    QToolButton* refresh_ports_button = nullptr;
    QLineEdit* board_identity_edit = nullptr;
    QLabel *software_version_label = nullptr, *hardware_version_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QLabel *cable_lamp_green = nullptr, *cable_lamp_blue = nullptr;
    QLabel *remote_lamp_waves = nullptr, *remote_lamp_still = nullptr;

    // Pager: a 180-pixel list whose items show the pages, each in its scroll area.
    QWidget* pager = nullptr;
    QListWidget* pager_list = nullptr;
    QStackedWidget* pager_pages = nullptr;

    // Status bar: panel 0 is the status line, panel 1 stays empty.
    QStatusBar* status_bar = nullptr;
    QLabel *status_panel = nullptr, *spare_panel = nullptr;
    void show_status_text(const QString& status);

    QTimer *blink_timer = nullptr, *status_clear_timer = nullptr, *progress_timer = nullptr;
    QTimer* virtual_timers_timer = nullptr;
    QLabel* about_box = nullptr;
    InputIpBox* input_ip_box = nullptr;   // the address dialog of the LAN mode

    // Keeps pages and structures in step; made with the window, lives as long as it.
    std::unique_ptr<ConfigHub> config_hub;
    std::unique_ptr<GeneralOptionsForm> general_options_form;

    // LiveInputsWindow and LiveOutputsWindow hand over their grids as they are made and destroyed.
    void attach_live_input_grid(LiveIoGrid* grid);
    void attach_live_output_grid(LiveIoGrid* grid);

    // Runs a file dialog and gives the chosen path, empty when cancelled. Tests answer here
    // without any dialog being made.
    std::function<QString(const FileDialogRequest&)> run_file_dialog;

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
    // Stops and joins every worker thread that exists, and ends a running web-update transfer;
    // safe to call more than once.
    void stop_all_workers();

    // The web update of the menu item "Sprawdź aktualizację", made at start-up.
    WebUpdateWindow* web_update_window = nullptr;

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
    void build_pages();
    void build_logic_page();
    void build_status_bar();
    void build_timers();
    void build_about_box();
    void make_config_hub();
    void install_live_views();

    QToolButton* add_tool_button(const char* name, int standard_icon);
    QAction* add_menu_item(QMenu* menu, const char* name, void (MainWindow::*handler)());
    QAction* add_language_item(const char* name, int language, void (MainWindow::*handler)());
    QWidget* add_page(const char* name, QWidget* page = nullptr);
    QWidget* add_page(QWidget* page);
    QWidget* pager_place(const char* name) const;   // a page's place, made by build_pager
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

    void choose_language(int language, QAction* item);
    bool store_language();

    // The link's state as the window's timers and the close sequence read it.
    bool comm_task_is_running() const;
    bool link_is_remote() const;
    int transfer_progress_now() const;
    void close_link_for_exit();

    std::unique_ptr<QSettings> settings_ini_;   // config.ini beside the program; freed at close
    std::unique_ptr<LinkControls> link_controls_;      // installed as the comm and remote window
    std::unique_ptr<QtStatusViews> live_views_;        // the status frame's views, while the window lives
    std::unique_ptr<IoPagesHook> io_pages_;   // installed while the window lives, unless a test's page is
    HookHandle panel_identity_view_;          // board_identity_edit and the two version labels
    std::optional<std::pair<std::uint8_t, std::uint8_t>> shown_versions_;   // software, hardware
    bool close_in_progress_ = false;   // a close request while one is handled does nothing
    bool cable_lamp_phase_ = false;
    bool remote_lamp_phase_ = false;

    // The pages, in the pager's order; each owns its controls.
    SimCardPage* sim_card_page_ = nullptr;
    ZonesPage* zones_page_ = nullptr;
    ModulesPage* modules_page_ = nullptr;
    InputsPage* inputs_page_ = nullptr;
    OutputsPage* outputs_page_ = nullptr;
    TimersPage* timers_page_ = nullptr;
    CommPage* comm_page_ = nullptr;
    OptionsPage* options_page_ = nullptr;
    AnalogInputPage* analog_input_page_ = nullptr;
    TemperaturePage* temperature_page_ = nullptr;
    ThermostatsPage* thermostats_page_ = nullptr;
    LogicPage* logic_page_ = nullptr;
    EventsPage* events_page_ = nullptr;
    OnlinePage* online_page_ = nullptr;
};

extern MainWindow* main_window_instance;
