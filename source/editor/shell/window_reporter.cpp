// window_reporter.cpp - reporting on the program's windows. Window thread only.
// Before the message window exists, messages are dropped and it stays unplaced; the status
// line is repeated in the message window only while that window is visible.
#include "editor/shell/window_reporter.h"

#include <QApplication>

#include "editor/dialogs/message_window.h"
#include "editor/shell/main_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"

namespace {

// Status and log lines go into the message window only while it is visible.
void repeat_in_visible_message_window(const std::string& line)
{
    if (MessageBoxCustom && MessageBoxCustom->isVisible())
        MessageBoxCustom->show_line(qstr(text("IDS_381")), qstr(line), false);
}

} // namespace

void WindowReporter::show_message(const std::string& caption, const std::string& line, bool clear)
{
    if (MessageBoxCustom) MessageBoxCustom->show_line(qstr(caption), qstr(line), clear);
}

void WindowReporter::set_status(const std::string& status)
{
    if (main_window_instance) main_window_instance->show_status_text(qstr(status));
    repeat_in_visible_message_window(status);
}

void WindowReporter::clear_status()
{
    if (main_window_instance) main_window_instance->show_status_text(QString());
}

void WindowReporter::log_line(const std::string& stamped_line) { repeat_in_visible_message_window(stamped_line); }

void WindowReporter::info_beep() { qt_info_beep(); }

void WindowReporter::error_beep() { qt_error_beep(); }

void WindowReporter::default_beep() { qt_default_beep(); }

void WindowReporter::message_box(const std::string& box_text, const std::string& caption, BoxIcon icon)
{
    qt_message_box(main_window_instance, box_text, caption, icon);
}

bool WindowReporter::ask_yes_no(const std::string& question, const std::string& caption, BoxIcon icon,
                                bool default_yes)
{
    return qt_ask_yes_no(main_window_instance, question, caption, icon, default_yes);
}

void WindowReporter::set_busy_cursor(bool busy)
{
    if (!busy) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        return;
    }
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
