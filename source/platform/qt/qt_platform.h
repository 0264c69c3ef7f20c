// qt_platform.h - Qt implementations of the platform interfaces: the window-thread dispatcher,
// message boxes and questions, beeps. Window thread only, except QtWindowThread's run and post.
#pragma once
#include <QString>

#include "platform/report.h"
#include "platform/window_thread.h"

class QWidget;

// Calls carried to the thread of the QApplication: blocking (queued, the caller waiting until it
// has run) or queued.
class QtWindowThread final : public WindowThread {
public:
    bool is_window_thread() const override;
    void run_blocking(const std::function<void()>& fn) override;
    void post(std::function<void()> fn) override;
    void process_messages() override;
};

inline QString qstr(const std::string& s) { return QString::fromStdString(s); }

void qt_message_box(QWidget* parent, const std::string& text, const std::string& caption, BoxIcon icon);
bool qt_ask_yes_no(QWidget* parent, const std::string& text, const std::string& caption, BoxIcon icon,
                   bool default_yes);
void qt_info_beep();
void qt_error_beep();
void qt_default_beep();
