// status_reply.cpp - the task's handling of the reply to cmd_status: the frame is received and
// parsed into the task's own StatusFrame, the network-monitor report behind it formatted, and
// one blocking window-thread call carries the frame to the views. Communication task's thread.
#include <algorithm>
#include <array>

#include "panel/command_table.h"
#include "panel/comm_task.h"
#include "link/link_block.h"
#include "panel/net_monitor_text.h"
#include "link/panel_link.h"
#include "panel/panel_status.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

namespace {

// A report of at most 512 bytes sent over link blocks may carry one more block of padding;
// the room for it lets a longer report be told apart from one of exactly 512.
constexpr std::size_t net_monitor_block_room = net_monitor_capacity + 128;

void announce_status_read(Komunikacja& task)   // step 1
{
    if (!task.remote_link()) {
        run_on_window_thread([&task] { task.HideProgress(); });
        return;
    }
    run_on_window_thread([&task] { task.ShowReadProgress(); });
    if (task.bridge_or_server_link()) task.show(text("IDS_583"));
}

// Step 4: the report's memo line; empty when it failed or is longer than 512 bytes.
std::string receive_net_monitor_text(CommandStep& step)
{
    const bool frames = step.task.bridge_or_server_link();
    std::array<std::uint8_t, net_monitor_block_room> buffer{};
    const std::size_t room = frames ? net_monitor_capacity : buffer.size();
    const int received = step.link.receive(std::span(buffer).first(room));
    if (received <= 0) return {};
    std::span<const std::uint8_t> report = std::span(buffer).first(std::min(static_cast<std::size_t>(received), room));
    // The cable's blocks carry their padding into the count; a direct LAN link deciphers it
    // into bytes that cannot be told from text, and an S-frame has its exact length.
    if (!step.task.remote_link()) report = without_block_padding(report);
    if (report.size() > net_monitor_capacity) return {};
    return format_net_monitor_text(report, report.size());
}

void finish_status_read(Komunikacja& task)   // step 6
{
    if (!task.bridge_or_server_link()) return;
    task.show(text("IDS_584"));
    run_on_window_thread([&task] { task.HideProgress(); });
}

} // namespace

ReplyResult handle_status_reply(CommandStep& step)
{
    Komunikacja& task = step.task;
    announce_status_read(task);

    std::array<std::uint8_t, status_frame_size> received{};   // steps 2-3: nothing changes on a short frame
    if (step.link.receive(received) < static_cast<int>(status_frame_size)) return ReplyResult::link_failure;
    StatusFrame& frame = task.status_frame();
    frame.bytes = received;
    std::copy_n(received.begin(), main_status.size(), main_status.begin());
    frame.adopt_module_block = task.first_frame.exchange(false);

    frame.net_monitor_text = frame.main_status().net_monitor_follows() ? receive_net_monitor_text(step) : std::string();
    if (const auto& hand_on = task.commands().status_frame_received) hand_on(step, frame.bytes);

    run_on_window_thread([&task, &frame] { task.show_status_frame(frame); });   // step 5
    finish_status_read(task);
    return ReplyResult::handled;
}
