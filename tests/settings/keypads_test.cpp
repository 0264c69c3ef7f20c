// keypads_test.cpp - the keypad, radio-receiver and I/O-node rules without windows: golden
// defaults, the zone rows, masks and display list, the bounded name copies, the general-option
// copies, every request's bytes, hostile radio-receiver records, and the I/O-node view of a
// status frame.
#include "settings/keypads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "link/link_block.h"
#include "panel/panel_status.h"
#include "panel/status_frame.h"
#include "settings/io_nodes.h"
#include "settings/radio_receiver.h"
#include "support/configuration_state.h"
#include "support/record_bytes.h"
#include "support/sha256.h"
#include "support/status_states.h"

namespace {

struct Keypads : testing::Test {
    ConfigurationState state;
};

TEST_F(Keypads, DefaultsGiveTheGoldenRecords)
{
    // The 0x5A fill shows any byte the defaults skip in any keypad record.
    std::memset(keypad_settings, 0x5A, sizeof keypad_settings);
    // Bytes 24 to 28 of keypad index 2 hold the options 1 1 1 0 1, and bytes 61 and 62 hold 0x04.
    // Bytes 72 to 119 list inputs 1 to 48, and byte 120 holds the count 0x30 = 48. The hashes pin
    // the rest of the record and all the records together.
    default_keypad_settings(true);
    const Bytes third = bytes(keypad_settings[2]);
    EXPECT_EQ(at(third, 24, 5), (Bytes{1, 1, 1, 0, 1}));
    EXPECT_EQ(third[61], 0x04);
    EXPECT_EQ(third[62], 0x04);
    EXPECT_EQ(at(third, 72, 48), one_to(48));
    EXPECT_EQ(third[120], 0x30);
    EXPECT_EQ(sha256_hex(third), "8ecdbf44bb76c8db11aba8c49785bb5811277023cea0bef3e8189be9b0aecb97");
    EXPECT_EQ(sha256_hex(bytes_of(keypad_settings)), "a9ff6abdf6a3fae66ba8c3759c99cefa8ea935a5a04681a22a90f2d8be787d65");

    // An all-zero record loaded from a file needs completion. Completion of keypad index 3 sets
    // state_zones to 0x08 and keeps the option that was already set.
    KeypadSettings loaded{};
    loaded.options[5] = 1;
    ASSERT_TRUE(keypad_needs_completion(loaded));
    complete_keypad_settings(3, loaded);
    EXPECT_FALSE(keypad_needs_completion(loaded));
    EXPECT_EQ(loaded.state_zones, 0x08);
    EXPECT_EQ(loaded.options[5], 1);
}

TEST_F(Keypads, ZoneRowsMasksAndTheDisplayList)
{
    // Each tick ticks[row][zone] sets bit zone in that row's mask: zone index 0 gives quick-arm
    // 0x01, index 3 gives state 0x08, and index 1 gives time 0x02. Reading the masks back must
    // give the same ticks.
    KeypadSettings keypad{};
    KeypadZoneTicks ticks{};
    ticks[0][0] = true;   // "Szybkie uzbrojenie stref", zone 1
    ticks[2][3] = true;   // "Pokaż status stref", zone 4
    ticks[1][1] = true;   // "Pokaż czas wej/wyj", zone 2
    store_keypad_zone_ticks(ticks, keypad);
    EXPECT_EQ(keypad.quick_arm_zones, 0x01);
    EXPECT_EQ(keypad.state_zones, 0x08);
    EXPECT_EQ(keypad.time_zones, 0x02);
    EXPECT_EQ(keypad_zone_ticks(keypad), ticks);

    // Ticked entry i sets bit i, so false, true, false, true gives 0x0A. Reading a mask back looks
    // only at the first count bits: 0xF0 read with count 4 is all false, and a 64-bit mask reaches
    // bit 63.
    EXPECT_EQ(checklist_to_mask({}), 0u);
    const bool four[4] = {false, true, false, true};
    EXPECT_EQ(checklist_to_mask(four), 0x0Au);
    EXPECT_EQ(mask_to_checklist(0xF0, 4), (std::vector<bool>{false, false, false, false}));   // bits 4..7 ignored
    EXPECT_EQ(mask_to_checklist(0x8000000000000001ull, 64).back(), true);

    struct Case {
        std::int8_t count;
        std::size_t shown;
    };
    // The shown count is clamped to 0 to 48: 60 shows 48, and -3 and 0 show none. Shown plus
    // hidden is always 48. The store writes the clamped count and lists the shown inputs, then the
    // hidden ones, here giving 1 to 48 unchanged.
    for (const Case c : {Case{60, 48}, Case{48, 48}, Case{0, 0}, Case{-3, 0}}) {
        KeypadSettings k{};
        std::copy_n(one_to(48).begin(), 48, k.shown_inputs);
        k.shown_input_count = c.count;
        const KeypadDisplayList list = keypad_display_list(k);
        EXPECT_EQ(list.shown.size(), c.shown) << int(c.count);
        EXPECT_EQ(list.shown.size() + list.hidden.size(), 48u);
        store_keypad_display_list(list, k);
        EXPECT_EQ(k.shown_input_count, static_cast<std::int8_t>(c.shown));
        EXPECT_EQ(Bytes(k.shown_inputs, k.shown_inputs + 48), one_to(48));
    }

    KeypadSettings moved{};
    default_keypad_settings(true);
    KeypadDisplayList list = keypad_display_list(keypad_settings[0]);
    // Moving 5 and 9 to the hidden list stores the shown inputs first (1 to 4, 6 to 8, 10 to 48),
    // then 5 and 9, with the count 46 = 0x2E.
    list.shown.erase(std::find(list.shown.begin(), list.shown.end(), 9));
    list.shown.erase(std::find(list.shown.begin(), list.shown.end(), 5));
    list.hidden = {5, 9};
    store_keypad_display_list(list, moved);
    Bytes expected = {1, 2, 3, 4, 6, 7, 8};
    for (int i = 10; i <= 48; ++i) expected.push_back(static_cast<std::uint8_t>(i));
    expected.push_back(5);
    expected.push_back(9);
    EXPECT_EQ(Bytes(moved.shown_inputs, moved.shown_inputs + 48), expected);
    EXPECT_EQ(moved.shown_input_count, 0x2E);
}

// Fault 2: every copy is bounded by its slot and ends with a NUL.
TEST_F(Keypads, NameCopiesStayInTheirSlots)
{
    KeypadSettings keypad;
    std::memset(&keypad, 0xEE, sizeof keypad);
    // A 23-character zone name goes into the 21-byte slot at 1864 as 20 characters and a NUL, and
    // byte 1885 keeps 0xEE.
    std::memset(zones[3].name, 'Z', 23);
    zones[3].name[23] = '\0';
    // The unit "ABCDE" has no NUL, so its 5-byte slot at 2909 gets ABCD and a NUL.
    std::memcpy(analog_input.unit, "ABCDE", 5);
    // 21 'I's with no NUL fill input 7's slot at 121 + 6*21 as 20 characters and a NUL.
    std::memset(input_records[6].name, 'I', 21);
    // Only the bytes up to the NUL are copied, so byte 7 of the output-name slot keeps 0xEE.
    std::memcpy(output_records[31].name, "Syrena\0", 7);
    // 20 'A's with no NUL fill the 20-byte slot at 2557 as 19 characters and a NUL.
    std::memset(analog_input.name, 'A', 20);
    copy_keypad_names(keypad);
    const Bytes b = bytes(keypad);
    EXPECT_EQ(at(b, 1864, 21), [] {
        Bytes z(20, 'Z');
        z.push_back(0);
        return z;
    }());
    EXPECT_EQ(b[1885], 0xEE);
    EXPECT_EQ(at(b, 2909, 5), (Bytes{0x41, 0x42, 0x43, 0x44, 0x00}));
    EXPECT_EQ(b[2914], 0xEE);
    EXPECT_EQ(at(b, 121 + 6 * 21, 21), [] {
        Bytes i(20, 'I');
        i.push_back(0);
        return i;
    }());
    EXPECT_EQ(std::string(keypad.output_names[31]), "Syrena");
    EXPECT_EQ(keypad.output_names[31][7], '\xEE');   // past the NUL the slot keeps its bytes
    EXPECT_EQ(at(b, 2557, 20), [] {
        Bytes a(19, 'A');
        a.push_back(0);
        return a;
    }());
    EXPECT_EQ(b[2577], 0xEE);
}

// Fault 4: every keypad's copies are refreshed, general options included.
TEST_F(Keypads, RefreshWritesEveryKeypadsCopies)
{
    default_keypad_settings(true);
    keypad_settings[3].options[3] = 1;   // "3 błędne hasła = sabotaż" on keypad 4
    std::memcpy(input_records[4].name, "Taras\0", 6);
    // The refresh copies every keypad's options into general_options in 12-byte strides. Byte 74 +
    // 12k is set for all four keypads, while byte 72 + 36 is set only by keypad 4. Input index 4's
    // name lands at byte 121 + 4*21 = 205 of each keypad record.
    refresh_keypad_copies();
    const auto opt = bytes_of(general_options);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(opt[74 + 12 * k], 0x01) << k;
    EXPECT_EQ(opt[72 + 12 * 3], 0x01);
    EXPECT_EQ(opt[72], 0x00);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_of(keypad_settings[2]).data()) + 205), "Taras");
}

