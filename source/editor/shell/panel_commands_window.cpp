// panel_commands_window.cpp - the shell's panel commands of the toolbar and menu, and what the
// commands hand back to the window (request texts, pictures, event list), which LinkControls
// forwards to the pages that show them. Window thread only; the handlers only queue, so the window
// never waits for the panel.
#include <QLineEdit>

#include "editor/dialogs/sms_console.h"
#include "editor/pages/events_page.h"
#include "editor/pages/modules_page.h"
#include "editor/pages/online_page.h"
#include "editor/shell/link_controls.h"
#include "editor/shell/main_window.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "image/settings_file.h"
#include "panel/command_queue.h"
#include "panel/panel_status.h"
#include "platform/qt/qt_platform.h"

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

PanelRequestTexts LinkControls::request_texts() const
{
    PanelRequestTexts texts;
    // The password edit belongs to the communication page, which may not be built.
    if (const auto* password = window_.findChild<QLineEdit*>(QStringLiteral("commpassword")))
        texts.password = password->text().toStdString();
    texts.test_sms = online_.test_sms_text().toStdString();
    texts.console_text = sms_console_input().toStdString();
    return texts;
}

void LinkControls::show_events() { events_.ShowEvents(); }

void LinkControls::append_sms_reply(const std::string& line) { append_sms_console_line(qstr(line)); }

void LinkControls::show_picture_progress(bool running) { modules_.photo_sheet_widget()->show_picture_progress(running); }

std::optional<std::string> LinkControls::show_picture(std::span<const std::uint8_t> jpeg)
{
    return modules_.photo_sheet_widget()->show_picture(jpeg);
}

void LinkControls::send_hub_settings() { modules_.wireless_hub_sheet_widget()->send_hub_settings(); }
