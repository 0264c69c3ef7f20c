// status_states.cpp - the bytes of the named states, offsets as in the frame's layout.
#include "support/status_states.h"

#include <algorithm>
#include <initializer_list>

#include "support/hub_blocks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& frame, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    // Writes over existing bytes; at plus the list's length must stay inside the frame.
    std::copy(bytes.begin(), bytes.end(), frame.begin() + static_cast<std::ptrdiff_t>(at));
}

// Byte `at` of the entry of `slot` in the frame's module block.
std::size_t slot_byte(int slot, std::size_t at) { return 316 + 11 * static_cast<std::size_t>(slot) + at; }

void connect_slot(Bytes& frame, int slot, std::uint8_t flags = 0x01, std::uint8_t state = 0x02)
{
    // Byte 1 of the slot entry takes the flags and byte 3 the state; for slot 9 these are frame
    // bytes 416 and 418.
    frame[slot_byte(slot, 1)] = flags;
    frame[slot_byte(slot, 3)] = state;
}

Bytes quiet()
{
    // Every other state starts from this frame and changes only the bytes its case names.
    Bytes frame(status_frame_size, 0);
    put(frame, 184, {0x03, 0x20, 0x08, 0xB9});     // initialised, logged in; GPRS; level 4; -71 dBm
    put(frame, 190, {'P', 'l', 'u', 's', 0x00});
    put(frame, 200, {0xE8, 0x35});                 // 13800 mV
    // Four 4-byte values at 16-byte steps; inputs_mixed later overwrites the first three and keeps
    // the one at 176.
    for (std::size_t at : {128, 144, 160, 176}) put(frame, at, {0x00, 0xC0, 0x79, 0xC4});   // -999
    for (std::size_t at : {76, 84, 92, 100}) frame[at] = 0x03;                                // disarmed
    put(frame, 208, {0x18, 0x03, 0x05, 0x0E, 0x07, 0x09});
    return frame;
}

// The I/O-node block at 702, offsets within its 160 bytes: the hub's version and flags, node 1
// linked with every value, node 2 absent, node 3 with retransmission and no power measurement,
// node 4 without a link, nodes 5 to 7 absent, node 8 linked.
void put_io_node_block(Bytes& frame)
{
    const std::size_t block = 702;
    put(frame, block + 0, {0x0F});
    put(frame, block + 2, {0x03});
    // These sixteen bytes run from offset 4 to 19, inside node 1's 20-byte entry.
    put(frame, block + 4, {0x7B, 0x00, 0x04, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x01, 0x0C, 0xE6, 0x14, 0x01, 0xA1, 0x01});
    put(frame, block + 22, {0x03});
    put(frame, block + 25, {0xFF});
    put(frame, block + 44, {0x0A, 0x00, 0x1C});
    put(frame, block + 53, {0xFF});
    put(frame, block + 56, {0xFF, 0xFF, 0xA0});
    put(frame, block + 62, {0x07});
    // Each node has 20 bytes starting at offset 4, so byte 1 of node 5 is frame byte 702 + 4 + 80
    // + 1 = 787.
    for (std::size_t node = 5; node <= 7; ++node) put(frame, block + 4 + 20 * (node - 1) + 1, {0xFF});
    // Offset 146 falls in node 8's entry, which starts at 144.
    put(frame, block + 146, {0x04});
}

// +CENG: 0,"0260,01"\r\nOK\r\n\r
const Bytes cell_report = {0x2B, 0x43, 0x45, 0x4E, 0x47, 0x3A, 0x20, 0x30, 0x2C, 0x22, 0x30, 0x32, 0x36,
                           0x30, 0x2C, 0x30, 0x31, 0x22, 0x0D, 0x0A, 0x4F, 0x4B, 0x0D, 0x0A, 0x0D};

} // namespace

const char* status_state_name(StatusState state)
{
    // A value outside the listed states falls through to "?".
    switch (state) {
    case StatusState::quiet: return "quiet";
    case StatusState::inputs_mixed: return "inputs_mixed";
    case StatusState::outputs_on: return "outputs_on";
    case StatusState::zones_alarm: return "zones_alarm";
    case StatusState::troubles: return "troubles";
    case StatusState::modules_online: return "modules_online";
    case StatusState::modules_troubled: return "modules_troubled";
    case StatusState::service: return "service";
    case StatusState::net_monitor: return "net_monitor";
    case StatusState::hub_s: return "hub_s";
    case StatusState::hub_f: return "hub_f";
    case StatusState::hub_old: return "hub_old";
    case StatusState::hub_missing: return "hub_missing";
    case StatusState::io_nodes: return "io_nodes";
    case StatusState::io_nodes_offline: return "io_nodes_offline";
    }
    return "?";
}

