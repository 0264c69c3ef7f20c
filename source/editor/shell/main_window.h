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
#include "settings/io_nodes.h"
#include "settings/mms_centres.h"
#include "settings/wireless_hub_view.h"

class AnalogGauge;
class DualList;
class KeypadPageHook;
class CircularProgress;
class ConfigHub;
class InputIpBox;
class LiveIoGrid;
class LogicPage;
class IoPageHook;
class NetModulePageHook;
class NotificationGrids;
class QtStatusViews;
class TCPBridgeServer;
struct ServerConnection;
class QPixmap;
class RoundShape;
class SignalGraph;
class QAction;
class QActionGroup;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QToolBox;
struct CommSettings;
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
class QTime;
class QTimeEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class PickDialog;
class WindowEditorRoutines;
class QTimer;
class QToolBar;
class QToolButton;
class QProgressDialog;
class QSslCertificate;
class WebUpdate;
struct UpdateCheck;
struct UpdateRun;
struct UpdateRecovery;

class MainWindow : public QMainWindow, public CommWindow, public WirelessHubView, public RemoteWindow, public IoNodeSheet {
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
    QWidget* wejsciapage = nullptr;
    QWidget* wyjsciapage = nullptr;
    QWidget* timerypage = nullptr;
    QWidget* commpage = nullptr;
    QWidget* optionspage = nullptr;
    QWidget* analogpage = nullptr;
    QWidget* temppage = nullptr;
    QWidget* termostatypage = nullptr;
    QWidget* lppage = nullptr;
    QWidget* eventspage = nullptr;
    QWidget* onlinepage = nullptr;

    // Page "LogicProcessor": the logic wizard and the script text, on lppage.
    LogicPage* logic_page = nullptr;

    // Page "Ustawienia karty SIM": SIM PIN, e-mail server, APN and GPRS monitoring.
    QLineEdit* pinedit = nullptr;
    SettingsGrid* smtpgrid = nullptr;
    QCheckBox* email_active = nullptr;
    SettingsGrid* apngrid = nullptr;
    SettingsGrid* gprssettings = nullptr;
    QComboBox* protocol = nullptr;
    QComboBox* gprsmode = nullptr;
    QCheckBox* simreveal = nullptr;   // shows the page's secrets in the clear while ticked

    // Page "Strefy,numery telefonów, e-mail".
    QPlainTextEdit* infomemo = nullptr;

    // Page "Komunikacja,testy,liczniki": group "Opcje komunikacji" and the event bar.
    QGroupBox* commgroup = nullptr;
    QListWidget* commoptions = nullptr;
    QLineEdit* commpassword = nullptr;
    QLineEdit* servicepassword = nullptr;
    QLineEdit* tcpippassword = nullptr;
    QCheckBox* commreveal = nullptr;   // shows the three secrets in the clear while ticked
    QToolBox* lowaku = nullptr;
    QCheckBox* envalarm_add_s = nullptr;
    QCheckBox* envalarm_onlyone_s = nullptr;
    std::array<QCheckBox*, 4> event_alarmsend_s{};   // event_alarmsend_s1..s4
    QCheckBox* envarm_add_s = nullptr;
    QCheckBox* envarm_add_id = nullptr;
    std::array<QCheckBox*, 4> event_send_s{};        // event_send_s1..s4
    QCheckBox* env_inptfail_add_s = nullptr;
    QCheckBox* env_tamper_add_id = nullptr;
    QCheckBox* env_tamper_add_sid = nullptr;
    QSpinBox* noac_delay = nullptr;
    QCheckBox* env_akutest = nullptr;

    // Keeps pages and structures in step; made with the window, lives as long as it.
    std::unique_ptr<ConfigHub> config_hub;

    // Network monitor on the online page.
    QPlainTextEdit* net_monitor = nullptr;
    QPushButton* AdvGlassButton5 = nullptr;
    QPushButton* AdvGlassButton6 = nullptr;
    QPushButton* smsemulation = nullptr;

    // Panel commands on the online page.
    QPushButton* settime = nullptr;
    QPushButton* setpin = nullptr;
    QPushButton* sendsms = nullptr;
    QLineEdit* smsonline = nullptr;
    QCheckBox* eng_mode = nullptr;
    QPushButton* AdvGlassButton4 = nullptr;
    QPushButton* panelresetbutton = nullptr;
    QPushButton* resetmodembutton = nullptr;
    QCheckBox* serwis = nullptr;   // the service slider, Off at start

