// tokno_commands.cpp - the main window's panel commands: the controls that queue them (online
// page, module page and its sheets, event page), their handlers, and what the commands hand
// back to the window (request texts, pictures, event list). Window thread only; the handlers
// only queue, so the window never waits for the panel.
#include <QBuffer>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "panel/comm_timings.h"
#include "panel/command_queue.h"
#include "views/circular_progress.h"
#include "editor/dialogs/sms_console.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "editor/sheets/photo_sheet.h"
#include "link/link_kind.h"
#include "panel/panel_status.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "image/settings_file.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

constexpr int event_columns = 5;
constexpr int event_column_widths[event_columns] = {64, 125, 215, 169, 154};

template <class Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// A host for a page or sheet whose own feature fills it later: keeps its layout if it has one.
QBoxLayout* column_of(QWidget* host)
{
    if (auto* layout = qobject_cast<QBoxLayout*>(host->layout())) return layout;
    return new QVBoxLayout(host);
}

} // namespace

void MainWindow::build_command_controls()
{
    build_online_commands();
    build_module_commands();
    build_event_commands();
}

void MainWindow::build_online_commands()
{
    auto* group = named(new QGroupBox(onlinepage), "panel_commands");
    auto* grid = new QGridLayout(group);
    auto button = [&](const char* name, void (MainWindow::*handler)(), int row, int column) {
        auto* b = named_and_captioned(new QPushButton(group), name);
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, row, column);
        return b;
    };
    settime = button("settime", &MainWindow::settimeClick, 0, 0);
    setpin = button("setpin", &MainWindow::setpinClick, 0, 1);
    AdvGlassButton4 = button("AdvGlassButton4", &MainWindow::AdvGlassButton4Click, 0, 2);
    panelresetbutton = button("panelresetbutton", &MainWindow::panelresetbuttonClick, 1, 0);
    resetmodembutton = button("resetmodembutton", &MainWindow::resetmodembuttonClick, 1, 1);
    eng_mode = named_and_captioned(new QCheckBox(group), "eng_mode");
    connect(eng_mode, &QCheckBox::clicked, this, &MainWindow::eng_modeClick);
    grid->addWidget(eng_mode, 1, 2);
    smsonline = named(new QLineEdit(group), "smsonline");
    connect(smsonline, &QLineEdit::returnPressed, this, &MainWindow::sendsmsClick);
    grid->addWidget(smsonline, 2, 0, 1, 2);
    sendsms = button("sendsms", &MainWindow::sendsmsClick, 2, 2);
    serwis = named_and_captioned(new QCheckBox(group), "serwis");
    connect(serwis, &QCheckBox::clicked, this, &MainWindow::serwisStateChanged);
    grid->addWidget(serwis, 3, 0);
    column_of(onlinepage)->insertWidget(0, group);
}


void MainWindow::build_module_commands()
{
    bar_moduly = named(new QToolBar(modulypage), "bar_moduly");
    readmodules = named_and_captioned(new QToolButton(bar_moduly), "readmodules");
    set_tip_key(readmodules, QStringLiteral("Tokno.readmodules"));
    connect(readmodules, &QToolButton::clicked, this, &MainWindow::readmodulesClick);
    bar_moduly->addWidget(readmodules);
    identyfikuj = named_and_captioned(new QToolButton(bar_moduly), "identyfikuj");
    set_tip_key(identyfikuj, QStringLiteral("Tokno.identyfikuj"));
    connect(identyfikuj, &QToolButton::clicked, this, &MainWindow::identyfikujClick);
    bar_moduly->addWidget(identyfikuj);
    column_of(modulypage)->insertWidget(0, bar_moduly);
}

