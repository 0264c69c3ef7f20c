// comm_session.cpp - opening and closing the cable link, starting and stopping the task.
// Window thread only; the waits process window messages (wait_with_messages).
#include "panel/comm_session.h"

#include "panel/com_ports.h"
#include "panel/comm_task.h"
#include "panel/comm_window.h"
#include "panel/command_queue.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "link/panel_link.h"
#include "platform/report.h"
#include "platform/texts.h"

std::unique_ptr<TCommPort> comm_port;

namespace {

constexpr std::uint32_t cable_baud_rate = 115200;

int stops_in_progress = 0;   // nested when a stop is entered again from a window message

class StopInProgress {
public:
    StopInProgress() { ++stops_in_progress; }
    ~StopInProgress() { --stops_in_progress; }
    StopInProgress(const StopInProgress&) = delete;
    StopInProgress& operator=(const StopInProgress&) = delete;
};

std::uint32_t ms(std::chrono::milliseconds d) { return static_cast<std::uint32_t>(d.count()); }

void set_comm_port(std::unique_ptr<TCommPort> port)
{
    link_state().comm_port = port.get();
    comm_port = std::move(port);   // the old port, if any, is closed here
}

// Joins a task that has ended (by a stop or by itself) and lets it go.
void release_comm_task()
{
    if (!comm_task) return;
    comm_task->join();
    link_state().set_stop_query(nullptr);
    comm_task.reset();
}

void start_comm_task()
{
    release_comm_task();
    comm_task = std::make_unique<Komunikacja>(panel_link(), comm_window(), comm_timings());
    Komunikacja* task = comm_task.get();
    // A receive that keeps getting bad blocks ends when the task is asked to stop.
    link_state().set_stop_query([task] { return task->stop_requested(); });
    task->connected = false;
    link_state().restore();   // a link cut off under the task before works again
    comm_task_running = true;   // before the thread starts, so a task that ends at once clears it
    task->start();
}

void open_cable_link()
{
    auto port = std::make_unique<TCommPort>();
    const std::string device = serial_device_path(comm_window().port_name());
    try {
        port->SetPortName(device);
        port->SetBaudRate(cable_baud_rate);
        port->Open();
    } catch (const ECommError& e) {
        const PortErrorTexts error = port_error_texts();
        show_message(error.caption, error.line_start + comm_error_text(e.code), true);
        if (const std::string reason = port_error_reason(device, e.last_error); !reason.empty())
            show_message("", reason, false);
        return;
    }
    set_comm_port(std::move(port));

    comm_window().show_cable_link_open();
    link_state().port_failed = false;
    // Flags left by an earlier TCP link would encipher the cable's traffic.
    set_link_kind(LinkKind::cable);
    start_comm_task();
    set_status(text("IDS_505"));
}

void close_cable_link(bool close_port)
{
    if (!comm_port) return;
    const StopInProgress closing;
    if (comm_task) {
        clear_commands();
        queue_command(cmd_restart_panel, 0);
        set_status(text("IDS_519"));
        wait_with_messages(ms(comm_timings().close_wait));   // the task sends the restart meanwhile
        stop_comm_task(close_port);
        set_status(text("IDS_520"));
        comm_window().set_cable_menu_caption(text("IDS_8"));
    }
    comm_window().show_cable_link_closed();
    wait_with_messages(ms(comm_timings().close_settle));
}

} // namespace

bool comm_stop_in_progress() { return stops_in_progress > 0; }

void open_or_close_cable_link(bool close_port)
{
    if (comm_stop_in_progress()) return;
    if (!comm_task_running)
        open_cable_link();
    else
        close_cable_link(close_port);
}

void start_remote_comm_task()
{
    if (comm_stop_in_progress() || comm_task_running) return;
    // A serial failure of an earlier cable link says nothing about a TCP link.
    link_state().port_failed = false;
    start_comm_task();
    set_status(text("IDS_478"));
    info_beep();
}

void end_remote_comm_task()
{
    if (comm_stop_in_progress() || !comm_task_running) return;
    const StopInProgress stopping;
    if (comm_task && comm_task->connected && !panel_link().port_failed()) {
        clear_commands();
        queue_command(cmd_restart_panel, 0);
        wait_with_messages(ms(comm_timings().remote_stop_wait));
    }
    stop_comm_task(false);
    comm_window().show_remote_link_stopped();
}

void stop_comm_task(bool close_port)
{
    const StopInProgress stopping;
    set_busy_cursor(true);
    if (comm_task) comm_task->request_stop();
    // The link routines end a transfer at its next block or wait, so the task ends soon. One
    // that has not ended after the checks is cut off from its link, which makes every blocking
    // call return; nothing it uses is freed before it has ended and been joined.
    const CommTimings& t = comm_timings();
    for (int check = 0; comm_task_running && check < t.stop_checks; ++check)
        wait_with_messages(ms(t.stop_check_interval));
    if (comm_task_running) link_state().cut_off();
    while (comm_task_running) wait_with_messages(ms(t.stop_check_interval));
    release_comm_task();
    link_state().restore();
    if (close_port) set_comm_port(nullptr);
    set_busy_cursor(false);
    comm_window().stop_link_indicator();
}
