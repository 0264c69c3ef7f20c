// status_states.h - the named panel states of the live-view tests, each a builder of the
// 1100-byte status frame (bytes not named are 0) and, where named, of the network-monitor
// report behind it. The panel emulator answers cmd_status with one; view tests take the frame
// as a StatusFrame. Pure functions, any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "panel/status_frame.h"
#include "support/panel_emulator.h"

enum class StatusState {
    quiet,              // logged in to "Plus", 13.8 V, no sensors, zones disarmed, 2024-03-05 14:07:09
    inputs_mixed,       // inputs 1..4 red, grey, triangle, orange; line values and temperatures
    outputs_on,         // outputs 1, 3 and 32 on
    zones_alarm,        // alarm with memory, night arming, state 9, exit time
    troubles,           // panel, modem and AC troubles
    modules_online,     // slots 1, 7, 8, 10, 11, 13 connected with their blocks
    modules_troubled,   // slots 1 and 13 without a connection, slot 7 tamper, 69.6
    service,            // service mode
    net_monitor,        // a 25-byte cell report follows the frame
    hub_s,              // wireless hub connected (version 2.6), a state report (hub_blocks.h)
    hub_f,              // wireless hub connected (version 2.6), a full report
    hub_old,            // wireless hub connected with version 2.5, the old sensor report
    hub_missing,        // wireless hub installed without a connection, the state report of hub_s
    io_nodes,           // PLC hub connected (version 1.5, tamper open, learning) with nodes 1, 3, 4, 8
    io_nodes_offline,   // PLC hub installed without a connection, the block of io_nodes
};
inline constexpr StatusState all_status_states[] = {
    StatusState::quiet, StatusState::inputs_mixed, StatusState::outputs_on,
    StatusState::zones_alarm, StatusState::troubles, StatusState::modules_online,
    StatusState::modules_troubled, StatusState::service, StatusState::net_monitor,
    StatusState::hub_s, StatusState::hub_f, StatusState::hub_old, StatusState::hub_missing,
    StatusState::io_nodes, StatusState::io_nodes_offline,
};

const char* status_state_name(StatusState state);
std::vector<std::uint8_t> status_frame_bytes(StatusState state);
// The report behind the frame; empty for a state whose frame announces none.
std::vector<std::uint8_t> status_report_bytes(StatusState state);
// The frame as the views get it (no report text, nothing to adopt).
StatusFrame status_frame_of(StatusState state);

// How a reply departs from its state.
enum class StatusReplyFault {
    none,
    short_frame,     // only the first `short_length` bytes of the frame
    no_report,       // the frame announces a report that never comes
    long_report,     // the frame announces a report of 600 bytes
};
StatusReply status_reply(StatusState state, StatusReplyFault fault = StatusReplyFault::none,
                         std::size_t short_length = 1000);