TEST_F(Keypads, RequestsCarryTheirBytes)
{
    // A keypad request is 32 bytes with the command in byte 0: restart is 1 and the address screen
    // is 2.
    set_keypad_request(keypad_restart);
    Bytes expected(32, 0);
    expected[0] = 1;
    EXPECT_EQ(Bytes(keypad_request.begin(), keypad_request.end()), expected);
    set_keypad_request(keypad_address_screen);
    EXPECT_EQ(keypad_request[0], 2);

    // A radio request is 10 bytes. Deleting pilot 7 writes type 2 and then 6, one less than the
    // pilot number.
    set_radio_receiver_request(radio_delete_pilot, 7);
    EXPECT_EQ(Bytes(radio_receiver_request.begin(), radio_receiver_request.end()), (Bytes{2, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
    radio_receiver_request.fill(0);
    // In the output-settings request, each pair writes its first number plus one and then its
    // value: (2, 255) gives 03 FF, (0, 1) gives 01 01, and byte 9 stays 0. A later delete of pilot
    // 7 rewrites only bytes 0 and 1 and leaves the rest as it was.
    set_radio_receiver_request(radio_output_settings, 1, {{{2, 255}, {1, 40}, {0, 1}, {3, 10}}});
    EXPECT_EQ(Bytes(radio_receiver_request.begin(), radio_receiver_request.end()),
              (Bytes{0x04, 0x03, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}));
    set_radio_receiver_request(radio_delete_pilot, 7);
    EXPECT_EQ(Bytes(radio_receiver_request.begin(), radio_receiver_request.end()),
              (Bytes{0x02, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}));
    set_radio_receiver_request(radio_delete_all_pilots);
    EXPECT_EQ(radio_receiver_request[0], 3);
    EXPECT_EQ(radio_receiver_request[1], 6);

    // The settings request starts with 0xF3 and puts node index 1's tick in byte 5. Delete-all
    // writes F5 FF, and learn-off writes F4 00.
    std::array<bool, io_node_count> local{};
    local[1] = true;
    set_io_node_settings_request(local);
    Bytes io(32, 0);
    io[0] = 0xF3;
    io[5] = 0x01;
    EXPECT_EQ(Bytes(io_node_request.begin(), io_node_request.end()), io);
    io_node_request.fill(0);
    set_io_node_delete_request(io_node_all);
    EXPECT_EQ(at(Bytes(io_node_request.begin(), io_node_request.end()), 0, 3), (Bytes{0xF5, 0xFF, 0x00}));
    set_io_node_learn_request(false);
    EXPECT_EQ(at(Bytes(io_node_request.begin(), io_node_request.end()), 0, 2), (Bytes{0xF4, 0x00}));
}

// Each request as the communication task sends it on the cable: the command byte and the request
// in one 64-byte block 19 01 FE, 0x1A after the message, zeros, the CRC high byte first.
TEST_F(Keypads, RequestsGoOnTheCableAsThePinnedBlocks)
{
    struct Case {
        const char* name;
        std::function<Bytes()> message;
        Bytes head;
        std::uint8_t crc_high, crc_low;
    };
    // Puts the command byte in front of the request: 0x2B for keypads, 0x15 for the radio receiver
    // and 0x2A for I/O nodes.
    const auto with_code = [](std::uint8_t code, const auto& request) {
        Bytes m;
        m.reserve(1 + request.size());
        m.push_back(code);
        m.insert(m.end(), request.begin(), request.end());
        return m;
    };
    const Case cases[] = {
        {"Restart  paneli", [&] { set_keypad_request(keypad_restart); return with_code(0x2B, keypad_request); },
         {0x2B, 0x01}, 0xC4, 0x40},
        {"Pokaż ekran wybóru adresu", [&] { set_keypad_request(keypad_address_screen); return with_code(0x2B, keypad_request); },
         {0x2B, 0x02}, 0xF0, 0x44},
        {"type 4 on a fresh buffer",
         [&] {
             radio_receiver_request.fill(0);
             set_radio_receiver_request(radio_output_settings, 1, {{{2, 255}, {1, 40}, {0, 1}, {3, 10}}});
             return with_code(0x15, radio_receiver_request);
         },
         {0x15, 0x04, 0x03, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}, 0xB9, 0xC3},
        {"then pilot 7", [&] { set_radio_receiver_request(radio_delete_pilot, 7); return with_code(0x15, radio_receiver_request); },
         {0x15, 0x02, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}, 0x55, 0x46},
        {"pilot 7 on a fresh buffer",
         [&] {
             radio_receiver_request.fill(0);
             set_radio_receiver_request(radio_delete_pilot, 7);
             return with_code(0x15, radio_receiver_request);
         },
         {0x15, 0x02, 0x06, 0, 0, 0, 0, 0, 0, 0, 0}, 0xC2, 0x90},
        {"0xF3 with node 2 ticked",
         [&] {
             std::array<bool, io_node_count> local{};
             local[1] = true;
             set_io_node_settings_request(local);
             return with_code(0x2A, io_node_request);
         },
         {0x2A, 0xF3, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, 0x0A, 0x32},
        {"every node deleted on a fresh buffer",
         [&] {
             io_node_request.fill(0);
             set_io_node_delete_request(io_node_all);
             return with_code(0x2A, io_node_request);
         },
         {0x2A, 0xF5, 0xFF, 0x00}, 0x22, 0x93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes message = c.message();
        // The block is 3 header bytes, 64 data bytes with 0x1A right after the message, then the
        // CRC at bytes 67 and 68. The "then pilot 7" case relies on the buffer the case before it
        // left, because the cases run in order.
        const Bytes block = make_link_block(message, link_block_size(message.size()), 1, BlockCheck::crc16).bytes;
        ASSERT_EQ(block.size(), 3u + 64 + 2);
        EXPECT_EQ(at(block, 0, 3), (Bytes{0x19, 0x01, 0xFE}));
        EXPECT_EQ(at(block, 3, c.head.size()), c.head);
        EXPECT_EQ(block[3 + message.size()], 0x1A);
        EXPECT_EQ(at(block, 67, 2), (Bytes{c.crc_high, c.crc_low}));
    }
}

TEST_F(Keypads, HostileRadioReceiverRecordsShowNoSelectionAndComeBackAs15)
{
    RadioReceiverSettings record;
    std::memset(&record, 0, sizeof record);
    // Function 7 with zone 9 is outside both lists, so the view selects neither, and the byte is
    // stored back as 0xFF. Byte 0x32 reads as function 2, zone 3 and comes back unchanged.
    record.buttons[0].function_zone = 0x97;   // function 7, zone 9
    record.buttons[1].function_zone = 0x32;   // function 2, zone 3
    record.buttons[1].add_number = 5;
    // sms_on has 31 bytes with no NUL, so it shows 31 characters and is stored as 30 and a NUL;
    // low_battery_sms goes from 32 to 31. add_number 5 is shown ticked and stored as 1. send_mask
    // 0x81 ticks the first and eighth entries, and the reserved byte keeps 0x77.
    std::memset(record.buttons[2].sms_on, 'x', 31);
    std::memset(record.low_battery_sms, 'b', 32);
    record.send_mask = 0x81;
    record.reserved_290[3] = 0x77;
    const RadioReceiverForm view = radio_receiver_form(record);
    EXPECT_FALSE(view.buttons[0].function);
    EXPECT_FALSE(view.buttons[0].zone);
    EXPECT_EQ(view.buttons[1].function, 2);
    EXPECT_EQ(view.buttons[1].zone, 3);
    EXPECT_TRUE(view.buttons[1].add_number);
    EXPECT_EQ(view.buttons[2].sms_on.size(), 31u);
    EXPECT_EQ(view.low_battery_sms.size(), 32u);
    EXPECT_TRUE(view.send_to[0]);
    EXPECT_TRUE(view.send_to[7]);
    RadioReceiverSettings stored = record;
    read_radio_receiver(view, stored);
    EXPECT_EQ(stored.buttons[0].function_zone, 0xFF);
    EXPECT_EQ(stored.buttons[1].function_zone, 0x32);
    EXPECT_EQ(stored.buttons[1].add_number, 1);
    EXPECT_EQ(std::string(stored.buttons[2].sms_on), std::string(30, 'x'));
    EXPECT_EQ(std::string(stored.low_battery_sms), std::string(31, 'b'));
    EXPECT_EQ(stored.send_mask, 0x81);
    EXPECT_EQ(stored.reserved_290[3], 0x77);
}

// The io_nodes state's frame, its hub flags (tamper, learning) replaced when asked.
StatusFrame io_nodes_frame(std::uint8_t header_flags = 0x03)
{
    // Takes the io_nodes state's frame and replaces the hub flags byte at the block offset plus 2.
    // The default 0x03 has tamper and learning set.
    StatusFrame frame = status_frame_of(StatusState::io_nodes);
    frame.bytes[io_node_block.offset + 2] = header_flags;
    return frame;
}

TEST_F(Keypads, IoNodeViewOfTheStatusFrame)
{
    // The installed slot with state 2 counts as connected, and state 1 below as offline. Clearing
    // io_node_view_loaded makes the next frame the first one, which sets the local-control ticks.
    module_table.entries[io_node_slot].flags = 1;
    module_table.entries[io_node_slot].state = 2;
    io_node_view_loaded = false;
    const IoNodeShow show = show_io_nodes(io_nodes_frame());
    ASSERT_TRUE(show.connected);
    EXPECT_EQ(show.gateway, (std::array<std::string, 4>{"Jest", "1.5", "Otwarty", "Włączony"}));
    EXPECT_EQ(show.learn_caption, true);
    EXPECT_TRUE(show.set_local_control);
    // Gateway cell (1, 3) is red while the flags carry 0x03, and goes back to the window colour
    // after a 0x00 frame.
    EXPECT_EQ(io_gateway_cell_colour(1, 3), IoCellColour::red);

    const IoNodeRow& r1 = show.rows[0];
    EXPECT_EQ(r1.id, "12.3");
    EXPECT_EQ(r1.mac, "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(r1.output_picture, 1);
    EXPECT_EQ(r1.voltage, "230");
    EXPECT_EQ(r1.current, "1.2");
    EXPECT_EQ(r1.power, "276");
    EXPECT_EQ(r1.event_picture, 0);
    EXPECT_EQ(r1.press, "Nac.długie");
    EXPECT_TRUE(r1.local_control);
    EXPECT_EQ(r1.ber, "3");
    EXPECT_EQ(io_node_cell_colour(2, 1), IoCellColour::window);

    EXPECT_FALSE(show.rows[1].present);
    EXPECT_EQ(show.rows[1].id, "Brak");
    EXPECT_EQ(io_node_cell_colour(4, 2), IoCellColour::grey);
    // Row 2 has no node, so all ten of its columns are fixed.
    for (int c = 0; c < 10; ++c) EXPECT_TRUE(io_node_cell_fixed(c, 2)) << c;

    const IoNodeRow& r3 = show.rows[2];
    EXPECT_EQ(r3.id, "1.0");
    EXPECT_EQ(r3.mac, "00:00:00:00:00:00");
    EXPECT_EQ(r3.output_picture, io_picture_absent);
    EXPECT_EQ(r3.voltage, "---");
    EXPECT_EQ(r3.current, "---");
    EXPECT_EQ(r3.power, "---");
    EXPECT_EQ(r3.event_picture, 1);
    EXPECT_EQ(r3.press, "Nac.krótkie");
    EXPECT_FALSE(r3.local_control);
    EXPECT_EQ(r3.ber, "7");
    EXPECT_EQ(io_node_cell_colour(1, 3), IoCellColour::yellow);
    EXPECT_EQ(io_node_cell_colour(1, 4), IoCellColour::red);
    EXPECT_EQ(show.rows[7].ber, "---");

    // Only columns 8 and 9 are editable, and only on rows 1, 3, 4 and 8.
    for (int row = 0; row <= 8; ++row)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(io_node_cell_editable(c, row), (c == 8 || c == 9) && (row == 1 || row == 3 || row == 4 || row == 8))
                << c << "," << row;

    // Later frames leave the ticks; learning on, on, off changes the caption twice in all.
    EXPECT_FALSE(show_io_nodes(io_nodes_frame()).set_local_control);
    EXPECT_FALSE(show_io_nodes(io_nodes_frame()).learn_caption);
    EXPECT_EQ(show_io_nodes(io_nodes_frame(0x00)).learn_caption, false);
    EXPECT_EQ(io_gateway_cell_colour(1, 3), IoCellColour::window);

    // State 1 shows the gateway as absent and clears io_node_view_loaded. The view's hub_flags
    // keep 0x00 from the last 0x00 frame.
    module_table.entries[io_node_slot].state = 1;
    const IoNodeShow offline = show_io_nodes(io_nodes_frame());
    EXPECT_FALSE(offline.connected);
    EXPECT_EQ(offline.gateway[0], "Brak");
    EXPECT_FALSE(io_node_view_loaded);
    EXPECT_EQ(io_node_view.hub_flags, 0x00);   // the view keeps the last frame's copy
}

} // namespace
