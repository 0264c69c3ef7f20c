// main_window.cpp - construction of the main window: controls, captions and the texts of the active
// language. Window thread only. Handlers live in the files of the pages and of the shell.
#include "editor/shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dialogs/input_ip_box.h"
#include "editor/parts/option_lists.h"
#include "editor/pages/inputs_page.h"
#include "editor/pages/io_pages_hook.h"
#include "editor/pages/outputs_page.h"
#include "editor/parts/page_layout.h"
#include "editor/pages/analog_input_page.h"
#include "editor/pages/events_page.h"
#include "editor/pages/online_page.h"
#include "editor/pages/temperature_page.h"
#include "editor/pages/thermostats_page.h"
#include "editor/pages/timers_page.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "editor/pages/comm_page.h"
#include "editor/pages/options_page.h"
#include "editor/pages/sim_card_page.h"
#include "editor/pages/zones_page.h"
#include "editor/shell/general_options.h"
#include "editor/shell/link_controls.h"
#include "link/comm.h"
#include "logic/interpreter_task.h"
#include "settings/config_hub.h"
#include "settings/hub_steps.h"
#include "settings/page_hooks.h"
#include "views/qt_status_views.h"
#include "platform/qt/qt_dialog_language.h"
#include "platform/qt/qt_platform.h"
#include "image/program_values.h"
#include "panel/status_view_rules.h"
#include "panel/status_views.h"
#include "platform/texts.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "views/control_texts.h"
#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

// Set by the constructor before anything else is built; the destructor clears it only if it still
// points at this window, so a later window that took it over keeps it.
MainWindow* main_window_instance = nullptr;

