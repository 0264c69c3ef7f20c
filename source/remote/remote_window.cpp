// remote_window.cpp - the installed RemoteWindow, or one that does nothing.
#include "remote/remote_window.h"

#include <atomic>

namespace {

// Used while no window is installed: every setter does nothing, the cable button reads as enabled
// and the board identity is empty.
class NoRemoteWindow final : public RemoteWindow {
public:
    void set_cable_button_enabled(bool) override {}
    bool cable_button_enabled() const override { return true; }
    void set_remote_button_image(int) override {}
    void hide_remote_indicators() override {}
    void set_mode_choice_enabled(bool) override {}
    void show_status_line(const std::string&) override {}
    void start_remote_task() override {}
    void end_remote_task() override {}
    std::string board_identity() const override { return {}; }
};

NoRemoteWindow no_window;
// Atomic, so an install and a read on different threads do not race; null means no window is
// installed.
std::atomic<RemoteWindow*> installed{nullptr};

} // namespace

void install_remote_window(RemoteWindow* window) { installed.store(window); }

RemoteWindow& remote_window()
{
    // Loaded once, so the call returns the window installed at that moment, or no_window.
    RemoteWindow* w = installed.load();
    return w ? *w : no_window;
}
