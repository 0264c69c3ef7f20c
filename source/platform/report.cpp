// report.cpp - dispatch of the reporting calls to the installed Reporter on the window thread.
// Engine side, no Qt. Status, message and log calls from a worker are posted (copies of the
// texts), boxes and questions run blocking because their caller needs the answer.
#include "platform/report.h"

#include <atomic>
#include <ctime>
#include <cstdio>

#include "platform/clock.h"
#include "platform/window_thread.h"

namespace {

std::atomic<Reporter*> installed{nullptr};

// Runs fn(reporter) on the window thread, posted: the reporter is looked up when it runs.
template <class Fn>
void post_report(Fn fn)
{
    post_to_window_thread([fn = std::move(fn)] {
        if (Reporter* r = installed.load()) fn(*r);
    });
}

std::string time_of_day_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

} // namespace

void install_reporter(Reporter* reporter) { installed.store(reporter); }

void show_message(std::string_view caption, std::string_view line, bool clear)
{
    post_report([c = std::string(caption), l = std::string(line), clear](Reporter& r) {
        r.show_message(c, l, clear);
    });
}

void set_status(std::string_view text)
{
    post_report([t = std::string(text)](Reporter& r) { r.set_status(t); });
}

void clear_status()
{
    post_report([](Reporter& r) { r.clear_status(); });
}

void log_message(std::string_view text)
{
    std::string line = time_of_day_now();
    line += ' ';
    line += text;
    post_report([l = std::move(line)](Reporter& r) { r.log_line(l); });
}

void info_beep()
{
    post_report([](Reporter& r) { r.info_beep(); });
}

void error_beep()
{
    post_report([](Reporter& r) { r.error_beep(); });
}

void default_beep()
{
    post_report([](Reporter& r) { r.default_beep(); });
}

void message_box(std::string_view text, std::string_view caption, BoxIcon icon)
{
    run_on_window_thread([&] {
        if (Reporter* r = installed.load()) r->message_box(std::string(text), std::string(caption), icon);
    });
}

bool ask_yes_no(std::string_view text, std::string_view caption, BoxIcon icon, bool default_yes)
{
    bool yes = false;
    run_on_window_thread([&] {
        if (Reporter* r = installed.load()) yes = r->ask_yes_no(std::string(text), std::string(caption), icon, default_yes);
    });
    return yes;
}

void set_busy_cursor(bool busy)
{
    post_report([busy](Reporter& r) { r.set_busy_cursor(busy); });
}

std::uint32_t wait_with_messages(std::uint32_t ms)
{
    // A short blocking wait between rounds keeps the processor free; the loop still processes
    // messages at least once and ends only after more than ms on the tick count.
    constexpr std::chrono::milliseconds round{5};
    const std::uint32_t start = current_clock().tick_ms();
    std::uint32_t elapsed = 0;
    for (;;) {
        process_window_messages();
        elapsed = ticks_since(start);
        if (elapsed > ms) return elapsed;
        current_clock().sleep(round);
    }
}

std::string version_text(int n)
{
    return std::to_string(n / 10) + "." + std::to_string(n % 10);
}