namespace {

constexpr QSize window_size{1024, 760};      // at most the screen's available area
constexpr QSize window_minimum{600, 300};
constexpr QSize tool_button_size{39, 38};
constexpr int pager_list_width = 180;
constexpr int indicator_size = 20;
constexpr int status_panel_minimum = 200;
constexpr int spare_panel_width = 50;

// Builds the text key from the object name, so a control named "Plik1" is looked up as
// "Tokno.Plik1"; renaming an object changes which text it gets.
QString key_of(const QObject* control) { return QStringLiteral("Tokno.") + control->objectName(); }

// A round lamp for the cable-link indicators.
QPixmap ball_picture(const QColor& colour)
{
    // A 20 by 20 transparent square; the gradient is centred up and left of the middle at (7,7) to
    // give a highlight, and the 16-pixel ellipse starts 2 pixels in, so it fits inside with its
    // 1-pixel rim.
    QPixmap picture(indicator_size, indicator_size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(7, 7, 12);
    shine.setColorAt(0, colour.lighter(170));
    shine.setColorAt(1, colour.darker(130));
    painter.setBrush(shine);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.drawEllipse(QRectF(2, 2, 16, 16));
    return picture;
}

// A mast with waves for the remote-link indicators; `waves` tells the two phases apart.
QPixmap antenna_picture(bool waves)
{
    QPixmap picture(indicator_size, indicator_size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.drawLine(10, 8, 10, 19);
    painter.drawLine(6, 19, 14, 19);
    painter.setPen(QPen(waves ? QColor(0, 120, 215) : QColor(150, 150, 150), 1.5));
    // Qt arc angles are in sixteenths of a degree, so each arc runs from 30 to 150 degrees, over
    // the mast; both rectangles are centred on (10,8), the mast's top, the inner one 10 pixels
    // wide and the outer one 16.
    painter.drawArc(QRectF(5, 3, 10, 10), 30 * 16, 120 * 16);
    painter.drawArc(QRectF(2, 0, 16, 16), 30 * 16, 120 * 16);
    return picture;
}

// Every indicator is a hidden child placed at its host's origin at full indicator size, so all of
// them stack on the same spot and only the one shown is seen.
QLabel* indicator(QWidget* host, const char* name, const QPixmap& picture)
{
    auto* label = new QLabel(host);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    label->setGeometry(0, 0, indicator_size, indicator_size);
    label->hide();
    return label;
}

} // namespace

// Order matters here: build_controls makes the events, online and modules pages that LinkControls
// takes by reference, so link_controls_ can only be made after it returns.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    main_window_instance = this;   // valid while the start-up runs
    // Made before the controls: a page registers its own slots as it is built.
    config_hub = std::make_unique<ConfigHub>(configuration_engine_steps());
    build_controls();
    link_controls_ = std::make_unique<LinkControls>(*this, *events_page_, *online_page_, *modules_page_);
    install_comm_window(link_controls_.get());
    install_remote_window(link_controls_.get());
    input_ip_box = new InputIpBox(this);
    install_address_prompt(input_ip_box);
    make_config_hub();
    FormCreate();
}

MainWindow::~MainWindow()
{
    // Worker threads are stopped and joined first, before the ticker, bridge objects and installed
    // windows they may reach are taken away.
    stop_all_workers();
    install_simulator_ticker(nullptr);
    bridge_server.reset();
    bridge_client.reset();
    // Each hook is removed only when the installed object is this window's own, so one installed
    // by someone else stays. The cast turns the LinkControls pointer into its base part, so the
    // two addresses can be compared.
    if (&remote_window() == static_cast<RemoteWindow*>(link_controls_.get())) install_remote_window(nullptr);
    if (&address_prompt() == static_cast<AddressPrompt*>(input_ip_box)) install_address_prompt(nullptr);
    if (&status_views() == live_views_.get()) install_status_views(nullptr);
    if (&comm_window() == static_cast<CommWindow*>(link_controls_.get())) install_comm_window(nullptr);
    if (main_window_instance == this) main_window_instance = nullptr;
}

// The central widget's column layout must exist before build_top_panel and build_pager, which add
// to host->layout(); build_pages must follow build_pager, because it looks up the places made
// there.
void MainWindow::build_controls()
{
    setObjectName(QStringLiteral("okno"));
    setWindowTitle(QStringLiteral("LumexaGSM Manager"));
    place_on_screen();
    // Pages are given lambdas that call this member at the moment of use, so a later replacement
    // of run_file_dialog also reaches them.
    run_file_dialog = [this](const FileDialogRequest& request) { return run_qt_file_dialog(this, request); };

    build_menu();
    build_toolbar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);
    build_top_panel(central);
    build_pager(central);
    setCentralWidget(central);
    build_pages();
    build_status_bar();
    build_timers();
    build_about_box();
}

QWidget* MainWindow::pager_place(const char* name) const
{
    // findChild searches all descendants, which is needed because each place sits inside the
    // scroll area made by add_page; a name with no place gives null.
    return pager_pages->findChild<QWidget*>(QLatin1String(name));
}

