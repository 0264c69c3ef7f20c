// status_frame.cpp - the bounded field readers of the status frame. Any thread; no state.
#include "panel/status_frame.h"

#include <limits>

// The offset is a frame offset, not an index into the trouble bytes. For example, 71 reads frame
// byte 71, while 67 or 73 give 0.
std::uint8_t MainStatus::trouble_byte(std::size_t offset) const
{
    if (offset < main_status_at::troubles || offset >= main_status_at::troubles + trouble_byte_count) return 0;
    return b_.u8(offset);
}

std::array<std::uint8_t, trouble_byte_count> MainStatus::trouble_bytes() const
{
    // out[0..4] hold frame bytes 68..72; this span lies well inside the 220-byte main block.
    std::array<std::uint8_t, trouble_byte_count> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = b_.u8(main_status_at::troubles + i);
    return out;
}

float MainStatus::temperature(int sensor) const
{
    // Sensor n lies at 128 + 16n, so sensor 3 is read from bytes 176..179. NaN for a bad index
    // differs from no_temperature_sensor (-999).
    if (sensor < 0 || sensor >= frame_temperature_count) return std::numeric_limits<float>::quiet_NaN();
    return b_.f32(main_status_at::temperatures + 16 * static_cast<std::size_t>(sensor));
}

int MainStatus::signal_level() const
{
    // The four bits are two's complement. For example, byte 0x1E gives nibble 15, which becomes
    // -1, and byte 0x0E gives 7.
    const int nibble = (b_.u8(main_status_at::signal) >> 1) & 0x0F;
    return nibble >= 8 ? nibble - 16 : nibble;
}

std::string MainStatus::operator_name_bytes() const
{
    std::string name;
    for (std::size_t i = 0; i < main_status_at::operator_name_size; ++i) {
        const std::uint8_t c = b_.u8(main_status_at::operator_name + i);
        if (c == 0) break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

std::array<std::uint8_t, 6> MainStatus::panel_clock() const
{
    std::array<std::uint8_t, 6> clock{};
    for (std::size_t i = 0; i < clock.size(); ++i) clock[i] = b_.u8(main_status_at::panel_clock + i);
    return clock;
}

std::size_t MainStatus::zone_at(int zone)
{
    // Returning the block size makes every u8 read there, and at +1, give 0. A bad zone therefore
    // reads as state 0 with no memory or night arming. Zone 2 starts at 76 + 16 = 92.
    if (zone < 0 || zone >= frame_zone_count) return main_status_block.size;
    return main_status_at::zones + 8 * static_cast<std::size_t>(zone);
}

std::uint16_t StatusFrame::input_line_value(int input) const
{
    if (input < 0 || input >= frame_input_count) return 0;
    return block(input_line_values_block).u16(2 * static_cast<std::size_t>(input));
}

ModuleEntry StatusFrame::frame_module_state(int slot) const
{
    ModuleEntry entry{};
    if (slot < 0 || slot >= static_cast<int>(module_slot_count)) return entry;
    // Slot 17 ends at 316 + 11 * 18 = 514, the module block's end, so the bounds check keeps this
    // raw copy inside the frame.
    std::memcpy(&entry, bytes.data() + module_states_block.offset + sizeof(ModuleEntry) * static_cast<std::size_t>(slot),
                sizeof entry);
    return entry;
}

KeypadStatus StatusFrame::keypad_status(int keypad) const
{
    if (keypad < 1 || keypad > 4) return KeypadStatus{FrameBytes{}};
    // Keypad 2 is bytes 12..23 of the keypad block. Outside 1..4 an empty reader makes every field
    // read 0.
    return KeypadStatus{block(keypad_block).sub(keypad_record_size * static_cast<std::size_t>(keypad - 1),
                                                keypad_record_size)};
}

ModuleEntry module_entry(const ModuleTable& table, int slot)
{
    if (slot < 0 || slot >= static_cast<int>(module_slot_count)) return ModuleEntry{};
    return table.entries[slot];
}
