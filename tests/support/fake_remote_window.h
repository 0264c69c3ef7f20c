// fake_remote_window.h - a RemoteWindow that records every control change and call in order
// ("cable enabled", "image 3", "indicators hidden", "run task", "stop task") and answers the
// board identity it was given. start_remote_task and end_remote_task also run what the test set
// (the real task's start and end, for example). Installs itself while alive. Thread-safe.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "remote/remote_window.h"

class FakeRemoteWindow final : public RemoteWindow {
public:
    explicit FakeRemoteWindow(std::string board_identity = "0102030405060708");
    ~FakeRemoteWindow() override;
    FakeRemoteWindow(const FakeRemoteWindow&) = delete;
    FakeRemoteWindow& operator=(const FakeRemoteWindow&) = delete;

    void set_cable_button_enabled(bool enabled) override;
    bool cable_button_enabled() const override;
    void set_remote_button_image(int image) override;
    void hide_remote_indicators() override;
    void set_mode_choice_enabled(bool enabled) override;   // "mode choice enabled/disabled"
    void show_status_line(const std::string& text) override;   // "status line: <text>"
    void start_remote_task() override;
    void end_remote_task() override;
    std::string board_identity() const override;

    void set_board_identity(std::string identity);
    void on_run(std::function<void()> fn);
    void on_stop(std::function<void()> fn);

    std::vector<std::string> events() const;
    int count(const std::string& event) const;
    int image() const;   // the last one set; 0 before
    bool mode_choice_enabled() const;
    std::vector<std::string> status_lines() const;
    void clear();

private:
    void add(std::string event);

    mutable std::mutex lock_;
    std::string board_identity_;
    bool cable_enabled_ = true;
    bool mode_choice_enabled_ = true;
    std::vector<std::string> status_lines_;
    int image_ = 0;
    std::vector<std::string> events_;
    std::function<void()> on_run_, on_stop_;
};
