// link_controls.h - LinkControls, what the panel link and the remote links drive in the window
// (CommWindow, RemoteWindow): the shell's toolbar, top panel, timers and status line, and the
// pages that show what the commands hand back (request texts, event list, SMS replies, pictures,
// the hub's settings). Window thread only.
#pragma once
#include "panel/comm_window.h"
#include "remote/remote_window.h"

class EventsPage;
class MainWindow;
class ModulesPage;
class OnlinePage;

class LinkControls : public CommWindow, public RemoteWindow {
public:
    LinkControls(MainWindow& window, EventsPage& events, OnlinePage& online, ModulesPage& modules);

    // CommWindow.
    std::string port_name() const override;
    void set_port_names(const std::vector<std::string>& names) override;
    void set_port_text(const std::string& name) override;
    void show_cable_link_open() override;
    void show_cable_link_closed() override;
    void set_cable_menu_caption(const std::string& caption) override;
    void show_link_identified() override;
    void show_link_lost() override;
    void show_remote_link_stopped() override;
    void show_remote_gave_up() override;
    void remote_link_given_up() override;
    void stop_link_indicator() override;
    void show_progress(ProgressColour colour) override;
    void hide_progress() override;
    void show_task_status(const std::string& text, std::chrono::milliseconds clear_after) override;
    PanelRequestTexts request_texts() const override;
    void show_events() override;
    void append_sms_reply(const std::string& line) override;
    void show_picture_progress(bool running) override;
    std::optional<std::string> show_picture(std::span<const std::uint8_t> jpeg) override;
    void send_hub_settings() override;

    // RemoteWindow.
    void set_cable_button_enabled(bool enabled) override;
    bool cable_button_enabled() const override;
    void set_remote_button_image(int image) override;
    void hide_remote_indicators() override;
    void set_mode_choice_enabled(bool enabled) override;
    void show_status_line(const std::string& text) override;
    void start_remote_task() override;
    void end_remote_task() override;
    std::string board_identity() const override;

private:
    MainWindow& window_;
    EventsPage& events_;
    OnlinePage& online_;
    ModulesPage& modules_;
};