    // Live state on the online page: the panel's status rows, signal bar, analog gauge, zones
    // and the three trouble lists.
    QTableWidget* online_status = nullptr;
    QProgressBar* netlevel = nullptr;
    AnalogGauge* analoggauge = nullptr;
    QTableWidget* strefa_online = nullptr;
    QListWidget* awariapcb = nullptr;
    QListWidget* awariemodem = nullptr;
    QListWidget* awarieexp = nullptr;
    // Status grids of the modules, each on its module's sheet of modulytab.
    QTableWidget* lcdonline = nullptr;
    QTableWidget* tovra = nullptr;
    QTableWidget* peloqstat = nullptr;
    QTableWidget* mms_status = nullptr;
    QTableWidget* kv4stat = nullptr;
    std::array<RoundShape*, 4> guzik{};   // guzika..guzikd
    QTableWidget* expi1online = nullptr;
    QTableWidget* expi2online = nullptr;
    QTableWidget* expo1online = nullptr;
    QTableWidget* expo2online = nullptr;
    // The views of the status frame on these controls; installed while the window lives.
    std::unique_ptr<QtStatusViews> live_views;
    // LiveInputsWindow and LiveOutputsWindow hand over their grids as they are made and destroyed.
    void attach_live_input_grid(LiveIoGrid* grid);
    void attach_live_output_grid(LiveIoGrid* grid);
    // The module page: its toolbar, the module tree, the header and the sheets of modulytab.
    QToolBar* bar_moduly = nullptr;
    QToolButton* identyfikuj = nullptr;
    QToolButton* readmodules = nullptr;
    QToolButton* dodajmodul = nullptr;
    QToolButton* usunmodul = nullptr;
    QTreeWidget* listamoduly = nullptr;
    QMenu* menudevices = nullptr;
    QAction* Dodaj1 = nullptr;
    QAction* Usu1 = nullptr;
    QLabel* moduleheader = nullptr;
    QStackedWidget* modulytab = nullptr;
    QWidget* emptypage = nullptr;
    static constexpr int keypad_sheet = 0;     // sheets of modulytab
    static constexpr int photo_sheet = 3;
    static constexpr int radio_receiver_sheet = 4;
    static constexpr int intercom_sheet = 5;
    static constexpr int power_supply_sheet = 6;
    static constexpr int plc_hub_sheet = 7;
    static constexpr int net_module_sheet = 12;
    static constexpr int idle_sheet = 13;
    PickDialog* dialog = nullptr;          // "Dodaj moduł"
    PickDialog* readedmodules = nullptr;   // the modules the panel detected
    // Runs a pick dialog and tells whether it was accepted. Tests answer here by script.
    std::function<bool(PickDialog&)> run_pick_dialog;
    // The buttons that open the allocation windows, on the input and output pages.
    QPushButton* inputsseq = nullptr;
    QPushButton* AdvGlassButton17 = nullptr;
    QPushButton* Button1 = nullptr;   // photo module sheet: pictures 1 to 4
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* mmspic = nullptr;
    CircularProgress* jpegprogress = nullptr;
    QPushButton* rygielopen = nullptr;   // intercom sheet
    // The event page.
    QPushButton* ReadEvents = nullptr;
    QPushButton* readlast100 = nullptr;
    QPushButton* clearallevents = nullptr;
    QPushButton* savetofile = nullptr;
    QTableWidget* lista_zdarzen = nullptr;

    // Page "Wejścia": the input tree, the grid of the input shown and its two notification blocks.
    QTreeWidget* listawejsc = nullptr;
    QLabel* input_id = nullptr;
    SettingsGrid* wejscianew = nullptr;
    NotificationGrids* inputs_viol = nullptr;
    NotificationGrids* inputs_rest = nullptr;
    SettingsGrid* inputs_sendgrid_viol = nullptr;
    SettingsGrid* inputs_sendtext_viol = nullptr;
    SettingsGrid* inputs_sendseq_viol = nullptr;
    SettingsGrid* inputs_sendgrid_rest = nullptr;
    SettingsGrid* inputs_sendtext_rest = nullptr;
    SettingsGrid* inputs_sendseq_rest = nullptr;
    QPushButton* nextinputbutton = nullptr;
    QPushButton* previnputbutton = nullptr;
    QPushButton* copyinputbutton = nullptr;
    QPushButton* pasteinputbutton = nullptr;
    QPushButton* AdvGlassButton14 = nullptr;
    // Page "Wyjścia".
    QTreeWidget* listawyjsc = nullptr;
    QLabel* panelwyjscia = nullptr;
    SettingsGrid* newwyjscia = nullptr;
    QListWidget* newoutcheck = nullptr;
    SettingsGrid* telclip = nullptr;
    NotificationGrids* outputs_on = nullptr;
    NotificationGrids* outputs_off = nullptr;
    SettingsGrid* outputs_sendgrid_on = nullptr;
    SettingsGrid* outputs_sendtext_on = nullptr;
    SettingsGrid* outputs_sendseq_on = nullptr;
    SettingsGrid* outputs_sendgrid_off = nullptr;
    SettingsGrid* outputs_sendtext_off = nullptr;
    SettingsGrid* outputs_sendseq_off = nullptr;
    QPushButton* outsdown = nullptr;
    QPushButton* outsup = nullptr;
    QPushButton* showouts = nullptr;
    // Their routines.
    void input_record_to_grid(int n);
    void input_record_from_grid(int n);
    void output_record_to_grid(int n);
    void output_record_from_grid(int n);
    void select_input(int n);
    void select_output(int n);
    void save_input(int n);
    void save_output(int n);
    void copy_input();
    void paste_input();
    void add_input_node(int n, bool first);
    void add_output_node(int n);
    static void rename_io_node(QTreeWidget* tree, int index, const QString& text);
    // The tree part of rebuild_input_list / rebuild_output_list (the I/O-page hook).
    void rebuild_input_tree(int count, bool store_first);
    void rebuild_output_tree(int count, bool store_first);
    // Their handlers.
    void listawejscChange(QTreeWidgetItem* current);
    void listawyjscChange(QTreeWidgetItem* current);
    void nextinputbuttonClick();
    void previnputbuttonClick();
    void outsdownClick();
    void outsupClick();
    void wejscianewKeyUp(const QString& name);
    void newwyjsciaKeyUp(const QString& name);
    CellEditor wejscianewGetEditorType(int column, int row);
    CellEditor newwyjsciaGetEditorType(int column, int row);
    bool wejscianewCanEditCell(int column, int row);
    bool wejscianewCanClickCell(int column, int row);
    bool newwyjsciaCanEditCell(int column, int row);
    bool newwyjsciaCanClickCell(int column, int row);
    std::optional<CellColours> wejscianewGetCellColor(int column, int row);
    std::optional<CellColours> newwyjsciaGetCellColor(int column, int row);
    void wejscianewComboChange(int row, int index);
    void inputs_sendtext_violCheckBoxClick(int column, int row, bool checked);
    void outputs_sendtext_onCheckBoxClick(int column, int row, bool checked);
    void output_sendtext_offCheckBoxClick(SettingsGrid* grid, int column, int row, bool checked);
    CellEditor inputs_sendseq_violGetEditorType(int column, int row);
    CellEditor inputs_sendseq_restGetEditorType(int column, int row);
    CellEditor outputs_sendseq_onGetEditorType(int column, int row);
    CellEditor outputs_sendseq_offGetEditorType(int column, int row);
    void copyinputbuttonClick();
    void pasteinputbuttonClick();
    void AdvGlassButton14Click();
    void showoutsClick();