// The pages that take a place of the pager made by build_pager, and what the shell lends them.
// Each is made in its place's scroll area and then put in the place's stead.
void MainWindow::build_pages()
{
    // The page is made for the place's parent widget and then swapped into the place's stead; the
    // generic maker keeps the page's own type, so the returned pointer fits the typed member.
    const auto put_in_place = [this](const char* name, auto make_page) {
        QWidget* place = pager_place(name);
        auto* page = make_page(place->parentWidget());
        replace_pager_page(place, page);
        return page;
    };
    // link_controls_ is made only after build_controls returns, so this lambda reads the pointer
    // at each call and must not be called during construction.
    const auto show_task_status = [this](const std::string& status, std::chrono::milliseconds clear_after) {
        link_controls_->show_task_status(status, clear_after);
    };
    online_page_->run_file_dialog = [this](const FileDialogRequest& request) { return run_file_dialog(request); };
    online_page_->show_task_status = show_task_status;
    connect(online_page_, &OnlinePage::sms_console_requested, this, &MainWindow::open_sms_console);
    events_page_->run_file_dialog = [this](const FileDialogRequest& request) { return run_file_dialog(request); };
    bind_board_identity_view();
    ConfigHub& hub = *config_hub;
    // The makers capture hub by reference; they are called at once, while hub is still in scope.
    sim_card_page_ = put_in_place("telefonypage", [&](QWidget* parent) { return new SimCardPage(hub, parent); });
    zones_page_ = put_in_place("strefypage", [&](QWidget* parent) { return new ZonesPage(hub, parent); });
    connect(zones_page_, &ZonesPage::zone_name_shown, online_page_, &OnlinePage::show_zone_name);
    comm_page_ = put_in_place("commpage", [&](QWidget* parent) { return new CommPage(hub, parent); });
    options_page_ = put_in_place("optionspage", [&](QWidget* parent) { return new OptionsPage(hub, parent); });
    build_logic_page();
    // build_logic_page's collect_schedule_timers lambda reads timers_page_ at call time; it stays
    // null until this line.
    timers_page_ = put_in_place("timerypage", [&](QWidget*) { return new TimersPage(hub); });
    temperature_page_ = put_in_place("temppage", [&](QWidget*) { return new TemperaturePage(hub); });
    analog_input_page_ = put_in_place("analogpage", [&](QWidget*) { return new AnalogInputPage(hub); });
    // The online page shows the analog page's gauge and row captions through these two signals.
    connect(analog_input_page_, &AnalogInputPage::gauge_changed, online_page_, &OnlinePage::show_analog_gauge);
    connect(analog_input_page_, &AnalogInputPage::row_caption_changed, online_page_,
            &OnlinePage::show_analog_row_caption);
    online_page_->leave_dial_text_to_analog_page();
    thermostats_page_ = put_in_place("termostatypage", [&](QWidget*) { return new ThermostatsPage(hub); });
    // After the basic pages: the general options' check box shown beside the nodes it is about.
    modules_page_ = put_in_place("modulypage", [&](QWidget* parent) {
        return new ModulesPage(hub, findChild<QCheckBox*>(QStringLiteral("plc_nofailnode")), parent);
    });
    modules_page_->show_task_status = show_task_status;
    // Made last, because it needs the options and SIM card pages and both sheets of the modules
    // page.
    general_options_form = std::make_unique<GeneralOptionsForm>(*this, *options_page_, *sim_card_page_,
                                                                *modules_page_->wireless_hub_sheet_widget(),
                                                                *modules_page_->photo_sheet_widget());
}

// The item starts with no text; its key is recorded, so apply_texts fills in the caption in the
// active language.
QAction* MainWindow::add_menu_item(QMenu* menu, const char* name, void (MainWindow::*handler)())
{
    QAction* item = menu->addAction(QString());
    item->setObjectName(QString::fromLatin1(name));
    set_text_key(item, key_of(item));
    connect(item, &QAction::triggered, this, handler);
    return item;
}

// The exclusive group keeps one language checked; data() holds the language number for whoever
// reads the checked item.
QAction* MainWindow::add_language_item(const char* name, int language, void (MainWindow::*handler)())
{
    QAction* item = add_menu_item(language_menu, name, handler);
    item->setCheckable(true);
    item->setData(language);
    language_group->addAction(item);
    return item;
}

