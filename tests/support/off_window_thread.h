// off_window_thread.h - lets an engine test run as a worker thread: no caller is the window
// thread, and blocking calls and posts run at once on the caller's thread (so boxes still reach
// the installed Reporter). Installs itself while alive. Thread-safe.
#pragma once
#include "platform/window_thread.h"

class OffWindowThread final : public WindowThread {
public:
    OffWindowThread() { install_window_thread(this); }
    ~OffWindowThread() override { install_window_thread(nullptr); }
    OffWindowThread(const OffWindowThread&) = delete;
    OffWindowThread& operator=(const OffWindowThread&) = delete;

    bool is_window_thread() const override { return false; }
    void run_blocking(const std::function<void()>& fn) override { fn(); }
    void post(std::function<void()> fn) override { fn(); }
    void process_messages() override {}
};