    // Page "Timery": tabs "Timer1".."Timer4", each a mode group and a grid of switch points.
    QTabWidget* timerspage = nullptr;
    std::array<QGroupBox*, 4> timermode{};            // timermode1..timermode4
    std::array<QButtonGroup*, 4> timermode_buttons{};  // their items, the item index as the id
    std::array<SettingsGrid*, 4> timergrid{};         // timergrid1..timergrid4
    void schedule_timers_set_defaults();
    void schedule_timers_to_form();
    void schedule_timer_to_grid(int n, SettingsGrid* grid, QButtonGroup* mode);
    void collect_schedule_timers();
    bool schedule_timer_from_grid(int n, SettingsGrid* grid, QButtonGroup* mode);
    void set_timer_mode(int n);
    void timerspageChange(int index);
    void timermode1Click(int item);
    bool timergrid1CanEditCell(int column, int row);
    bool timergrid1IsFixedCell(int column, int row);
    CellEditor timergrid1GetEditorType(int column, int row);
    void timergrid1ButtonClick(SettingsGrid* grid, int column, int row);
    void timergrid1TimeSpinClick(const QTime& time);

    // Status bar: panel 0 is the status line, panel 1 stays empty.
    QStatusBar* status_bar = nullptr;
    QLabel* status_panel = nullptr;
    QLabel* spare_panel = nullptr;

    QTimer* blink_timer = nullptr;
    QTimer* status_clear_timer = nullptr;
    QTimer* progress_timer = nullptr;
    QTimer* virtual_timers_timer = nullptr;

    QLabel* about_box = nullptr;

