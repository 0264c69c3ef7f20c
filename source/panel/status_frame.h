// status_frame.h - the panel's 1100-byte reply to cmd_status as a value: its blocks, the fields
// the live views read, and little-endian readers that never read past a block. No Qt.
// The communication task fills one on its thread and hands the window thread a copy per frame,
// so a view never reads bytes that the task may be writing.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "image/section_structures.h"

static_assert(std::endian::native == std::endian::little, "the frame is little-endian");

inline constexpr std::size_t status_frame_size = 1100;
// The network-monitor report that may follow a frame.
inline constexpr std::size_t net_monitor_capacity = 512;

// Where each block of the frame lies.
struct FrameBlock {
    std::size_t offset;
    std::size_t size;
};
inline constexpr FrameBlock main_status_block{0, 220};
inline constexpr FrameBlock input_line_values_block{220, 96};      // 48 x u16, ohms
inline constexpr FrameBlock module_states_block{316, 198};         // 18 ModuleEntry
inline constexpr FrameBlock radio_receiver_block{514, 4};
inline constexpr FrameBlock power_supply_block{518, 18};
inline constexpr FrameBlock hub_block{536, 118};
inline constexpr FrameBlock keypad_block{654, 48};                 // 4 records of 12 bytes
inline constexpr FrameBlock io_node_block{702, 160};
inline constexpr FrameBlock camera_block{862, 2};
static_assert(module_states_block.size == module_slot_count * sizeof(ModuleEntry));
static_assert(camera_block.offset + camera_block.size + 236 == status_frame_size);

