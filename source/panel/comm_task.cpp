// comm_task.cpp - Komunikacja, the communication task: identification, one command per pass,
// status polling and link supervision. Runs on its own thread; every window change goes through
// run_on_window_thread, and nothing here runs on the window thread except the methods named so.
#include "panel/comm_task.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "panel/comm_window.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "link/panel_link.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

std::unique_ptr<Komunikacja> comm_task;
std::atomic<bool> comm_task_running{false};

CommTimings& comm_timings()
{
    static CommTimings timings;
    return timings;
}

Komunikacja::Komunikacja(PanelLink& link, CommWindow& window, const CommTimings& timings,
                         const CommandTable& commands)
    : link_(link), window_(window), timings_(timings), commands_(commands)
{
}

Komunikacja::~Komunikacja()
{
    request_stop();
    join();
}

void Komunikacja::start()
{
    thread_ = std::thread([this] { Execute(); });
}

void Komunikacja::request_stop() { stop_requested_.store(true); }

void Komunikacja::join()
{
    if (thread_.joinable()) thread_.join();
}

void Komunikacja::Execute()
{
    Clock& clock = current_clock();
    clock.sleep(timings_.start_pause);
    clear_commands();
    link_.purge();
    failures_ = 0;
    attempts_ = 0;
    first_frame = false;

    while (!stop_requested()) {
        if (!connected && identify_step() == IdentifyOutcome::gave_up) break;
        if (connected && command_count() > 0)
            carry_out_next_command();
        else
            clock.sleep(timings_.idle_poll);
        if (connected) supervise_link();
    }

    connected = false;
    comm_task_running = false;
}

bool Komunikacja::identify_panel()
{
    std::array<std::uint8_t, 200> buffer{};
    link_.purge();
    buffer[0] = cmd_identify;
    if (link_.send(std::span(buffer).first(1)) < 1) return false;
    // A shorter reply (a late status word on a TCP link) is no identity and must not become
    // the board identity.
    const int received = link_.receive(std::span(buffer).first(sizeof(PanelIdentity)));
    if (received < static_cast<int>(sizeof(PanelIdentity))) return false;

    PanelIdentity identity;
    std::memcpy(&identity, buffer.data(), sizeof identity);
    set_status(text("IDS_558"));
    info_beep();
    run_on_window_thread([&] {
        apply_panel_identity(identity);
        OnConnected();
    });
    info_beep();
    return true;
}

Komunikacja::IdentifyOutcome Komunikacja::identify_step()
{
    if (identify_panel()) {
        connected = true;
        first_frame = true;
        clear_commands();
        queue_status_poll();
        attempts_ = 0;
        failures_ = 0;
        return IdentifyOutcome::connected;
    }

    current_clock().sleep(timings_.identify_retry_pause);
    if (remote_link()) {
        ++attempts_;
        if (attempts_ > timings_.remote_identify_limit) {
            show(text("IDS_568"));
            error_beep();
            run_on_window_thread([this] { show_remote_give_up(); });
            // Ending the link waits for this task, so it is posted, and only now that the
            // blocking call above has returned.
            post_to_window_thread([window = &window_] { window->remote_link_given_up(); });
            return IdentifyOutcome::gave_up;
        }
        show(text("IDS_569") + std::to_string(attempts_) + "/" +
             std::to_string(timings_.remote_identify_limit) + ")");
    } else if (!link_.port_failed()) {
        show(text("IDS_571"));
    }
    return IdentifyOutcome::waiting;
}

void Komunikacja::carry_out_next_command()
{
    CommandStep step{*this, link_, 0, 0, {}, message_};
    // The queue may have been emptied since the count was read; code 0 then builds nothing.
    step.code = take_command(&step.argument, &step.request);
    std::fill(message_.begin(), message_.end(), std::uint8_t{0});

    switch (carry_out_step(commands_, step)) {
    case StepOutcome::nothing_sent: break;
    case StepOutcome::handled: failures_ = 0; break;
    case StepOutcome::not_sent: ++failures_; break;
    case StepOutcome::link_failure: failures_ = 1; break;   // the request went out: the run starts again
    }

    queue_status_poll();
    if (!bridge_or_server_link()) current_clock().sleep(timings_.command_pause);
}

void Komunikacja::supervise_link()
{
    const int limit = remote_link() ? timings_.remote_failure_limit : timings_.cable_failure_limit;
    if (!link_.port_failed() && failures_ <= limit) return;

    connected = false;
    run_on_window_thread([this] { show_link_lost(); });
    current_clock().sleep(timings_.lost_link_pause);
    show(text("IDS_604"));
    error_beep();
}

bool Komunikacja::remote_link() const { return remote_mode.load(); }

bool Komunikacja::bridge_or_server_link() const { return ::bridge_or_server_link(); }

void Komunikacja::show(const std::string& text)
{
    status_text = text;
    run_on_window_thread([this, copy = status_text] { ShowStatusText(copy); });
}

void Komunikacja::ShowReadProgress()
{
    link_state().transfer_progress.store(0);
    window_.show_progress(ProgressColour::read_green);
}

void Komunikacja::ShowWriteProgress()
{
    link_state().transfer_progress.store(0);
    window_.show_progress(ProgressColour::write_red);
}

void Komunikacja::HideProgress() { window_.hide_progress(); }

void Komunikacja::ShowStatusText(const std::string& text)
{
    window_.show_task_status(text, timings_.status_clear);
    set_busy_cursor(false);
}

void Komunikacja::OnConnected()
{
    window_.show_link_identified();
    show_identified_panel();
}

void Komunikacja::show_link_lost() { window_.show_link_lost(); }

void Komunikacja::show_remote_give_up() { window_.show_remote_gave_up(); }