    // Basic settings. Page "Ustawienia karty SIM".
    QLineEdit* nrmodemu = nullptr;
    QLineEdit* smscenter = nullptr;
    QComboBox* centrum_combo = nullptr;
    QCheckBox* no_sim_card = nullptr;
    QCheckBox* sms_active = nullptr;
    QCheckBox* call_active = nullptr;
    QCheckBox* nomonitlownet = nullptr;
    QCheckBox* nojamming = nullptr;
    QGroupBox* mmsgroup = nullptr;
    QCheckBox* mms_active = nullptr;
    QCheckBox* smswhenfailmms = nullptr;
    QComboBox* mms_center_combo = nullptr;
    // Page "Strefy,numery telefonów, e-mail".
    SettingsGrid* strefygrid = nullptr;
    SettingsGrid* telefony = nullptr;
    // Page "Opcje systemowe": the test transmission and status message.
    QGroupBox* testgroup = nullptr;
    QGroupBox* radiotest = nullptr;
    QButtonGroup* radiotest_buttons = nullptr;
    QGroupBox* testinterval = nullptr;
    QButtonGroup* testinterval_buttons = nullptr;
    QSpinBox* testhour = nullptr;
    QSpinBox* testminute = nullptr;
    QTimeEdit* testtime = nullptr;
    SettingsGrid* testmask = nullptr;
    QLineEdit* testsms = nullptr;
    QListWidget* testvideo = nullptr;
    QSpinBox* inp_start = nullptr;
    QSpinBox* inp_end = nullptr;
    QSpinBox* out_start = nullptr;
    QSpinBox* out_end = nullptr;
    SettingsGrid* czasygrid = nullptr;
    // Page "Opcje systemowe": general options.
    QSpinBox* gmtvalue = nullptr;
    QSpinBox* clockcorrect = nullptr;
    QSpinBox* counter = nullptr;
    QSpinBox* deleteafter = nullptr;
    QListWidget* options_new = nullptr;
    QGroupBox* pircommlost = nullptr;
    QButtonGroup* pircommlost_buttons = nullptr;
    QGroupBox* callanswerradio = nullptr;
    QButtonGroup* callanswerradio_buttons = nullptr;
    QSpinBox* callanswertime = nullptr;
    // Page "Komunikacja,testy,liczniki".
    SettingsGrid* licznikigrid = nullptr;
    // Photo and intercom panels, on their sheets of modulytab.
    QWidget* photopanel = nullptr;
    QSpinBox* pic_q = nullptr;
    QSpinBox* det_level = nullptr;
    QGroupBox* sdgroup = nullptr;
    QGroupBox* peloqwrite_channels = nullptr;
    QButtonGroup* peloqwrite_channels_buttons = nullptr;
    QWidget* intercompanel = nullptr;
    QGroupBox* enableradio = nullptr;
    QButtonGroup* enableradio_buttons = nullptr;
    QSpinBox* audiodelay = nullptr;
    QLineEdit* kemdtmf = nullptr;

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
    void smsemulationClick();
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
    void AdvGlassButton5Click();
    void AdvGlassButton6Click();
    void blink_timer_tick();
    void status_clear_tick();
    void progress_tick();
    void virtual_timers_tick();

    // Binders and grid queries of the communication, e-mail server and GPRS sections.
    void comm_settings_to_form(const CommSettings& comm);
    void comm_settings_from_form(CommSettings& comm);
    void smtp_settings_to_form(const SmtpSettings& smtp);
    void smtp_settings_from_form(SmtpSettings& smtp);
    void gprs_settings_to_form(const GprsSettings& gprs);
    void gprs_settings_from_form(GprsSettings& gprs);
    CellEditor smtpgridGetEditorType(int column, int row);
    CellEditor apngridGetEditorType(int column, int row);
    CellEditor gprssettingsGetEditorType(int column, int row);
    QString gprssettingsGetEditMask(int column, int row);
    bool gprssettingsIsPasswordCell(int column, int row);

    // Opens the cable link, or closes it (and its port when close_port) when it is open.
    void opencomm(bool close_port);
    // Starts the communication task on an established TCP link, and ends it.
    void RunCommTask();
    void StopCommTask();
    void refresh_port_names();

    // Panel commands: each queues its command.
    void identyfikujClick();
    void readmodulesClick();
    void settimeClick();
    void setpinClick();
    void sendsmsClick();
    void eng_modeClick();
    void AdvGlassButton4Click();
    void panelresetbuttonClick();
    void resetmodembuttonClick();
    void serwisStateChanged();
    void rygielopenClick();
    void ReadEventsClick();
    void readlast100Click();
    void clearalleventsClick();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // The event log that the panel sent, into lista_zdarzen.
    void ShowEvents();
    // lista_zdarzen, header first, into a CSV file the user chooses.
    void savetofileClick();

    // The module page's routines and handlers.
    void load_module_names();
    void AddModule();
    void DeleteModule();
    void refresh_module_pages();
    void show_module_page(const std::string& caption);
    void rebuild_module_tree();
    void pick_detected_modules();
    void Dodaj1Click();
    void dodajmodulClick();
    void Usu1Click();
    void usunmodulClick();
    void listamodulyChange(QTreeWidgetItem* current);
    void dialogClickItem(const QString& item);
    void inputsseqClick();
    void AdvGlassButton17Click();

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

    // Remote connection (toolbar): the mode choice beside remoteconnect; on page
    // "Komunikacja,testy,liczniki" the TCP/IP key's "Generuj" and the listen port; the address
    // dialog of the LAN mode.
    QComboBox* connection_mode = nullptr;
    QPushButton* generate = nullptr;
    QSpinBox* tcp_port = nullptr;
    InputIpBox* input_ip_box = nullptr;
    void generateClick();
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
    void test_settings_to_form(const TestSettings& test);
    void test_settings_from_form(TestSettings& test);
    void time_settings_to_form(const TimeSettings& time);
    void time_settings_from_form(TimeSettings& time);
    void zone_to_form(int index, const ZoneRecord& zone);
    void zone_from_form(int index, ZoneRecord& zone);
    void counter_settings_to_form(const CounterSettings& counter);
    void counter_settings_from_form(CounterSettings& counter);
    void general_options_to_form(const GeneralOptions& options);
    void general_options_from_form(GeneralOptions& options);
    void MMSToGrid();
    void GridToMMS();
    void phone_book_to_form(int count);
    void phone_book_from_form(int count);
    void intercom_settings_set_defaults();
    void intercom_settings_to_form();
    void intercom_settings_from_form();
    void load_mms_centres();
    // Puts the binders above into the configuration hub's slots.
    void register_basic_sections(ConfigHub& hub);
    void build_logic_page();
    void register_logic_page(ConfigHub& hub);
    // Page "LogicProcessor", tab "Symulator": its grids at start-up.
    void init_simulator_grids();

