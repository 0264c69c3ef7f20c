/*
 * Setters that keep state store the value under the mutex and then record an event through add,
 * which takes the same mutex again, so the store and the record are two separate locked steps.
 * Status lines go to their own list and never appear among events. The constructor installs this
 * object as the remote window and the destructor installs nullptr.
 */
#include "support/fake_remote_window.h"

#include <algorithm>

FakeRemoteWindow::FakeRemoteWindow(std::string board_identity) : board_identity_(std::move(board_identity))
{
    install_remote_window(this);
}

FakeRemoteWindow::~FakeRemoteWindow() { install_remote_window(nullptr); }

void FakeRemoteWindow::add(std::string event)
{
    std::lock_guard l(lock_);
    events_.push_back(std::move(event));
}

void FakeRemoteWindow::set_cable_button_enabled(bool enabled)
{
    {
        std::lock_guard l(lock_);
        cable_enabled_ = enabled;
    }
    add(enabled ? "cable enabled" : "cable disabled");
}

bool FakeRemoteWindow::cable_button_enabled() const
{
    std::lock_guard l(lock_);
    return cable_enabled_;
}

void FakeRemoteWindow::set_remote_button_image(int image)
{
    {
        std::lock_guard l(lock_);
        image_ = image;
    }
    add("image " + std::to_string(image));
}

void FakeRemoteWindow::hide_remote_indicators() { add("indicators hidden"); }

void FakeRemoteWindow::set_mode_choice_enabled(bool enabled)
{
    {
        std::lock_guard l(lock_);
        mode_choice_enabled_ = enabled;
    }
    add(enabled ? "mode choice enabled" : "mode choice disabled");
}

// Kept apart from events_, so count() and clear() do not see status lines.
void FakeRemoteWindow::show_status_line(const std::string& text)
{
    std::lock_guard l(lock_);
    status_lines_.push_back(text);
}

bool FakeRemoteWindow::mode_choice_enabled() const
{
    std::lock_guard l(lock_);
    return mode_choice_enabled_;
}

std::vector<std::string> FakeRemoteWindow::status_lines() const
{
    std::lock_guard l(lock_);
    return status_lines_;
}

void FakeRemoteWindow::start_remote_task()
{
    add("run task");
    // The callback is copied under the lock and run outside it, so it may call on_run, on_stop or
    // any locking member without deadlock.
    std::function<void()> fn;
    {
        std::lock_guard l(lock_);
        fn = on_run_;
    }
    if (fn) fn();
}

void FakeRemoteWindow::end_remote_task()
{
    // "stop task" is recorded before on_stop runs, so events from the callback follow it.
    add("stop task");
    std::function<void()> fn;
    {
        std::lock_guard l(lock_);
        fn = on_stop_;
    }
    if (fn) fn();
}

std::string FakeRemoteWindow::board_identity() const
{
    std::lock_guard l(lock_);
    return board_identity_;
}

void FakeRemoteWindow::set_board_identity(std::string identity)
{
    std::lock_guard l(lock_);
    board_identity_ = std::move(identity);
}

void FakeRemoteWindow::on_run(std::function<void()> fn)
{
    std::lock_guard l(lock_);
    on_run_ = std::move(fn);
}

void FakeRemoteWindow::on_stop(std::function<void()> fn)
{
    std::lock_guard l(lock_);
    on_stop_ = std::move(fn);
}

std::vector<std::string> FakeRemoteWindow::events() const
{
    std::lock_guard l(lock_);
    return events_;
}

// Counts exact matches only; after two calls of set_cable_button_enabled(false), count("cable
// disabled") is 2.
int FakeRemoteWindow::count(const std::string& event) const
{
    std::lock_guard l(lock_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

int FakeRemoteWindow::image() const
{
    std::lock_guard l(lock_);
    return image_;
}

// Only the event list is emptied; status lines, the image and the flags keep their values.
void FakeRemoteWindow::clear()
{
    std::lock_guard l(lock_);
    events_.clear();
}
