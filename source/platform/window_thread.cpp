// window_thread.cpp - dispatch to the installed WindowThread; direct calls without one.
#include "platform/window_thread.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {
// Atomic so any thread may read the pointer while it is installed; null means every call runs
// directly.
std::atomic<WindowThread*> installed{nullptr};
}

void install_window_thread(WindowThread* window_thread) { installed.store(window_thread); }

void run_on_window_thread(const std::function<void()>& fn)
{
    WindowThread* w = installed.load();
    // With nothing installed, or already on the window thread, fn runs at once on the caller's
    // thread.
    if (!w || w->is_window_thread()) {
        fn();
        return;
    }
    w->run_blocking(fn);
}

void post_to_window_thread(std::function<void()> fn)
{
    WindowThread* w = installed.load();
    if (!w || w->is_window_thread()) {
        fn();
        return;
    }
    w->post(std::move(fn));
}

bool on_window_thread()
{
    WindowThread* w = installed.load();
    return !w || w->is_window_thread();
}

void require_window_thread(const char* what)
{
    // on_window_thread is true when nothing is installed, so engine tests never throw here.
    if (!on_window_thread()) throw std::logic_error(std::string(what) + " off the window thread");
}

void process_window_messages()
{
    WindowThread* w = installed.load();
    // Does nothing with none installed or when called from another thread.
    if (w && w->is_window_thread()) w->process_messages();
}
