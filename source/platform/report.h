// report.h - how engine code reaches the user: status line, message window, log, beeps,
// message boxes and questions, and the two small helpers every subsystem uses.
// Callable from any thread: a worker's status, message and log calls are posted to the window
// thread; boxes and questions run there blocking. The program installs a Reporter built on its
// windows; tests install a recording fake; with none installed everything is dropped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class BoxIcon { none, information, warning, error, question };

// Implemented by the program's windows and by the test fake. Called on the window thread only.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void show_message(const std::string& caption, const std::string& line, bool clear) = 0;
    virtual void set_status(const std::string& text) = 0;
    // Empties the status line, and only it (an empty set_status also writes a line to the message
    // window); a reporter without a status line ignores it.
    virtual void clear_status() {}
    virtual void log_line(const std::string& stamped_line) = 0;   // already time-stamped
    virtual void info_beep() = 0;
    virtual void error_beep() = 0;
    // The system's default sound, neither information nor error; a reporter without sound ignores it.
    virtual void default_beep() {}
    virtual void message_box(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    // True: Yes. `default_yes` chooses the button that Enter presses.
    virtual bool ask_yes_no(const std::string& text, const std::string& caption, BoxIcon icon, bool default_yes) = 0;
    // The hourglass while `busy`, else the default cursor; a reporter without a cursor ignores it.
    virtual void set_busy_cursor(bool busy) { (void)busy; }
};

void install_reporter(Reporter* reporter);   // nullptr: drop everything, questions answer No

void show_message(std::string_view caption, std::string_view line, bool clear);
void set_status(std::string_view text);
void clear_status();
void log_message(std::string_view text);     // time stamp "HH:mm:ss " taken at the call
void info_beep();
void error_beep();
void default_beep();
void message_box(std::string_view text, std::string_view caption, BoxIcon icon);
// A question with the question icon and No as the default, unless told otherwise.
bool ask_yes_no(std::string_view text, std::string_view caption, BoxIcon icon = BoxIcon::question,
                bool default_yes = false);
void set_busy_cursor(bool busy);

// Processes window messages until more than `ms` milliseconds have passed on the 32-bit tick
// count (at least once, also for 0); returns the elapsed milliseconds. On a worker thread it
// sleeps instead, since only the window thread has messages to process.
std::uint32_t wait_with_messages(std::uint32_t ms);

// "1.8" for 18: n / 10, a point, n % 10.
std::string version_text(int n);
