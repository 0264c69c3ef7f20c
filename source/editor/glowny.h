// glowny.h - the main window: toolbar, main menu with the language group, the pager that hosts
// the settings pages, status bar, link indicators and timers, and the program's start-up and
// close sequence. Window thread only. Pages of later parts fill the host pages' layouts.
#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "config_hooks.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

// What a file dialog asks: its object name, title, offered file name and filter.
struct FileDialogRequest {
    QString name;
    QString title;
    QString file_name;
    QString filter;
    bool save = false;   // a save dialog asks before it overwrites
    QString default_suffix;   // added to a name typed without one
};

// The dialog itself, modal over `parent`.
QString run_qt_file_dialog(QWidget* parent, const FileDialogRequest& request);

class Tokno : public QMainWindow {
    Q_OBJECT
public:
    explicit Tokno(QWidget* parent = nullptr);
    ~Tokno() override;

    // Toolbar.
    QToolBar* pasek = nullptr;
    QToolButton* file_read = nullptr;
    QToolButton* file_write = nullptr;
    QToolButton* open_comm = nullptr;
    QToolButton* remoteconnect = nullptr;
    QToolButton* module_read = nullptr;
    QToolButton* module_write = nullptr;
    QToolButton* exit = nullptr;
    QToolButton* help = nullptr;

    // Main menu.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Plik1 = nullptr;
    QAction* Nowy1 = nullptr;
    QAction* Wczytaj1 = nullptr;
    QAction* Za1 = nullptr;
    QAction* Zapiszjako1 = nullptr;
    QAction* Wyjcie1 = nullptr;
    QMenu* Centrala1 = nullptr;
    QAction* OtwarcieportuCOM1 = nullptr;
    QAction* Odczytmenu = nullptr;
    QAction* Zapismenu = nullptr;
    QAction* PokaUkryjoknokomunikatw1 = nullptr;
    QAction* flasher = nullptr;
    QAction* smssender = nullptr;
    QMenu* Jzyk1 = nullptr;
    QActionGroup* language_group = nullptr;   // exclusive; each item's data() is its language number
    QAction* Polish = nullptr;
    QAction* Italian = nullptr;
    QAction* English = nullptr;
    QAction* Deutsch = nullptr;
    QAction* szwed = nullptr;
    QAction* czech = nullptr;
    QAction* Slovak = nullptr;
    QMenu* Pomoc1 = nullptr;
    QAction* Sprawdaktualizacj1 = nullptr;
    QAction* Pomoc2 = nullptr;
    QAction* Info2 = nullptr;
    QAction* Oprogramie1 = nullptr;

    // Top panel: port, board identity and versions, progress, link indicators.
    QComboBox* Porty = nullptr;
    QLineEdit* boardID = nullptr;
    QLabel* sv_text = nullptr;
    QLabel* hv_text = nullptr;
    QProgressBar* advprogress = nullptr;
    QLabel* kulka = nullptr;
    QLabel* blue_ball = nullptr;
    QLabel* antena1 = nullptr;
    QLabel* antena2 = nullptr;

    // Pager: a 180-pixel list whose items show the host pages.
    QWidget* zakladkivisum = nullptr;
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

    // Network monitor on the online page.
    QPlainTextEdit* net_monitor = nullptr;
    QPushButton* AdvGlassButton5 = nullptr;
    QPushButton* AdvGlassButton6 = nullptr;
    QPushButton* smsemulation = nullptr;

    // Status bar: panel 0 is the status line, panel 1 stays empty.
    QStatusBar* bar = nullptr;
    QLabel* status_panel = nullptr;
    QLabel* spare_panel = nullptr;

    QTimer* ball_timer = nullptr;
    QTimer* messagecleartimer = nullptr;
    QTimer* progress_timer = nullptr;
    QTimer* virt_timers = nullptr;

    QLabel* about = nullptr;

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
    void exitClick();
    void helpClick();
    void Nowy1Click();
    void Wczytaj1Click();
    void Za1Click();
    void Zapiszjako1Click();
    void Wyjcie1Click();
    void OtwarcieportuCOM1Click();
    void PokaUkryjoknokomunikatw1Click();
    void flasherClick();
    void smssenderClick();
    void smsemulationClick();
    void PolishClick();
    void ItalianClick();
    void EnglishClick();
    void DeutschClick();
    void szwedClick();
    void czechClick();
    void SlovakClick();
    void Sprawdaktualizacj1Click();
    void Info2Click();
    void Oprogramie1Click();
    void aboutClick();
    void AdvGlassButton5Click();
    void AdvGlassButton6Click();
    void ball_timerTimer();
    void messagecleartimerTimer();
    void progress_timerTimer();
    void virt_timersTimer();

    // Opens the cable link, or closes it (and its port when close_port) when it is open.
    void opencomm(bool close_port);

    // Stops and joins every worker thread that exists; safe to call more than once.
    void stop_all_workers();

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
    void build_status_bar();
    void build_timers();
    void build_about_box();
    QToolButton* add_tool_button(const char* name, int standard_icon);
    QAction* add_menu_item(QMenu* menu, const char* name, void (Tokno::*handler)());
    QAction* add_language_item(const char* name, int language, void (Tokno::*handler)());
    QWidget* add_page(const char* name);
    void bind_board_identity_view();
    void apply_texts();

    // Start-up steps.
    void open_settings_ini();
    void load_texts();
    void read_sms_centre_table();
    void tick_active_language();

    void choose_language(int language, QAction* item);
    bool store_language();
    bool write_net_monitor_log(const QString& path);

    // Stand-ins for the link's state until the communication task exists.
    bool comm_task_is_running() const;
    bool link_is_remote() const;
    int transfer_progress_now() const;
    void close_link_for_exit();

    HookHandle panel_identity_view_;   // boardID, sv_text and hv_text
    bool close_in_progress_ = false;   // a close request while one is handled does nothing
    bool ball_phase_ = false;
    bool antena_phase_ = false;
};

extern Tokno* okno;