void MainWindow::build_menu()
{
    main_menu = menuBar();
    main_menu->setObjectName(QStringLiteral("MainMenu1"));

    file_menu = main_menu->addMenu(QString());
    file_menu->setObjectName(QStringLiteral("Plik1"));
    set_text_key(file_menu, key_of(file_menu));
    new_action = add_menu_item(file_menu, "Nowy1", &MainWindow::new_configuration);
    open_action = add_menu_item(file_menu, "Wczytaj1", &MainWindow::file_readClick);
    save_action = add_menu_item(file_menu, "Za1", &MainWindow::file_writeClick);
    save_as_action = add_menu_item(file_menu, "Zapiszjako1", &MainWindow::save_settings_as);
    exit_action = add_menu_item(file_menu, "Wyjcie1", &MainWindow::close_program);

    panel_menu = main_menu->addMenu(QString());
    panel_menu->setObjectName(QStringLiteral("Centrala1"));
    set_text_key(panel_menu, key_of(panel_menu));
    cable_link_action = add_menu_item(panel_menu, "OtwarcieportuCOM1", &MainWindow::open_commClick);
    // F3 opens the cable link, F4 and F5 read and write the panel; read and write start disabled,
    // as do the toolbar's module_read and module_write buttons, which run the same handlers.
    cable_link_action->setShortcut(Qt::Key_F3);
    read_panel_action = add_menu_item(panel_menu, "Odczytmenu", &MainWindow::module_readClick);
    read_panel_action->setShortcut(Qt::Key_F4);
    read_panel_action->setEnabled(false);
    write_panel_action = add_menu_item(panel_menu, "Zapismenu", &MainWindow::module_writeClick);
    write_panel_action->setShortcut(Qt::Key_F5);
    write_panel_action->setEnabled(false);
    message_window_action =
        add_menu_item(panel_menu, "PokaUkryjoknokomunikatw1", &MainWindow::toggle_message_window);
    updater_action = add_menu_item(panel_menu, "flasher", &MainWindow::start_firmware_updater);
    sms_console_action = add_menu_item(panel_menu, "smssender", &MainWindow::open_sms_console);

    language_menu = main_menu->addMenu(QString());
    language_menu->setObjectName(QStringLiteral("Jzyk1"));
    set_text_key(language_menu, key_of(language_menu));
    language_group = new QActionGroup(this);
    language_group->setObjectName(QStringLiteral("language_group"));
    language_group->setExclusive(true);
    polish_action = add_language_item("Polish", language_polish, &MainWindow::choose_polish);
    italian_action = add_language_item("Italian", language_italian, &MainWindow::choose_italian);
    english_action = add_language_item("English", language_english, &MainWindow::choose_english);
    german_action = add_language_item("Deutsch", language_german, &MainWindow::choose_german);
    swedish_action = add_language_item("szwed", language_swedish, &MainWindow::choose_swedish);
    czech_action = add_language_item("czech", language_czech, &MainWindow::choose_czech);
    slovak_action = add_language_item("Slovak", language_slovak, &MainWindow::choose_slovak);

    // F1 belongs to the help item only: on the menu title as well it would be ambiguous.
    help_menu = main_menu->addMenu(QString());
    help_menu->setObjectName(QStringLiteral("Pomoc1"));
    set_text_key(help_menu, key_of(help_menu));
    update_check_action = add_menu_item(help_menu, "Sprawdaktualizacj1", &MainWindow::check_for_update);
    help_action = add_menu_item(help_menu, "Pomoc2", &MainWindow::show_help);
    help_action->setShortcut(Qt::Key_F1);
    home_page_action = add_menu_item(help_menu, "Info2", &MainWindow::open_home_page);
    about_action = add_menu_item(help_menu, "Oprogramie1", &MainWindow::show_about_box);
}

// The button gets only a tool-tip key and no text, so the icon alone shows on it; standard_icon is
// passed as an int and cast back to QStyle::StandardPixmap.
QToolButton* MainWindow::add_tool_button(const char* name, int standard_icon)
{
    auto* button = new QToolButton(main_toolbar);
    button->setObjectName(QString::fromLatin1(name));
    set_tip_key(button, key_of(button));
    button->setFixedSize(tool_button_size);
    button->setIconSize(QSize(28, 28));
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standard_icon)));
    button->setAutoRaise(true);
    main_toolbar->addWidget(button);
    return button;
}