    // Handlers of the basic settings pages.
    void radiotestClick();
    void testintervalClick();
    CellEditor telefonyGetEditorType(int column, int row);
    CellEditor strefygridGetEditorType(int column, int row);
    CellEditor licznikigridGetEditorType(int column, int row);
    CellEditor czasygridGetEditorType(int column, int row);
    void mms_activeClick();
    void email_activeClick();
    void centrum_comboClick();

    // Notification openers: each opens the notification editor on one block.
    QLineEdit* temp_name = nullptr;     // page "Temperatura": the edited sensor's name
    int edited_temp_sensor = 0;         // 0..3, index of temp_sensors
    QPushButton* temp1_send = nullptr;
    QPushButton* AdvGlassButton11 = nullptr;
    QPushButton* grad_send = nullptr;
    QPushButton* temp_fail_send = nullptr;
    QPushButton* analogwysokibutton = nullptr;
    QPushButton* analogniskibutton = nullptr;
    QPushButton* analoggradientbutton = nullptr;
    QPushButton* kempowiadomienie = nullptr;
    void temp1_sendClick();
    void fail_send();
    void grad_sendClick();
    void temp_fail_sendClick();
    void analogwysokibuttonClick();
    void analogniskibuttonClick();
    void analoggradientbuttonClick();
    void kempowiadomienieClick();
    // The start and end buttons of the event bar's panels (entries 0..6 of event_notifications).
    QPushButton* evt_alarm_button = nullptr;
    QPushButton* evt_alarmend_button = nullptr;
    QPushButton* evt_arm_button = nullptr;
    QPushButton* evt_disarm_button = nullptr;
    QPushButton* evt_lowdcstart_button = nullptr;
    QPushButton* evt_lowdcend_button = nullptr;
    QPushButton* failstart = nullptr;
    QPushButton* failend = nullptr;
    QPushButton* evnt_tamperstart_button = nullptr;
    QPushButton* evnt_tamperend_button = nullptr;
    QPushButton* evt_dclost_button = nullptr;
    QPushButton* env_dcrestore_button = nullptr;
    QPushButton* env_akufailstart_button = nullptr;
    QPushButton* env_akufailend_button = nullptr;
    void evt_alarm_buttonClick();
    void evt_alarmend_buttonClick();
    void evt_arm_buttonClick();
    void evt_disarm_buttonClick();
    void evt_lowdcstart_buttonClick();
    void evt_lowdcend_buttonClick();
    void failstartClick();
    void failendClick();
    void evnt_tamperstart_buttonClick();
    void evnt_tamperend_buttonClick();
    void evt_dclost_buttonClick();
    void env_dcrestore_buttonClick();
    void env_akufailstart_buttonClick();
    void env_akufailend_buttonClick();

