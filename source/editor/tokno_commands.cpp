// tokno_commands.cpp - the main window's panel commands: the controls that queue them (module
// page and its sheets), their handlers, and what the commands hand back to the window (request
// texts, pictures, event list). Window thread only; the handlers
// only queue, so the window never waits for the panel.
#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "panel/comm_timings.h"
#include "panel/command_queue.h"
#include "views/circular_progress.h"
#include "editor/dialogs/sms_console.h"
#include "editor/pages/events_page.h"
#include "editor/pages/online_page.h"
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
    build_module_commands();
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

PanelRequestTexts MainWindow::request_texts() const
{
    PanelRequestTexts texts;
    // The password edit belongs to the communication page, which may not be built.
    if (const auto* password = findChild<QLineEdit*>(QStringLiteral("commpassword")))
        texts.password = password->text().toStdString();
    texts.test_sms = online_page_->test_sms_text().toStdString();
    texts.console_text = sms_console_input().toStdString();
    return texts;
}

void MainWindow::show_events() { events_page_->ShowEvents(); }

void MainWindow::append_sms_reply(const std::string& line) { append_sms_console_line(qstr(line)); }

void MainWindow::show_picture_progress(bool running) { photo_sheet_->show_picture_progress(running); }

std::optional<std::string> MainWindow::show_picture(std::span<const std::uint8_t> jpeg) { return photo_sheet_->show_picture(jpeg); }

