// StatusFrame: the blocks at their offsets, little-endian fields, and reads that stay inside
// their block whatever index the caller passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "panel/status_frame.h"

namespace {

// Writes the listed bytes one after another from offset at, so a little-endian field is given
// lowest byte first: {0x05, 0x00, 0x00, 0x80} becomes 0x80000005.
void put(StatusFrame& frame, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    std::size_t i = at;
    for (std::uint8_t b : bytes) frame.bytes[i++] = b;
}

TEST(StatusFrame, ReadsMainStatusFields)
{
    StatusFrame frame;
    put(frame, 0, {0x07});
    put(frame, 48, {0x05, 0x00, 0x00, 0x80});
    put(frame, 76, {0x12, 0x09});                     // zone 1: state 2, memory and night arming
    put(frame, 128, {0x00, 0xC0, 0x79, 0xC4});        // -999
    // Byte 184 is the modem state and 185 the link flags. In byte 186 the level sits in bits 1 to
    // 4, so 0x08 gives 4 with bit 0 clear. Byte 187 read as a signed byte gives 0xB9 = 185 - 256 =
    // -71 dBm.
    put(frame, 184, {0x03, 0x20, 0x08, 0xB9});
    // The name is read up to its NUL, so the 'x' after it never reaches the string.
    put(frame, 190, {'P', 'l', 'u', 's', 0, 'x'});
    // 0x35E8 = 13800 millivolts.
    put(frame, 200, {0xE8, 0x35});
    put(frame, 206, {0x01});
    // The clock bytes are returned as stored: 0x18 = 24 and 0x0E = 14.
    put(frame, 208, {0x18, 0x03, 0x05, 0x0E, 0x07, 0x09});

    const MainStatus main = frame.main_status();
    EXPECT_EQ(main.red_mask(), 7u);
    EXPECT_EQ(main.outputs(), 0x80000005u);
    EXPECT_EQ(main.zone_state(0), 2);
    EXPECT_TRUE(main.zone_alarm_memory(0));
    EXPECT_TRUE(main.zone_night_arming(0));
    EXPECT_FLOAT_EQ(main.temperature(0), -999.0f);
    EXPECT_EQ(main.modem(), 0x03);
    EXPECT_EQ(main.link_flags(), 0x20);
    EXPECT_FALSE(main.net_monitor_follows());
    EXPECT_EQ(main.signal_level(), 4);
    EXPECT_EQ(main.signal_dbm(), -71);
    EXPECT_EQ(main.operator_name_bytes(), "Plus");
    EXPECT_EQ(main.supply_millivolts(), 13800);
    EXPECT_TRUE(main.service_mode());
    EXPECT_EQ(main.panel_clock(), (std::array<std::uint8_t, 6>{24, 3, 5, 14, 7, 9}));
}

TEST(StatusFrame, SignalLevelIsASignedNibble)
{
    // The level is the signed nibble in bits 1 to 4 of byte 186. 0x1E >> 1 = 0x0F gives -1, and
    // 0x10 >> 1 = 8 gives -8. For 0xE4, 0xE4 >> 1 = 0x72 keeps only 0x2, so the bits above the
    // nibble drop out.
    struct LevelCase { const char* name; std::uint8_t byte186; int level; };
    const LevelCase cases[] = {
        {"level 4, report flag set", 0x09, 4},
        {"level 7", 0x0E, 7},
        {"level -1", 0x1E, -1},
        {"level -8", 0x10, -8},
        {"upper bits ignored", 0xE0 | 0x04, 2},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame frame;
        frame.bytes[186] = c.byte186;
        EXPECT_EQ(frame.main_status().signal_level(), c.level);
    }
}

TEST(StatusFrame, OperatorNameStopsAtTenBytes)
{
    StatusFrame frame;
    // Ten bytes with no NUL. The read stops at the tenth byte, so the 'Z' at 200 stays out.
    std::memset(frame.bytes.data() + 190, 'A', 10);
    frame.bytes[200] = 'Z';   // the supply voltage follows the name
    EXPECT_EQ(frame.main_status().operator_name_bytes(), "AAAAAAAAAA");
}

TEST(StatusFrame, ModuleBlocksAtTheirOffsets)
{
    StatusFrame frame;
    // Module entries are 11 bytes each from offset 316, so slot 7 starts at 393.
    put(frame, 316 + 11 * 7, {0xCC, 0x05, 0x04, 0x02});   // slot 7: installed, tamper, state 2
    // Byte 514 as a signed byte gives remote -1. Byte 515 = 0x11 has button bit 0 set and bit 1
    // clear. Byte 516 = 0x15 holds outputs 0 and 2 plus the programming bit 0x10, and byte 517 is
    // the result.
    put(frame, 514, {0xFF, 0x11, 0x15, 0x02});
    // Little-endian words: 0x355C = 13660 mV, 0x04D2 = 1234 mA, 0x01A4 = 420 mA, 0x332C = 13100 mV
    // and 0x1C20 = 7200 mAh. After them come 0x1F = 31 degrees and, at 518 + 16, fault code 3.
    put(frame, 518, {0, 1, 0, 0, 0x5C, 0x35, 0xD2, 0x04, 0xA4, 0x01, 0x2C, 0x33, 0x20, 0x1C, 0x1F, 0x00, 0x03});
    // 0x125C = 4700, 0x4E20 = 20000, 0x055A = 1370, then the tamper byte and 0xFE, which gives -2
    // degrees as a signed byte.
    put(frame, 654 + 12, {0x5C, 0x12, 0x20, 0x4E, 0x5A, 0x05, 0x01, 0xFE});
    // Video bits 0 and 1 in the first byte, motion bit 2 in the second.
    put(frame, 862, {0x03, 0x04});
    // Line values are two bytes each from 220, so input 47 sits at 314. The 48 values end at 316,
    // where the module entries begin.
    put(frame, 220 + 2 * 47, {0x20, 0x4E});

    EXPECT_TRUE(frame.module_installed(slot_power_supply));
    EXPECT_FALSE(frame.module_installed(slot_camera));
    EXPECT_EQ(frame.frame_module_state(slot_power_supply).state, 2);
    EXPECT_EQ(frame.input_line_value(47), 20000);

    const RadioReceiverStatus radio = frame.radio_receiver_status();
    EXPECT_EQ(radio.remote_number(), -1);
    EXPECT_TRUE(radio.button_pressed(0));
    EXPECT_FALSE(radio.button_pressed(1));
    EXPECT_TRUE(radio.battery_low());
    EXPECT_TRUE(radio.output_on(0));
    EXPECT_TRUE(radio.output_on(2));
    EXPECT_TRUE(radio.programming());
    EXPECT_EQ(radio.result(), 2);

    const PowerSupplyStatus power = frame.power_supply_status();
    EXPECT_TRUE(power.mains_present());
    EXPECT_EQ(power.output_millivolts(), 13660);
    EXPECT_EQ(power.output_milliamps(), 1234);
    EXPECT_EQ(power.battery_milliamps(), 420);
    EXPECT_EQ(power.battery_millivolts(), 13100);
    EXPECT_EQ(power.battery_charge_mah(), 7200);
    EXPECT_EQ(power.board_temperature(), 31);
    EXPECT_EQ(power.fault_code(), 3);

    const KeypadStatus keypad = frame.keypad_status(2);
    EXPECT_EQ(keypad.line_value_i1(), 4700);
    EXPECT_EQ(keypad.line_value_i2(), 20000);
    EXPECT_EQ(keypad.supply_10mv(), 1370);
    EXPECT_TRUE(keypad.tamper_open());
    EXPECT_EQ(keypad.temperature(), -2);

    EXPECT_TRUE(frame.camera_status().video(0));
    EXPECT_TRUE(frame.camera_status().video(1));
    EXPECT_FALSE(frame.camera_status().motion(1));
    EXPECT_TRUE(frame.camera_status().motion(2));
}

TEST(StatusFrame, IndexesOutsideTheirRangeReadNothing)
{
    StatusFrame frame;
    // With every byte 0xFF, any read that stayed in range would be non-zero. A zero or NaN
    // therefore shows that the read was refused.
    frame.bytes.fill(0xFF);
    const MainStatus main = frame.main_status();
    EXPECT_EQ(frame.block(main_status_block).u16(219), 0);   // would reach the line values
    // The camera block is two bytes, so a four-byte read at 0 and a byte read at 2 both fall
    // outside it.
    EXPECT_EQ(frame.block(camera_block).u32(0), 0u);
    EXPECT_EQ(frame.block(camera_block).u8(2), 0);
    // The zone accessors take indexes 0 to 3.
    EXPECT_EQ(main.zone_state(4), 0);
    EXPECT_EQ(main.zone_state(-1), 0);
    // trouble_byte takes frame offsets, and only 68 to 72 are in range.
    EXPECT_EQ(main.trouble_byte(73), 0);
    EXPECT_EQ(main.trouble_byte(67), 0);
    // An out-of-range temperature gives NaN rather than 0, so it cannot pass for a reading.
    EXPECT_TRUE(std::isnan(main.temperature(4)));
    EXPECT_EQ(frame.input_line_value(48), 0);
    EXPECT_EQ(frame.input_line_value(-1), 0);
    // The module slots run from 0 to 17.
    EXPECT_FALSE(frame.module_installed(18));
    EXPECT_FALSE(frame.module_installed(-1));
    EXPECT_EQ(frame.keypad_status(0).line_value_i1(), 0);
    EXPECT_EQ(frame.keypad_status(5).temperature(), 0);
    EXPECT_FALSE(frame.radio_receiver_status().button_pressed(4));
    EXPECT_FALSE(frame.camera_status().video(4));
    // A bit index must be 0 to 7.
    EXPECT_FALSE(frame.block(main_status_block).bit(0, 8));
}

} // namespace