// A bounded little-endian reader over one block. A read that does not fit returns 0.
class FrameBytes {
public:
    constexpr FrameBytes() = default;
    explicit constexpr FrameBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    std::uint8_t u8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    std::int8_t i8(std::size_t at) const { return static_cast<std::int8_t>(u8(at)); }
    bool bit(std::size_t at, int bit) const { return bit >= 0 && bit < 8 && ((u8(at) >> bit) & 1) != 0; }
    std::uint16_t u16(std::size_t at) const { return read<std::uint16_t>(at); }
    std::int16_t i16(std::size_t at) const { return read<std::int16_t>(at); }
    std::uint32_t u32(std::size_t at) const { return read<std::uint32_t>(at); }
    std::uint64_t u64(std::size_t at) const { return read<std::uint64_t>(at); }
    float f32(std::size_t at) const { return read<float>(at); }
    FrameBytes sub(std::size_t at, std::size_t count) const;   // clipped to the block

private:
    template <class T>
    T read(std::size_t at) const
    {
        T value{};
        if (at <= bytes_.size() && bytes_.size() - at >= sizeof(T)) std::memcpy(&value, bytes_.data() + at, sizeof(T));
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

inline FrameBytes FrameBytes::sub(std::size_t at, std::size_t count) const
{
    if (at >= bytes_.size()) return FrameBytes{};
    return FrameBytes{bytes_.subspan(at, std::min(count, bytes_.size() - at))};
}

// Offsets of main_status that the views read (everything else is unused).
namespace main_status_at {
inline constexpr std::size_t red_mask = 0;        // u64: bit i input i+1 red, clear green
inline constexpr std::size_t orange_mask = 8;     // u64
inline constexpr std::size_t grey_mask = 16;      // u64
inline constexpr std::size_t warning_mask = 24;   // u64: the warning triangle; not 0 adds IDS_50
inline constexpr std::size_t outputs = 48;        // u32: bit i output i+1 on
inline constexpr std::size_t troubles = 68;       // 5 trouble bytes, 68..72
inline constexpr std::size_t zones = 76;          // 4 x 8 bytes
inline constexpr std::size_t analog_raw = 108;    // u32
inline constexpr std::size_t analog_scaled = 112; // float
inline constexpr std::size_t temperatures = 128;  // 4 floats, 16 bytes apart
inline constexpr std::size_t modem = 184;
inline constexpr std::size_t link_flags = 185;
inline constexpr std::size_t signal = 186;        // bit 0 a report follows; bits 1..4 level
inline constexpr std::size_t signal_dbm = 187;    // signed
inline constexpr std::size_t sending = 189;       // not 0: a message is being sent
inline constexpr std::size_t operator_name = 190; // 10 bytes, NUL-terminated or not
inline constexpr std::size_t operator_name_size = 10;
inline constexpr std::size_t supply_mv = 200;     // u16
inline constexpr std::size_t service = 206;       // bit 0 service mode
inline constexpr std::size_t panel_clock = 208;   // year - 2000, month, day, hour, minute, second
} // namespace main_status_at

inline constexpr std::size_t trouble_byte_count = 5;
inline constexpr int frame_input_count = 48;    // inputs a frame can draw
inline constexpr int frame_output_count = 32;
inline constexpr int frame_zone_count = 4;
inline constexpr int frame_temperature_count = 4;
inline constexpr float no_temperature_sensor = -999.0f;
inline constexpr float temperature_supply_problem = 85.0f;

// The named fields of the main block.
class MainStatus {
public:
    explicit MainStatus(FrameBytes bytes) : b_(bytes) {}

    std::uint64_t red_mask() const { return b_.u64(main_status_at::red_mask); }
    std::uint64_t orange_mask() const { return b_.u64(main_status_at::orange_mask); }
    std::uint64_t grey_mask() const { return b_.u64(main_status_at::grey_mask); }
    std::uint64_t warning_mask() const { return b_.u64(main_status_at::warning_mask); }
    std::uint32_t outputs() const { return b_.u32(main_status_at::outputs); }
    // Trouble byte 68..72 by its frame offset; 0 for any other offset.
    std::uint8_t trouble_byte(std::size_t offset) const;
    bool trouble(std::size_t offset, int bit) const { return ((trouble_byte(offset) >> bit) & 1) != 0; }
    std::array<std::uint8_t, trouble_byte_count> trouble_bytes() const;
    // Zones 0..3 (zone 1 to 4): the low nibble of byte 0, the two memory bits, night arming.
    int zone_state(int zone) const { return b_.u8(zone_at(zone)) & 0x0F; }
    bool zone_alarm_memory(int zone) const { return (b_.u8(zone_at(zone) + 1) & 0x03) != 0; }
    bool zone_night_arming(int zone) const { return b_.bit(zone_at(zone) + 1, 3); }
    std::uint32_t analog_raw() const { return b_.u32(main_status_at::analog_raw); }
    float analog_scaled() const { return b_.f32(main_status_at::analog_scaled); }
    float temperature(int sensor) const;   // sensors 0..3; NaN outside
    std::uint8_t modem() const { return b_.u8(main_status_at::modem); }
    std::uint8_t link_flags() const { return b_.u8(main_status_at::link_flags); }
    bool net_monitor_follows() const { return b_.bit(main_status_at::signal, 0); }
    int signal_level() const;   // bits 1..4 of byte 186 as a signed 4-bit number, -8..7
    int signal_dbm() const { return b_.i8(main_status_at::signal_dbm); }
    bool message_sending() const { return b_.u8(main_status_at::sending) != 0; }
    // The operator's name in the panel's code page: up to the first NUL, at most 10 bytes.
    std::string operator_name_bytes() const;
    std::uint16_t supply_millivolts() const { return b_.u16(main_status_at::supply_mv); }
    bool service_mode() const { return b_.bit(main_status_at::service, 0); }
    std::array<std::uint8_t, 6> panel_clock() const;

private:
    static std::size_t zone_at(int zone);   // past the block for a zone outside 0..3
    FrameBytes b_;
};

// Module slots whose installed bit in the frame's module block selects a view.
enum ModuleSlot : int {
    slot_keypad_1 = 1, slot_keypad_2 = 2, slot_keypad_3 = 3, slot_keypad_4 = 4,
    slot_hub = 6, slot_power_supply = 7, slot_camera = 8, slot_io_nodes = 9,
    slot_radio_receiver = 10, slot_input_expander_1 = 11, slot_input_expander_2 = 12,
    slot_output_expander_1 = 13, slot_output_expander_2 = 14,
};
// ModuleEntry.state: no connection with the module, and connected.
inline constexpr std::uint8_t module_state_no_connection = 1;
inline constexpr std::uint8_t module_state_connected = 2;
inline constexpr std::uint8_t module_flag_installed = 0x01;
inline constexpr std::uint8_t module_flag_tamper = 0x04;

// radio_receiver_status (4 bytes).
class RadioReceiverStatus {
public:
    explicit RadioReceiverStatus(FrameBytes bytes) : b_(bytes) {}
    int remote_number() const { return b_.i8(0); }
    bool button_pressed(int button) const { return button >= 0 && button < 4 && b_.bit(1, button); }  // 0..3
    bool battery_low() const { return b_.bit(1, 4); }
    bool output_on(int output) const { return output >= 0 && output < 4 && b_.bit(2, output); }       // 0..3
    bool programming() const { return b_.bit(2, 4); }
    bool supply_bit_5() const { return b_.bit(2, 5); }
    bool supply_bit_6() const { return b_.bit(2, 6); }
    std::uint8_t result() const { return b_.u8(3); }   // 0 none; 1..6 have a text

private:
    FrameBytes b_;
};

// power_supply_status (18 bytes).
class PowerSupplyStatus {
public:
    explicit PowerSupplyStatus(FrameBytes bytes) : b_(bytes) {}
    bool mains_present() const { return b_.u8(1) == 1; }
    std::uint16_t output_millivolts() const { return b_.u16(4); }
    std::uint16_t output_milliamps() const { return b_.u16(6); }
    std::uint16_t battery_milliamps() const { return b_.u16(8); }
    std::uint16_t battery_millivolts() const { return b_.u16(10); }
    std::int16_t battery_charge_mah() const { return b_.i16(12); }
    std::int16_t board_temperature() const { return b_.i16(14); }
    std::uint8_t fault_code() const { return b_.u8(16); }   // 0 none; 1..6 have a text

private:
    FrameBytes b_;
};

// One record of keypad_status (12 bytes).
class KeypadStatus {
public:
    explicit KeypadStatus(FrameBytes bytes) : b_(bytes) {}
    std::uint16_t line_value_i1() const { return b_.u16(0); }   // ohms
    std::uint16_t line_value_i2() const { return b_.u16(2); }
    std::uint16_t supply_10mv() const { return b_.u16(4); }     // tens of millivolts
    bool tamper_open() const { return b_.u8(6) != 0; }
    int temperature() const { return b_.i8(7); }

private:
    FrameBytes b_;
};
inline constexpr std::size_t keypad_record_size = 12;

// camera_status (2 bytes); channels 0..3.
class CameraStatus {
public:
    explicit CameraStatus(FrameBytes bytes) : b_(bytes) {}
    bool video(int channel) const { return channel >= 0 && channel < 4 && b_.bit(0, channel); }
    bool motion(int channel) const { return channel >= 0 && channel < 4 && b_.bit(1, channel); }

private:
    FrameBytes b_;
};

struct StatusFrame {
    std::array<std::uint8_t, status_frame_size> bytes{};
    // The formatted network-monitor line of this frame; empty when none came.
    std::string net_monitor_text;
    // Set on the first frame after an identification or a configuration read: the window thread
    // copies the frame's module block into module_table before the views run.
    bool adopt_module_block = false;

    FrameBytes block(FrameBlock b) const { return FrameBytes{std::span(bytes).subspan(b.offset, b.size)}; }

    // The blocks, by their names.
    MainStatus main_status() const { return MainStatus{block(main_status_block)}; }
    std::uint16_t input_line_value(int input) const;   // inputs 0..47; 0 outside
    // The frame's module block: the entry of a slot (zero outside 0..17) and its installed bit.
    ModuleEntry frame_module_state(int slot) const;
    bool module_installed(int slot) const { return (frame_module_state(slot).flags & module_flag_installed) != 0; }
    RadioReceiverStatus radio_receiver_status() const { return RadioReceiverStatus{block(radio_receiver_block)}; }
    PowerSupplyStatus power_supply_status() const { return PowerSupplyStatus{block(power_supply_block)}; }
    FrameBytes hub_status() const { return block(hub_block); }
    KeypadStatus keypad_status(int keypad) const;       // keypads 1..4; zero bytes outside
    FrameBytes io_node_status() const { return block(io_node_block); }
    CameraStatus camera_status() const { return CameraStatus{block(camera_block)}; }
};

// The module entry of a slot in a table; a zero entry outside 0..17.
ModuleEntry module_entry(const ModuleTable& table, int slot);