void MainWindow::build_event_commands()
{
    QBoxLayout* column = column_of(eventspage);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, void (MainWindow::*handler)()) {
        auto* b = named_and_captioned(new QPushButton(eventspage), name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    ReadEvents = button("ReadEvents", &MainWindow::ReadEventsClick);
    readlast100 = button("readlast100", &MainWindow::readlast100Click);
    clearallevents = button("clearallevents", &MainWindow::clearalleventsClick);
    savetofile = button("savetofile", &MainWindow::savetofileClick);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The header is the grid's fixed row; one empty row stands below it.
    lista_zdarzen = named(new QTableWidget(1, event_columns, eventspage), "lista_zdarzen");
    lista_zdarzen->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_zdarzen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_zdarzen->setAlternatingRowColors(true);
    lista_zdarzen->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lista_zdarzen->verticalHeader()->setVisible(false);
    for (int c = 0; c < event_columns; ++c) lista_zdarzen->setColumnWidth(c, event_column_widths[c]);
    set_header_keys(lista_zdarzen, numbered_keys(QStringLiteral("Tokno.lista_zdarzen."), 0, event_columns));
    column->addWidget(lista_zdarzen, 1);
}

void MainWindow::empty_event_grid()
{
    lista_zdarzen->setRowCount(1);
    for (int c = 0; c < event_columns; ++c) lista_zdarzen->setItem(0, c, nullptr);
}

void MainWindow::module_readClick()
{
    ask_file_name = true;   // the next save asks for a file name
    clear_commands();
    queue_command(cmd_read_config, 0);
}

void MainWindow::module_writeClick()
{
    clear_commands();
    queue_command(cmd_write_config, 0);
}

void MainWindow::identyfikujClick()
{
    clear_commands();
    queue_command(cmd_detect_modules, 0);
}

void MainWindow::readmodulesClick()
{
    show_task_status(text("IDS_770"), comm_timings().status_clear);   // cleared like the task's own texts
    clear_commands();
    queue_command(cmd_read_devices, 0);
    io_node_view_loaded = false;   // the next status frame sets the I/O-node check boxes again
}

void MainWindow::settimeClick() { queue_command(cmd_set_clock, 0); }

void MainWindow::setpinClick()
{
    if (bridge_or_server_link()) {
        error_beep();
        return;
    }
    queue_command(cmd_enter_pin, 0);
}

void MainWindow::sendsmsClick()
{
    if (bridge_or_server_link()) {
        error_beep();
        return;
    }
    show_task_status(text("IDS_675"), comm_timings().status_clear);   // cleared like the task's own texts
    queue_command(cmd_test_sms, 0);
}

void MainWindow::eng_modeClick() { queue_command(eng_mode->isChecked() ? cmd_diagnostic_on : cmd_diagnostic_off, 0); }

void MainWindow::AdvGlassButton4Click()
{
    if (!ask_yes_no(text("IDS_425"), text("IDS_207"))) return;
    clear_commands();
    queue_command(cmd_clear_codes, 0);
}

void MainWindow::panelresetbuttonClick()
{
    if (!ask_yes_no(text("IDS_708"), text("IDS_207"))) return;
    clear_commands();
    queue_command(cmd_restart_panel, 0);
}

void MainWindow::resetmodembuttonClick()
{
    clear_commands();
    queue_command(cmd_restart_modem, 0);
}

void MainWindow::serwisStateChanged()
{
    service_poll_count = 0;
    queue_command(cmd_service_mode, serwis->isChecked() ? 1 : 0);
}

void MainWindow::ReadEventsClick()
{
    clear_commands();
    queue_command(cmd_read_events, 1);
    empty_event_grid();
}

void MainWindow::readlast100Click()
{
    clear_commands();
    queue_command(cmd_read_events, 0);
    empty_event_grid();
}

void MainWindow::clearalleventsClick()
{
    clear_commands();
    queue_command(cmd_clear_events, 0);
    empty_event_grid();
}

PanelRequestTexts MainWindow::request_texts() const
{
    PanelRequestTexts texts;
    // The password edit belongs to the communication page, which may not be built.
    if (const auto* password = findChild<QLineEdit*>(QStringLiteral("commpassword")))
        texts.password = password->text().toStdString();
    texts.test_sms = smsonline->text().toStdString();
    texts.console_text = sms_console_input().toStdString();
    return texts;
}

void MainWindow::show_events() { ShowEvents(); }

void MainWindow::append_sms_reply(const std::string& line) { append_sms_console_line(qstr(line)); }

void MainWindow::show_picture_progress(bool running) { photo_sheet_->show_picture_progress(running); }

std::optional<std::string> MainWindow::show_picture(std::span<const std::uint8_t> jpeg) { return photo_sheet_->show_picture(jpeg); }
