// comm_window.cpp - the installed CommWindow, or one that does nothing (engine tests, start-up).
#include "panel/comm_window.h"

#include <atomic>

namespace {

// Every override does nothing, and every query returns empty. port_name is empty, which
// serial_device_path keeps empty, so a cable link cannot open. Request texts are empty, and
// show_picture returns no error text.
class NoCommWindow final : public CommWindow {
public:
    std::string port_name() const override { return {}; }
    void set_port_names(const std::vector<std::string>&) override {}
    void set_port_text(const std::string&) override {}
    void show_cable_link_open() override {}
    void show_cable_link_closed() override {}
    void set_cable_menu_caption(const std::string&) override {}
    void show_link_identified() override {}
    void show_link_lost() override {}
    void show_remote_link_stopped() override {}
    void show_remote_gave_up() override {}
    void remote_link_given_up() override {}
    void stop_link_indicator() override {}
    void show_progress(ProgressColour) override {}
    void hide_progress() override {}
    void show_task_status(const std::string&, std::chrono::milliseconds) override {}
    PanelRequestTexts request_texts() const override { return {}; }
    void show_events() override {}
    void append_sms_reply(const std::string&) override {}
    void show_picture_progress(bool) override {}
    std::optional<std::string> show_picture(std::span<const std::uint8_t>) override { return std::nullopt; }
    void send_hub_settings() override {}
};

// A fallback with static storage, so comm_window() always has an object to return a reference to.
NoCommWindow no_window;
// Atomic, so installing and looking up from different threads do not race on the pointer. The
// pointer is stored but not owned.
std::atomic<CommWindow*> installed{nullptr};

} // namespace

// Passing null uninstalls: comm_window() then falls back to no_window.
void install_comm_window(CommWindow* window) { installed.store(window); }

CommWindow& comm_window()
{
    // The pointer is loaded once, so the null check and the reference use the same value.
    CommWindow* w = installed.load();
    return w ? *w : no_window;
}