void MainWindow::build_toolbar()
{
    main_toolbar = addToolBar(QString());
    main_toolbar->setObjectName(QStringLiteral("pasek"));
    main_toolbar->setMovable(false);
    read_file_button = add_tool_button("file_read", QStyle::SP_DialogOpenButton);
    connect(read_file_button, &QToolButton::clicked, this, &MainWindow::file_readClick);
    write_file_button = add_tool_button("file_write", QStyle::SP_DialogSaveButton);
    connect(write_file_button, &QToolButton::clicked, this, &MainWindow::file_writeClick);
    main_toolbar->addSeparator();
    cable_link_button = add_tool_button("open_comm", QStyle::SP_ComputerIcon);
    connect(cable_link_button, &QToolButton::clicked, this, &MainWindow::open_commClick);
    remote_link_button = add_tool_button("remoteconnect", QStyle::SP_DriveNetIcon);
    connect(remote_link_button, &QToolButton::clicked, this, &MainWindow::remoteconnectClick);
    connection_mode = new QComboBox(main_toolbar);
    connection_mode->setObjectName(QStringLiteral("connection_mode"));
    // The mode texts come from numbered keys under the prefix "Tokno.connection_mode.", and the
    // first mode is selected at start.
    set_item_keys(connection_mode, numbered_keys(QStringLiteral("Tokno.connection_mode."), 0, 3));
    set_tip_key(connection_mode, key_of(connection_mode));
    connection_mode->setCurrentIndex(0);
    main_toolbar->addWidget(connection_mode);
    read_panel_button = add_tool_button("module_read", QStyle::SP_ArrowDown);
    connect(read_panel_button, &QToolButton::clicked, this, &MainWindow::module_readClick);
    read_panel_button->setEnabled(false);
    write_panel_button = add_tool_button("module_write", QStyle::SP_ArrowUp);
    connect(write_panel_button, &QToolButton::clicked, this, &MainWindow::module_writeClick);
    write_panel_button->setEnabled(false);
    main_toolbar->addSeparator();
    exit_button = add_tool_button("exit", QStyle::SP_DialogCloseButton);
    connect(exit_button, &QToolButton::clicked, this, &MainWindow::close_program);
    help_button = add_tool_button("help", QStyle::SP_MessageBoxQuestion);
    connect(help_button, &QToolButton::clicked, this, &MainWindow::show_help);
}

