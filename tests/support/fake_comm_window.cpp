/*
 * Stands in for the communication window: each call that would change the screen adds a text to
 * the shared EventJournal, and the values the program reads back (port text, request texts,
 * picture result) are kept under a mutex for tests to preset. Construction installs this window
 * and destruction installs null, whichever window is destroyed.
 */
#include "support/fake_comm_window.h"

FakeCommWindow::FakeCommWindow(EventJournal& journal) : journal_(journal) { install_comm_window(this); }
FakeCommWindow::~FakeCommWindow() { install_comm_window(nullptr); }

std::string FakeCommWindow::port_name() const
{
    std::lock_guard l(lock_);
    return port_text_;
}

// The journal is written after lock_ is released, so the journal's own lock is never taken inside
// this one; the entry carries no names, which a test reads through port_names.
void FakeCommWindow::set_port_names(const std::vector<std::string>& names)
{
    {
        std::lock_guard l(lock_);
        port_names_ = names;
    }
    journal_.add("port names");
}

// Stores the name the same way as typing does, then journals it; type_port_name alone leaves no
// journal entry.
void FakeCommWindow::set_port_text(const std::string& name)
{
    type_port_name(name);
    journal_.add("port text: " + name);
}

void FakeCommWindow::show_cable_link_open() { journal_.add("cable open"); }
void FakeCommWindow::show_cable_link_closed() { journal_.add("cable closed"); }
void FakeCommWindow::set_cable_menu_caption(const std::string& caption) { journal_.add("caption: " + caption); }
void FakeCommWindow::show_link_identified() { journal_.add("identified"); }
void FakeCommWindow::show_link_lost() { journal_.add("lost"); }
void FakeCommWindow::show_remote_link_stopped() { journal_.add("remote stopped"); }
void FakeCommWindow::show_remote_gave_up() { journal_.add("gave up"); }
void FakeCommWindow::remote_link_given_up() { journal_.add("link given up"); }
void FakeCommWindow::stop_link_indicator() { journal_.add("indicator stopped"); }

void FakeCommWindow::show_progress(ProgressColour colour)
{
    // Any colour other than read_green is journaled as red.
    journal_.add(colour == ProgressColour::read_green ? "progress green" : "progress red");
}

void FakeCommWindow::hide_progress() { journal_.add("progress hidden"); }

// Only the text goes to the journal; the clear delay is kept for status_clear to report.
void FakeCommWindow::show_task_status(const std::string& text, std::chrono::milliseconds clear_after)
{
    {
        std::lock_guard l(lock_);
        status_clear_ = clear_after;
    }
    journal_.add("status: " + text);
}

std::chrono::milliseconds FakeCommWindow::status_clear() const
{
    std::lock_guard l(lock_);
    return status_clear_;
}

std::vector<std::string> FakeCommWindow::port_names() const
{
    std::lock_guard l(lock_);
    return port_names_;
}

void FakeCommWindow::type_port_name(const std::string& name)
{
    std::lock_guard l(lock_);
    port_text_ = name;
}

PanelRequestTexts FakeCommWindow::request_texts() const
{
    std::lock_guard l(lock_);
    return request_texts_;
}

void FakeCommWindow::show_events() { journal_.add("events shown"); }

void FakeCommWindow::append_sms_reply(const std::string& line) { journal_.add("sms reply: " + line); }

void FakeCommWindow::show_picture_progress(bool running)
{
    journal_.add(running ? "picture progress on" : "picture progress off");
}

// The bytes are copied before the call returns, so last_picture still holds them after the
// caller's buffer is gone; the result is what set_picture_result set last, empty unless set.
std::optional<std::string> FakeCommWindow::show_picture(std::span<const std::uint8_t> jpeg)
{
    std::optional<std::string> result;
    {
        std::lock_guard l(lock_);
        last_picture_.assign(jpeg.begin(), jpeg.end());
        result = picture_result_;
    }
    journal_.add("picture: " + std::to_string(jpeg.size()) + " bytes");
    return result;
}

void FakeCommWindow::send_hub_settings() { journal_.add("hub settings"); }

void FakeCommWindow::set_request_texts(const PanelRequestTexts& texts)
{
    std::lock_guard l(lock_);
    request_texts_ = texts;
}

void FakeCommWindow::set_picture_result(std::optional<std::string> result)
{
    std::lock_guard l(lock_);
    picture_result_ = std::move(result);
}

std::vector<std::uint8_t> FakeCommWindow::last_picture() const
{
    std::lock_guard l(lock_);
    return last_picture_;
}
