// window_thread.h - carrying calls from worker threads to the window thread.
// The program installs a Qt-backed WindowThread; without one (engine tests) calls run directly
// on the caller's thread and processing messages does nothing.
#pragma once
#include <functional>

class WindowThread {
public:
    virtual ~WindowThread() = default;
    virtual bool is_window_thread() const = 0;
    virtual void run_blocking(const std::function<void()>& fn) = 0;   // returns when fn has run
    virtual void post(std::function<void()> fn) = 0;                  // runs later, in order
    virtual void process_messages() = 0;                               // window thread only
};

void install_window_thread(WindowThread* window_thread);

// The synchronised call: runs fn on the window thread and waits for it. Direct when already there.
void run_on_window_thread(const std::function<void()>& fn);
// Queues fn for the window thread and returns at once. Direct when already there.
void post_to_window_thread(std::function<void()> fn);
bool on_window_thread();
// For data only the window thread may write: throws std::logic_error naming `what` elsewhere.
void require_window_thread(const char* what);
// Lets the window system handle waiting messages; does nothing off the window thread.
void process_window_messages();