    // Page "Temperatura": the sensor shown (edited_temp_sensor) is chosen in temp_id; its name
    // is temp_name above.
    QGroupBox* temp_id = nullptr;
    QButtonGroup* temp_id_buttons = nullptr;
    QGroupBox* temp1_type = nullptr;
    QButtonGroup* temp1_type_buttons = nullptr;
    QGroupBox* temp2_type = nullptr;
    QButtonGroup* temp2_type_buttons = nullptr;
    QDoubleSpinBox* temp1_val = nullptr;
    QDoubleSpinBox* temp2_val = nullptr;
    QDoubleSpinBox* grad_val = nullptr;
    QDoubleSpinBox* hister_val = nullptr;
    QListWidget* temp_options = nullptr;
    QSpinBox* temp_interval = nullptr;
    QDoubleSpinBox* t_offset = nullptr;
    void temp_sensor_to_form(int n);
    void temp_sensor_from_form(int n);
    void temp_idClick(int item);
    // Page "Wejście analogowe".
    QLineEdit* analog_name = nullptr;
    QSpinBox* analog1_val = nullptr;
    QSpinBox* analog2_val = nullptr;
    QSpinBox* analoggrad_val = nullptr;
    QSpinBox* hist_U = nullptr;
    QSpinBox* delay_U = nullptr;
    QLineEdit* jedn_U = nullptr;
    QListWidget* opcje_U = nullptr;
    QDoubleSpinBox* y1_U = nullptr;
    QDoubleSpinBox* y2_U = nullptr;
    void analog_input_to_form();
    void analog_input_from_form();
    void jedn_UChange(const QString& unit);
    // Page "Termostaty pokojowe": thermostat edited_thermostat and its day edited_thermostat_day.
    int edited_thermostat = 0;         // 0..1, index of thermostats
    int edited_thermostat_day = 0;     // 0..6, Sunday first
    QGroupBox* termostat_id = nullptr;
    QButtonGroup* termostat_id_buttons = nullptr;
    QGroupBox* termostatgroup = nullptr;
    QLineEdit* termo_name = nullptr;
    std::array<QCheckBox*, 6> termo_a{};          // termo_a1..termo_a6
    QCheckBox* show_minmax = nullptr;
    QCheckBox* termo_arm_force_away = nullptr;
    QCheckBox* termo_disarm = nullptr;
    QCheckBox* termo_night = nullptr;
    QCheckBox* termo_lock_night = nullptr;
    QCheckBox* termo_detect_window = nullptr;
    QCheckBox* scheduler_priority = nullptr;
    QComboBox* termo_inside = nullptr;
    QComboBox* termo_outside = nullptr;
    QComboBox* termo_outid = nullptr;
    std::array<QDoubleSpinBox*, 5> termo_t{};     // termo_t1..termo_t5
    QGroupBox* termo_schedule = nullptr;          // "Harmonogram zmian temperatury"
    QComboBox* combo_day = nullptr;
    std::array<QTimeEdit*, 4> termo_times{};      // termo_wakeup_time, _away_, _return_, _night_
    std::array<QComboBox*, 4> termo_levels{};     // termo_wakeup_list, _away_, _return_, _night_
    QPushButton* thermocopybutton = nullptr;
    void thermostats_set_defaults();
    void thermostat_to_form(int n);
    void thermostat_from_form(int n);
    void thermostat_day_to_form(int day, int n);
    void thermostat_day_from_form(int day, int n);
    void termostat_idClick(int item);
    void combo_dayChange(int day);
    void thermocopybuttonClick();
    // Sheet 12 of modulytab: the internet module QX-NET, its camera paths and SMTP bytes 164, 165.
    QGroupBox* manager_config = nullptr;
    QGroupBox* radioqxmodes = nullptr;
    QButtonGroup* radioqxmodes_buttons = nullptr;
    QLineEdit* ssid_text = nullptr;
    QLineEdit* wpa_text = nullptr;
    QCheckBox* wpa_reveal = nullptr;              // shows the passphrase in the clear while ticked
    QGroupBox* radiotcppririty = nullptr;
    QButtonGroup* radiotcppririty_buttons = nullptr;
    QCheckBox* qxnet_resetcheck = nullptr;
    QCheckBox* qxnetfail_nointernet = nullptr;
    QCheckBox* qxnetfail_nowifi = nullptr;
    QCheckBox* qxnetfail_noeth = nullptr;
    QGroupBox* grabactive = nullptr;
    SettingsGrid* ipcampathgrid = nullptr;
    QGroupBox* qxnet_sendmail = nullptr;
    QGroupBox* qxnet_emailauth = nullptr;
    QButtonGroup* qxnet_emailauth_buttons = nullptr;
    void net_module_to_form();
    void net_module_from_form();
    CellEditor ipcampathgridGetEditorType(int column, int row);
    // Sheet "Moduł radiowy Wsip" of modulytab: the wireless hub's page (tokno_wireless_hub.cpp).
    static constexpr int wireless_hub_sheet = 2;
    QTabWidget* qxtabs = nullptr;                 // "Czujki", "Piloty", "Wykres poziomu sygnału"
    SettingsGrid* qxtable = nullptr;
    QGroupBox* qxeditgroup = nullptr;
    QPushButton* delsensoridbutton = nullptr;
    QSpinBox* sensorid = nullptr;
    QPushButton* deleteallsensors = nullptr;
    QGroupBox* qx_comm = nullptr;
    QButtonGroup* qx_comm_buttons = nullptr;      // the item index as the id
    std::array<QComboBox*, 5> qx_fun{};           // qx_funa..qx_fune
    std::array<QComboBox*, 5> qx_strefa{};        // qx_strefaa..qx_strefae
    std::array<QLineEdit*, 5> qx_sms_on{};        // qx_smsa1..qx_smse1
    std::array<QLineEdit*, 5> qx_sms_off{};       // qx_smsa2..qx_smse2
    std::array<QCheckBox*, 5> add_id{};           // add_id_a..add_id_e
    QCheckBox* qx_buzzer = nullptr;
    SettingsGrid* pilotygrid = nullptr;
    QSpinBox* qx_pilot_nr = nullptr;
    QPushButton* qx_del_pilot = nullptr;
    QPushButton* qx_del_all = nullptr;
    SignalGraph* rssigraph = nullptr;
    QListWidget* draw_enable = nullptr;
    QComboBox* colorbox = nullptr;
    SettingsGrid* qxstat = nullptr;
    QPushButton* sendqxconfig = nullptr;
    QPushButton* readsensorsbutton = nullptr;
    QListWidget* qx_sendmask = nullptr;
    QLineEdit* qx_lowbat = nullptr;
    QCheckBox* qx_lowbat_add_id = nullptr;
    QCheckBox* qxprogram = nullptr;               // two-state switches, off in the form
    QCheckBox* walk = nullptr;
    QComboBox* qxstrefatamper = nullptr;
    WirelessHubState wireless_hub;                // what the page keeps between reports
    void hub_set_defaults();
    void hub_config_to_form();
    void hub_config_from_form();
    void hub_sensors_to_form(bool include_empty);
    void hub_sensors_from_form();
    // Komunikacja::ShowHubStatus.
    void show_hub_status(const StatusFrame& frame) override;
    void qxprogramStateChanged(bool on);
    void walkStateChanged(bool on);
    void deleteallsensorsClick();
    void delsensoridbuttonClick();
    void qx_del_pilotClick();
    void qx_del_allClick();
    void sendqxconfigClick();
    void readsensorsbuttonClick();
    bool qxtableIsFixedCell(int column, int row);
    bool qxtableCanEditCell(int column, int row);
    CellEditor qxtableGetEditorType(int column, int row);
    std::optional<CellColours> qxtableGetCellColor(SettingsGrid* grid, int column, int row);
    std::optional<CellColours> qxstatGetCellColor(int column, int row);
    void draw_enableClick(int item);
    void colorboxChange(int index);