std::vector<std::uint8_t> status_frame_bytes(StatusState state)
{
    Bytes frame = quiet();
    switch (state) {
    case StatusState::quiet:
        break;
    case StatusState::inputs_mixed:
        frame[0] = 0x07;    // inputs 1..3 red
        frame[8] = 0x08;    // input 4 orange
        frame[16] = 0x02;   // input 2 grey
        frame[24] = 0x04;   // input 3 triangle
        put(frame, 220, {0x5C, 0x12, 0x64, 0x00, 0x20, 0x4E});   // 4700, 100, 20000 ohms
        put(frame, 128, {0x00, 0x00, 0xAC, 0x41});               // 21.5
        put(frame, 144, {0x00, 0x00, 0xAA, 0x42});               // 85
        put(frame, 160, {0xCD, 0xCC, 0xA9, 0x42});               // 84.9
        break;
    case StatusState::outputs_on:
        put(frame, 48, {0x05, 0x00, 0x00, 0x80});
        break;
    case StatusState::zones_alarm:
        // Each put writes two bytes, so 77 and 85 change as well as the quiet frame's 76 and 84.
        put(frame, 76, {0x01, 0x01});
        put(frame, 84, {0x02, 0x08});
        frame[92] = 0x09;
        frame[100] = 0x05;
        break;
    case StatusState::troubles:
        put(frame, 68, {0x09, 0x06, 0x08, 0x10});
        break;
    case StatusState::modules_online:
        // Each listed slot gets the default flags 0x01 and state 0x02.
        for (int slot : {1, 7, 8, 10, 11, 13}) connect_slot(frame, slot);
        frame[slot_byte(1, 10)] = 0x17;    // keypad 1 version 2.3
        put(frame, 654, {0x5C, 0x12, 0x20, 0x4E, 0x5A, 0x05, 0x00, 0xFE});
        put(frame, 518, {0x00, 0x01, 0x00, 0x00, 0x5C, 0x35, 0xD2, 0x04, 0xA4, 0x01, 0x2C, 0x33, 0x20, 0x1C,
                         0x1F, 0x00, 0x03});
        put(frame, 862, {0x03, 0x04});
        put(frame, 514, {0x05, 0x11, 0x05, 0x02});
        frame[slot_byte(11, 1)] = 0x05;    // tamper open
        frame[slot_byte(11, 8)] = 0x0C;    // AUX and pull-up faults
        frame[slot_byte(13, 8)] = 0x08;    // AUX fault
        break;
    case StatusState::modules_troubled:
        // Slots 1 and 13 get state 0x01, and slot 7 gets flags 0x05, in place of the defaults.
        connect_slot(frame, 1, 0x01, 0x01);
        connect_slot(frame, 7, 0x05, 0x02);
        connect_slot(frame, 13, 0x01, 0x01);
        frame[69] = 0x40;
        break;
    case StatusState::service:
        frame[206] = 0x01;
        break;
    case StatusState::net_monitor:
        // 0x09 has bit 0 set, the bit status_reply sets for its report faults; only this state
        // comes with a second part.
        frame[186] = 0x09;
        break;
    case StatusState::hub_s:
        hub_s_block().into(frame);
        // hub_s and hub_missing share a block and differ only in the third argument here.
        put_hub_slot(frame, 0x01, 0x02, 26);
        break;
    case StatusState::hub_f:
        hub_f_block().into(frame);
        put_hub_slot(frame, 0x01, 0x02, 26);
        break;
    case StatusState::hub_old:
        hub_old_block().into(frame);
        put_hub_slot(frame, 0x01, 0x02, 25);
        break;
    case StatusState::hub_missing:
        hub_s_block().into(frame);
        put_hub_slot(frame, 0x01, 0x01, 26);
        break;
    case StatusState::io_nodes:
        put_io_node_block(frame);
        connect_slot(frame, 9);
        break;
    case StatusState::io_nodes_offline:
        put_io_node_block(frame);
        // Differs from io_nodes only in slot 9's state byte.
        connect_slot(frame, 9, 0x01, 0x01);
        break;
    }
    return frame;
}

std::vector<std::uint8_t> status_report_bytes(StatusState state)
{
    // Only net_monitor has a second part; every other state gets an empty one.
    return state == StatusState::net_monitor ? cell_report : Bytes{};
}

StatusFrame status_frame_of(StatusState state)
{
    StatusFrame frame;
    const Bytes bytes = status_frame_bytes(state);
    // frame.bytes must hold at least status_frame_size bytes, as std::copy writes them all.
    std::copy(bytes.begin(), bytes.end(), frame.bytes.begin());
    return frame;
}

StatusReply status_reply(StatusState state, StatusReplyFault fault, std::size_t short_length)
{
    // The frame and second part both come from the same state before any fault alters them.
    StatusReply reply{status_frame_bytes(state), status_report_bytes(state)};
    switch (fault) {
    case StatusReplyFault::none:
        break;
    case StatusReplyFault::short_frame:
        // A short_length beyond the frame keeps it whole, while the second part is still dropped.
        reply.frame.resize(std::min(short_length, reply.frame.size()));
        reply.second.clear();
        break;
    case StatusReplyFault::no_report:
        // Sets bit 0 of byte 186, as net_monitor's frame has, while sending no second part.
        reply.frame[186] |= 0x01;
        reply.second.clear();
        break;
    case StatusReplyFault::long_report:
        reply.frame[186] |= 0x01;
        // A 600-byte second part of 'A' with the same bit set.
        reply.second.assign(600, 'A');
        break;
    }
    return reply;
}
