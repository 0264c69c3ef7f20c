// window_reporter.h - the program's Reporter: the status line of the main window, the message
// window, boxes and questions with Qt, the beeps. Window thread only (report.cpp carries
// worker calls over). Installed by the program entry; window tests may install it too.
#pragma once
#include "platform/report.h"

class WindowReporter final : public Reporter {
public:
    void show_message(const std::string& caption, const std::string& line, bool clear) override;
    void set_status(const std::string& text) override;
    void clear_status() override;
    void log_line(const std::string& stamped_line) override;
    void info_beep() override;
    void error_beep() override;
    void default_beep() override;
    void message_box(const std::string& text, const std::string& caption, BoxIcon icon) override;
    bool ask_yes_no(const std::string& text, const std::string& caption, BoxIcon icon, bool default_yes) override;
    void set_busy_cursor(bool busy) override;
};