    // Sheet "Qmv" of modulytab: the touch keypads' page, one page for keypad current_keypad
    // (tokno_keypads.cpp).
    QTabWidget* qmvtabs = nullptr;                // "Ustawienia", "Opcje wyświetlania"
    SettingsGrid* LCDoptions = nullptr;
    SettingsGrid* lcdstrefy = nullptr;
    QComboBox* qmv_tamper_strefa = nullptr;
    QGroupBox* qmvoptions = nullptr;              // "Opcje"
    QPushButton* AdvGlassButton8 = nullptr;
    QPushButton* resetqmv = nullptr;
    QListWidget* outsster_mask = nullptr;
    QListWidget* gong_mask = nullptr;
    QListWidget* backlight_mask = nullptr;
    QListWidget* templista_mask = nullptr;
    DualList* inputs_list = nullptr;
    void GridToLCD(int k);
    void LCDToGrid(int k);
    CellEditor LCDoptionsGetEditorType(int column, int row);
    void resetqmvClick();
    void AdvGlassButton8Click();
    // Sheet 4 of modulytab: the radio receiver KV-4 (tokno_radio_receiver.cpp).
    QLabel* kv4title = nullptr;
    QTabWidget* kv4tabs = nullptr;                // "Ustawienia", "Edycja pilotów"
    std::array<RemoteButtonControls, 4> kv4_buttons{};   // funa, kv4_strefaa, smsa1, smsa2, addbuta ..
    QListWidget* kv4sendmask = nullptr;
    QCheckBox* addbutlbat = nullptr;
    QLineEdit* smslowbat = nullptr;
    QComboBox* kv4strefatamper = nullptr;
    std::array<QComboBox*, 4> kv4_outmode{};      // kv4_outmode1..kv4_outmode4, only on the page
    std::array<QSpinBox*, 4> kv4_outtime{};       // kv4_outtime1..kv4_outtime4
    QPushButton* sendoutsconfig = nullptr;
    QPushButton* addnewpilot = nullptr;
    QPushButton* deletepilotnb = nullptr;
    QSpinBox* pilotnb = nullptr;
    QPushButton* deleteallpilots = nullptr;
    void reset_radio_receiver();
    void radio_receiver_to_form();
    void radio_receiver_from_form();
    void send_radio_receiver_command(int type);
    void sendoutsconfigClick();
    void addnewpilotClick();
    void deletepilotnbClick();
    void deleteallpilotsClick();
    // Sheet 7 of modulytab: the PLC hub's I/O nodes (tokno_io_nodes.cpp).
    QLabel* zantotitle = nullptr;
    QTabWidget* zantotabs = nullptr;              // "Moduły"
    QGroupBox* ioeditgroup = nullptr;             // "Edycja modułów I/O"
    QPushButton* learn_node = nullptr;
    QPushButton* delIOmodule = nullptr;
    QSpinBox* node_ID = nullptr;
    QPushButton* del_all_nodes = nullptr;
    QPushButton* sendIO_settings = nullptr;
    SettingsGrid* plcgateway = nullptr;
    SettingsGrid* plcgrid = nullptr;
    QComboBox* plcstrefatamper = nullptr;
    void show_io_node_flags();
    // Komunikacja::ShowIoNodes.
    void show_io_nodes(const StatusFrame& frame) override;
    void delIOmoduleClick();
    void delallnodesClick();
    void learn_nodeClick();
    void sendIO_settingsClick();
    std::optional<CellColours> plcgridGetCellColor(int column, int row);
    bool plcgridCanEditCell(int column, int row);
    bool plcgridIsFixedCell(int column, int row);
    std::optional<CellColours> plcgatewayGetCellColor(int column, int row);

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
    void build_online_page();
    void build_live_status_controls();
    void build_module_status_grids();
    void build_wireless_hub_sheet();
    QWidget* build_hub_sensor_tab();
    QWidget* build_hub_remote_tab();
    QWidget* build_hub_graph_tab();
    QWidget* build_hub_status_panel();
    void register_wireless_hub(ConfigHub& hub);
    RemoteButtonControls hub_button_controls(int b) const;
    void build_keypad_sheet();
    QWidget* build_keypad_settings_tab();
    QWidget* build_keypad_display_tab();
    void register_keypad_page(ConfigHub& hub);
    void install_keypad_page();
    void build_radio_receiver_sheet();
    QWidget* build_kv4_settings_tab();
    QWidget* build_kv4_remote_tab();
    void register_radio_receiver(ConfigHub& hub);
    void build_io_node_sheet();
    void register_io_nodes(ConfigHub& hub);
    void queue_hub_command(HubCommand code, int parameter, bool clear_first);
    void empty_sensor_row(int row);
    void install_live_views();
    void build_command_controls();
    void build_online_commands();
    void build_module_sheets();
    void build_module_page();
    void build_module_tree();
    void build_tamper_zone_combos();
    void build_allocation_buttons();
    void build_input_page(QWidget* page);
    void build_output_page(QWidget* page);
    void register_io_pages(ConfigHub& hub);
    void install_io_pages();
    void show_input_heading(int n);
    void show_output_heading(int n);
    void set_info_row(bool shown, bool checked);
    void relabel_io_lists();
    void show_idle_module_sheet();
    void register_module_routines(ConfigHub& hub);
    void install_module_routines();
    void build_module_commands();
    void build_event_commands();
    void empty_event_grid();
    std::optional<EventNames> event_names_;   // fetched at the run's first display of the log
    void request_picture(int picture);
    void build_status_bar();
    void build_timers();
    void build_about_box();
    void build_sim_settings(QWidget* page);
    void build_info_memo(QWidget* page);
    void build_comm_options(QWidget* page, QBoxLayout* row);
    void build_event_bar(QWidget* page);
    void build_timer_page(QWidget* page);
    void register_schedule_timers(ConfigHub& hub);
    void relabel_timer_lists();
    void make_config_hub();