void MainWindow::build_top_panel(QWidget* host)
{
    auto* panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("top_panel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    port_combo = new QComboBox(panel);
    port_combo->setObjectName(QStringLiteral("Porty"));
    // The port list is editable, so a port name that was not found can still be typed in.
    port_combo->setEditable(true);
    port_combo->setMinimumWidth(120);
    refresh_ports_button = new QToolButton(panel);
    refresh_ports_button->setObjectName(QStringLiteral("refreshcommbutton"));
    set_tip_key(refresh_ports_button, key_of(refresh_ports_button));
    refresh_ports_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(refresh_ports_button, &QToolButton::clicked, this, &MainWindow::refresh_port_names);
    board_identity_edit = new QLineEdit(panel);
    board_identity_edit->setObjectName(QStringLiteral("boardID"));
    // The board identity is limited to 16 characters.
    board_identity_edit->setMaxLength(16);
    board_identity_edit->setFixedWidth(150);
    software_version_label = new QLabel(panel);
    software_version_label->setObjectName(QStringLiteral("sv_text"));
    hardware_version_label = new QLabel(panel);
    hardware_version_label->setObjectName(QStringLiteral("hv_text"));
    progress_bar = new QProgressBar(panel);
    progress_bar->setObjectName(QStringLiteral("advprogress"));
    progress_bar->setRange(0, 100);
    progress_bar->setFixedWidth(200);
    // The progress bar stays hidden until a transfer shows it; its range is 0 to 100.
    progress_bar->hide();

    // Both pairs of indicators share one place.
    auto* lamp = new QWidget(panel);
    // A fixed 20 by 20 place, the same size as each indicator, so the four stacked labels fill it
    // exactly.
    lamp->setObjectName(QStringLiteral("link_indicators"));
    lamp->setFixedSize(indicator_size, indicator_size);
    cable_lamp_green = indicator(lamp, "kulka", ball_picture(QColor(30, 170, 60)));
    cable_lamp_blue = indicator(lamp, "blue_ball", ball_picture(QColor(30, 90, 210)));
    remote_lamp_waves = indicator(lamp, "antena1", antenna_picture(true));
    remote_lamp_still = indicator(lamp, "antena2", antenna_picture(false));

    row->addWidget(port_combo);
    row->addWidget(refresh_ports_button);
    row->addWidget(board_identity_edit);
    row->addWidget(software_version_label);
    row->addWidget(hardware_version_label);
    row->addStretch(1);
    row->addWidget(progress_bar);
    row->addWidget(lamp);
    host->layout()->addWidget(panel);
}

// Each page scrolls inside the pager, so a small screen shows it whole piece by piece.
QWidget* MainWindow::add_page(const char* name, QWidget* page)
{
    // With no page given, an empty placeholder is made; build_pages later finds it by this name
    // and puts the real page in its place.
    if (!page) page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return add_page(page);
}

// A page made elsewhere, named already.
QWidget* MainWindow::add_page(QWidget* page)
{
    // The stack and the list grow together by one entry each, so list row i always shows stack
    // page i; the item stores the page name under Qt::UserRole and takes its caption from the
    // page's key.
    pager_pages->addWidget(make_scrolled_page(pager_pages, page));
    auto* item = new QListWidgetItem(pager_list);
    item->setData(Qt::UserRole, page->objectName());
    set_item_keys(pager_list, item_keys(pager_list) << key_of(page));
    return page;
}

// The order of the add_page calls below sets the order of the pager list and the stack, 14 pages
// in all.
void MainWindow::build_pager(QWidget* host)
{
    pager = new QWidget(host);
    pager->setObjectName(QStringLiteral("zakladkivisum"));
    auto* row = new QHBoxLayout(pager);
    row->setContentsMargins(0, 0, 0, 0);
    pager_list = new QListWidget(pager);
    pager_list->setObjectName(QStringLiteral("zakladkivisum_list"));
    pager_list->setFixedWidth(pager_list_width);
    pager_list->setWordWrap(true);
    pager_list->setSpacing(2);
    give_rows_room(pager_list);
    pager_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pager_pages = new QStackedWidget(pager);
    pager_pages->setObjectName(QStringLiteral("zakladkivisum_pages"));
    row->addWidget(pager_list);
    row->addWidget(pager_pages, 1);

    add_page("telefonypage");
    add_page("strefypage");
    add_page("modulypage");
    inputs_page_ = new InputsPage(*config_hub, pager_pages);
    add_page(inputs_page_);
    outputs_page_ = new OutputsPage(*config_hub, pager_pages);
    add_page(outputs_page_);
    // The inputs and outputs pages are real pages from the start, so the hook that joins them to
    // the hub is made right here.
    io_pages_ = std::make_unique<IoPagesHook>(*inputs_page_, *outputs_page_, *config_hub);
    add_page("timerypage");
    add_page("commpage");
    add_page("optionspage");
    add_page("analogpage");
    add_page("temppage");
    add_page("termostatypage");
    add_page("lppage");
    events_page_ = new EventsPage;
    add_page("eventspage", events_page_);
    online_page_ = new OnlinePage;
    add_page("onlinepage", online_page_);

    // These two links keep the list and the stack in step in both directions; there is no endless
    // loop, because neither Qt setter emits again when its value is already current.
    connect(pager_list, &QListWidget::currentRowChanged, pager_pages, &QStackedWidget::setCurrentIndex);
    connect(pager_pages, &QStackedWidget::currentChanged, pager_list, qOverload<int>(&QListWidget::setCurrentRow));
    // Row 0 shows the first page, the SIM card place, at start.
    pager_list->setCurrentRow(0);
    host->layout()->addWidget(pager);
}

void MainWindow::build_status_bar()
{
    status_bar = statusBar();
    status_bar->setObjectName(QStringLiteral("bar"));
    status_bar->setSizeGripEnabled(false);
    // Panel 0 takes the width the window has; a long status text is cut with an ellipsis and shows
    // whole as the tool tip, it never widens the window.
    status_panel = new ElidedLabel(status_bar);
    status_panel->setObjectName(QStringLiteral("bar_panel0"));
    status_panel->setMinimumWidth(status_panel_minimum);
    // The Ignored horizontal policy lets the panel shrink below the width of its text, down to its
    // 200-pixel minimum.
    status_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    status_panel->setTextFormat(Qt::PlainText);
    spare_panel = new QLabel(status_bar);
    spare_panel->setObjectName(QStringLiteral("bar_panel1"));
    spare_panel->setFixedWidth(spare_panel_width);
    spare_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    status_bar->addWidget(status_panel, 1);
    status_bar->addWidget(spare_panel);
}

void MainWindow::build_timers()
{
    // Every timer is made stopped, with its interval, and connected to its tick handler; starting
    // and stopping them happens elsewhere. For example, virtual_timers_timer runs only while the
    // simulator ticker that build_logic_page installs turns it on.
    const auto make_timer = [this](const char* name, int interval_ms, void (MainWindow::*handler)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval_ms);
        connect(timer, &QTimer::timeout, this, handler);
        return timer;
    };
    // Intervals: blink 500 ms, status clear 2000 ms, progress 50 ms, virtual timers 100 ms.
    blink_timer = make_timer("ball_timer", 500, &MainWindow::blink_timer_tick);
    status_clear_timer = make_timer("messagecleartimer", 2000, &MainWindow::status_clear_tick);
    progress_timer = make_timer("progress_timer", 50, &MainWindow::progress_tick);
    virtual_timers_timer = make_timer("virt_timers", 100, &MainWindow::virtual_timers_tick);
}

