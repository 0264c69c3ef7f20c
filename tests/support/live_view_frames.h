// live_view_frames.h - status frames for the tests of the live views, built from the bytes of
// the panel's named states (all bytes not named are 0). A test starts from one state and adds
// the bytes of its case with put().
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "section_structures.h"
#include "status_frame.h"

namespace live_view_frames {

inline void put(StatusFrame& frame, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes) frame.bytes.at(at++) = b;
}

// The entry of module slot s in the frame's module block.
inline std::size_t slot_at(int slot) { return module_states_block.offset + 11 * static_cast<std::size_t>(slot); }

// Logged in, operator "Plus", level 4 at -71 dBm, 13.8 V, GPRS, no temperature sensors, four
// disarmed zones, the clock at 2024-03-05 14:07:09.
inline StatusFrame quiet()
{
    StatusFrame f;
    put(f, 184, {0x03, 0x20, 0x08, 0xB9});
    put(f, 190, {'P', 'l', 'u', 's', 0x00});
    put(f, 200, {0xE8, 0x35});
    for (std::size_t at : {128, 144, 160, 176}) put(f, at, {0x00, 0xC0, 0x79, 0xC4});   // -999.0f
    for (std::size_t at : {76, 84, 92, 100}) put(f, at, {0x03});
    put(f, 208, {0x18, 0x03, 0x05, 0x0E, 0x07, 0x09});
    return f;
}

// Inputs 1..4 red, grey, triangle, orange; line values 4700, 100, 20000; Temp 1..3 21.5, 85, 84.9.
inline StatusFrame inputs_mixed()
{
    StatusFrame f = quiet();
    put(f, 0, {0x07});
    put(f, 8, {0x08});
    put(f, 16, {0x02});
    put(f, 24, {0x04});
    put(f, 220, {0x5C, 0x12, 0x64, 0x00, 0x20, 0x4E});
    put(f, 128, {0x00, 0x00, 0xAC, 0x41});
    put(f, 144, {0x00, 0x00, 0xAA, 0x42});
    put(f, 160, {0xCD, 0xCC, 0xA9, 0x42});
    return f;
}

// Outputs 1, 3 and 32 on.
inline StatusFrame outputs_on()
{
    StatusFrame f = quiet();
    put(f, 48, {0x05, 0x00, 0x00, 0x80});
    return f;
}

inline StatusFrame zones_alarm()
{
    StatusFrame f = quiet();
    put(f, 76, {0x01, 0x01});
    put(f, 84, {0x02, 0x08});
    put(f, 92, {0x09});
    put(f, 100, {0x05});
    return f;
}

inline StatusFrame troubles()
{
    StatusFrame f = quiet();
    put(f, 68, {0x09, 0x06, 0x08, 0x10});
    return f;
}

inline StatusFrame service()
{
    StatusFrame f = quiet();
    put(f, 206, {0x01});
    return f;
}

// Slots 1, 7, 8, 10, 11 and 13 installed and connected, with the blocks of each module.
inline StatusFrame modules_online()
{
    StatusFrame f = quiet();
    for (int slot : {1, 7, 8, 10, 11, 13}) {
        put(f, slot_at(slot) + 1, {0x01});
        put(f, slot_at(slot) + 3, {0x02});
    }
    put(f, slot_at(1) + 10, {0x17});
    put(f, 654, {0x5C, 0x12, 0x20, 0x4E, 0x5A, 0x05, 0x00, 0xFE});
    put(f, 518, {0x00, 0x01, 0x00, 0x00, 0x5C, 0x35, 0xD2, 0x04, 0xA4, 0x01, 0x2C, 0x33, 0x20, 0x1C, 0x1F, 0x00, 0x03});
    put(f, 862, {0x03, 0x04});
    put(f, 514, {0x05, 0x11, 0x05, 0x02});
    put(f, slot_at(11) + 1, {0x05});
    put(f, slot_at(11) + 8, {0x0C});
    put(f, slot_at(13) + 8, {0x08});
    return f;
}

// Keypad 1 and output expander 1 without connection, the power supply's tamper open, 69.6.
inline StatusFrame modules_troubled()
{
    StatusFrame f = quiet();
    put(f, slot_at(1) + 1, {0x01});
    put(f, slot_at(1) + 3, {0x01});
    put(f, slot_at(7) + 1, {0x05});
    put(f, slot_at(7) + 3, {0x02});
    put(f, slot_at(13) + 1, {0x01});
    put(f, slot_at(13) + 3, {0x01});
    put(f, 69, {0x40});
    return f;
}

// The frame's module block as a module table, as the first frame after an identification leaves it.
inline ModuleTable module_block_of(const StatusFrame& frame)
{
    ModuleTable table{};
    std::memcpy(table.entries, frame.bytes.data() + module_states_block.offset, module_states_block.size);
    return table;
}

} // namespace live_view_frames