    // Values only the pages hold between a show and the next collect.
    void show_sim_pin();
    void store_sim_pin();
    void show_info_memo();
    void store_info_memo();
    void show_tamper_zones();
    void store_tamper_zones();
    void show_event_options();
    void store_event_options();
    void show_battery_and_mains();
    void store_battery_and_mains();
    QToolButton* add_tool_button(const char* name, int standard_icon);
    QAction* add_menu_item(QMenu* menu, const char* name, void (MainWindow::*handler)());
    QAction* add_language_item(const char* name, int language, void (MainWindow::*handler)());
    QWidget* add_page(const char* name);
    void bind_board_identity_view();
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
    bool write_net_monitor_log(const QString& path);

    // The link's state as the window's timers and the close sequence read it.
    bool comm_task_is_running() const;
    bool link_is_remote() const;
    int transfer_progress_now() const;
    void close_link_for_exit();

    HookHandle panel_identity_view_;   // board_identity_edit and the two version labels
    std::unique_ptr<WindowEditorRoutines> editor_routines_;   // installed while the window lives
    std::unique_ptr<IoPageHook> io_pages_;   // installed while the window lives, unless a test's page is
    bool close_in_progress_ = false;   // a close request while one is handled does nothing
    bool cable_lamp_phase_ = false;
    bool remote_lamp_phase_ = false;

    void build_basic_sim_controls(QWidget* page);
    void build_zone_and_phone_grids(QWidget* page);
    void build_test_controls(QWidget* page);
    void build_option_controls(QWidget* page);
    void build_counter_grid(QWidget* page, QBoxLayout* row);
    void build_photo_and_intercom_panels(QWidget* photo_host, QWidget* intercom_host);
    void build_notification_openers();
    void build_temp_page(QWidget* page);
    void build_analog_page(QWidget* page);
    void build_thermostat_page(QWidget* page);
    void build_net_module_sheet(QWidget* sheet);
    void register_sensor_pages(ConfigHub& hub);
    void install_net_module_page();
    void show_analog_gauge();
    void show_analog_row_caption();
    void relabel_sensor_pages();
    std::unique_ptr<NetModulePageHook> net_module_page_;   // installed while the window lives, unless a test's is
    std::unique_ptr<KeypadPageHook> keypad_page_;          // the same
    void build_event_openers();
    QPushButton* add_opener(QWidget* parent, const char* name, void (MainWindow::*handler)());
    void show_test_mode_controls();
    void fill_sms_centre_combo();

    MmsCentreTable mms_centres_;          // read once at start-up by load_mms_centres
    HookHandle sim_number_clear_view_;
};

extern MainWindow* main_window_instance;

// Once the main window shows: the box that says how the start-up dealt with an interrupted
// update (nothing when there was none).
void report_update_recovery(const UpdateRecovery& recovery);

// A module tab's tamper-zone combo box: "Strefa 1".."Strefa 4" and, when asked, "Brak alarmu";
// "Strefa 1" chosen. Its object name is the one the configuration hub looks for.
QComboBox* make_tamper_zone_combo(QWidget* parent, const QString& name, bool no_alarm_item);