void MainWindow::build_about_box()
{
    // A frameless splash window kept on top; with WA_QuitOnClose off, closing it never counts as
    // closing the program's last window.
    about_box = new QLabel(this, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    about_box->setObjectName(QStringLiteral("about"));
    about_box->setFixedSize(400, 150);
    about_box->setAttribute(Qt::WA_QuitOnClose, false);
    about_box->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the about box hides it and is consumed; every other event goes on to the
    // base class.
    if (watched == about_box && event->type() == QEvent::MouseButtonRelease) {
        hide_about_box();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// FormClose decides whether the close is accepted or ignored.
void MainWindow::closeEvent(QCloseEvent* event) { FormClose(event); }

// Every declared text of every window in the active language, and the texts made from them.
void MainWindow::apply_texts()
{
    // Qt's dialog language is set first, then the declared texts; the derived texts and relabelled
    // lists come last, because they are built from texts already loaded. The pages named here must
    // exist, so this runs only after build_pages.
    use_qt_dialog_language(active_language());   // Qt's own dialogs and buttons, where Qt has the texts
    apply_control_texts_everywhere();
    load_comm_error_texts();
    fill_option_lists();
    timers_page_->relabel_timer_lists();
    inputs_page_->relabel_lists();
    outputs_page_->relabel_lists();
    analog_input_page_->relabel();
    about_box->setPixmap(about_picture());
    show_versions();
}

// The designed size, at most the available area of the window's screen; the same for the
// minimum, so a screen smaller than the minimum still shows the whole window (its pages scroll).
void MainWindow::place_on_screen()
{
    // The window's own screen is used, or the primary screen; with no screen at all the designed
    // sizes are used unchanged.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(window_size);
        setMinimumSize(window_minimum);
        return;
    }
    const QRect area = screen->availableGeometry();
    // The minimum is set before the geometry, so the opening geometry is not pushed up by the
    // designed minimum of 600 by 300.
    setMinimumSize(fitting_minimum(window_minimum, area));
    setGeometry(opening_geometry(window_size, area));
}

// status_panel is an ElidedLabel, so a text too long for the panel is cut with an ellipsis rather
// than widening the window.
void MainWindow::show_status_text(const QString& status) { status_panel->setText(status); }
