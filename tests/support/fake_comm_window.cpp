#include "support/fake_comm_window.h"

FakeCommWindow::FakeCommWindow(EventJournal& journal) : journal_(journal) { install_comm_window(this); }
FakeCommWindow::~FakeCommWindow() { install_comm_window(nullptr); }

std::string FakeCommWindow::port_name() const
{
    std::lock_guard l(lock_);
    return port_text_;
}

void FakeCommWindow::set_port_names(const std::vector<std::string>& names)
{
    {
        std::lock_guard l(lock_);
        port_names_ = names;
    }
    journal_.add("port names");
}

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
void FakeCommWindow::stop_link_indicator() { journal_.add("indicator stopped"); }

void FakeCommWindow::show_progress(ProgressColour colour)
{
    journal_.add(colour == ProgressColour::read_green ? "progress green" : "progress red");
}

void FakeCommWindow::hide_progress() { journal_.add("progress hidden"); }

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
