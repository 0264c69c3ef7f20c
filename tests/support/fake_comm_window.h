// fake_comm_window.h - a CommWindow that writes each control change into an EventJournal
// ("identified", "lost", "status: <text>", ...) and keeps the Porty combo as plain values.
// Installs itself while alive. Thread-safe.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "panel/comm_window.h"
#include "support/event_journal.h"

class FakeCommWindow final : public CommWindow {
public:
    explicit FakeCommWindow(EventJournal& journal);
    ~FakeCommWindow() override;
    FakeCommWindow(const FakeCommWindow&) = delete;
    FakeCommWindow& operator=(const FakeCommWindow&) = delete;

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
    void remote_link_given_up() override;   // "link given up"
    void stop_link_indicator() override;
    void show_progress(ProgressColour colour) override;
    void hide_progress() override;
    void show_task_status(const std::string& text, std::chrono::milliseconds clear_after) override;
    // "events shown", "sms reply: <line>", "picture progress on/off", "picture: <n> bytes",
    // "hub settings".
    PanelRequestTexts request_texts() const override;
    void show_events() override;
    void append_sms_reply(const std::string& line) override;
    void show_picture_progress(bool running) override;
    std::optional<std::string> show_picture(std::span<const std::uint8_t> jpeg) override;
    void send_hub_settings() override;

    void set_request_texts(const PanelRequestTexts& texts);
    // What show_picture answers: nullopt (shown) or the reader's error text.
    void set_picture_result(std::optional<std::string> result);
    std::vector<std::uint8_t> last_picture() const;

    std::vector<std::string> port_names() const;
    void type_port_name(const std::string& name);   // what the user typed into Porty
    std::chrono::milliseconds status_clear() const;   // of the last status text

private:
    EventJournal& journal_;
    mutable std::mutex lock_;
    std::vector<std::string> port_names_;
    std::string port_text_;
    std::chrono::milliseconds status_clear_{0};
    PanelRequestTexts request_texts_;
    std::optional<std::string> picture_result_;
    std::vector<std::uint8_t> last_picture_;
};
