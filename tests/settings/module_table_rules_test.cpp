// module_table_rules_test.cpp - the module tables' defaults (golden bytes from the format), the
// installed modules both tables agree on, the display names of inputs and outputs, the take-over
// of a detection, and the writers refused off the window thread.
#include "settings/module_table_rules.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/module_catalogue.h"
#include "support/configuration_state.h"
#include "support/module_table_builder.h"
#include "support/off_window_thread.h"
#include "support/recording_page_hooks.h"
#include "support/sha256.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies one slot of a table as raw bytes, so checks compare the exact 11-byte layout rather than
// field by field.
Bytes entry_bytes(const ModuleTable& table, int slot)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(&table.entries[slot]);
    return Bytes(b, b + sizeof(ModuleEntry));
}

// Each test holds its own ConfigurationState for its whole run and fetches module names first,
// since adding, removing and display names look modules up by name.
class ModuleRules : public ::testing::Test {
protected:
    ModuleRules() { fetch_module_names(); }

    ConfigurationState state_;
};

} // namespace

TEST_F(ModuleRules, DefaultsOnZerosGiveTheFormatsTable)
{
    // Starting from the fixture's tables, every byte the defaults do not list stays as it was, so
    // the whole table can be pinned with one hash.
    module_table_set_defaults();
    // Slot: address, flags, tamper zone, state, inputs, first input, outputs, first output, extra,
    // the two versions.
    const std::vector<std::pair<int, Bytes>> slots = {
        {1, {0xAB, 0, 0, 2, 2, 8, 0, 0, 0, 0, 0}},      {2, {0xAC, 0, 0, 2, 2, 10, 0, 0, 0, 0, 0}},
        {3, {0xAD, 0, 0, 2, 2, 12, 0, 0, 0, 0, 0}},     {4, {0xAE, 0, 0, 2, 2, 14, 0, 0, 0, 0, 0}},
        {5, {0x00, 0, 0, 2, 8, 16, 0, 0, 0, 0, 0}},     {6, {0xE0, 0, 0, 2, 16, 32, 0, 0, 0x76, 0, 0}},
        {7, {0xCC, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},      {8, {0x00, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {9, {0xB0, 0, 0, 2, 0, 0, 8, 24, 0xA0, 0, 0}},  {10, {0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}},
        {11, {0x31, 0, 0, 2, 8, 24, 0, 0, 0, 0, 0}},    {12, {0x34, 0, 0, 2, 8, 32, 0, 0, 0, 0, 0}},
        {13, {0x21, 0, 0, 2, 0, 0, 8, 8, 0, 0, 0}},     {14, {0x24, 0, 0, 2, 0, 0, 8, 16, 0, 0, 0}},
    };
    for (const auto& [slot, bytes] : slots) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(entry_bytes(module_table, slot), bytes);
    }
    // The hash also covers slots 0 and 15 to 17 and the reserved bytes that the per-slot list
    // leaves out; the next line requires the stored table to equal the working one byte for byte.
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), "e5db7cb2672b7e1a5ea8ca4a7630ea78fffde9d2f2bb19431e53e5144af00e56");
    EXPECT_EQ(sha256_hex(bytes_of(stored_module_table)), sha256_hex(bytes_of(module_table)));
}

// "Nowy": the listed bytes come back, flags, tamper zones, versions and the unused bytes stay.
TEST_F(ModuleRules, DefaultsKeepEveryByteTheTableDoesNotList)
{
    // Different fills for the two tables show which bytes the defaults write, and that the stored
    // table ends up copied from the working one rather than defaulted over its own bytes.
    for (auto& b : bytes_of(module_table)) b = 0x5A;
    for (auto& b : bytes_of(stored_module_table)) b = 0x33;
    module_table_set_defaults();
    for (int slot : {0, 15, 16, 17}) EXPECT_EQ(entry_bytes(module_table, slot), Bytes(11, 0x5A));
    // In slot 6, bytes 1, 2, 9 and 10 (flags, tamper zone and the two versions) keep the fill,
    // while the other seven take the listed defaults.
    EXPECT_EQ(entry_bytes(module_table, 6), (Bytes{0xE0, 0x5A, 0x5A, 2, 16, 32, 0, 0, 0x76, 0x5A, 0x5A}));
    EXPECT_EQ(Bytes(module_table.reserved, module_table.reserved + 6), Bytes(6, 0x5A));
    EXPECT_EQ(sha256_hex(bytes_of(stored_module_table)), sha256_hex(bytes_of(module_table)));
}

TEST_F(ModuleRules, AddAndRemoveChangeOnlyTheInstalledBitInBothTables)
{
    module_table_set_defaults();
    // The stored slot 2 gets a different first input, so the test can show that adding copies the
    // working slot's range into the stored table: 40 becomes the default 10.
    stored_module_table.entries[2].first_input = 40;   // an older stored range gives way to the working one
    std::vector<std::string> shown;
    ASSERT_TRUE(add_module_by_name("Panel dotykowy QMV:2", [&](const std::string& c) { shown.push_back(c); }));
    EXPECT_EQ(shown, std::vector<std::string>{"Panel dotykowy QMV:2"});
    // Byte 23 is slot 2's flags byte (2 * 11 + 1), and in both tables only the installed bit
    // appears.
    EXPECT_EQ(bytes_of(module_table)[23], 0x01);
    EXPECT_EQ(bytes_of(stored_module_table)[23], 0x01);
    EXPECT_EQ(stored_module_table.entries[2].first_input, 10);
    // Installing slot 2 raises the input count to 48, and removing it below brings the count back
    // to 8.
    EXPECT_EQ(input_count, 48);

    ASSERT_TRUE(remove_module_by_name("Panel dotykowy QMV:2"));
    EXPECT_EQ(module_table.entries[2].flags, 0);
    EXPECT_EQ(stored_module_table.entries[2].flags, 0);
    EXPECT_EQ(input_count, 8);
}

TEST_F(ModuleRules, NamesOutsideTheCatalogueChangeNothing)
{
    module_table_set_defaults();
    const std::string before = sha256_hex(bytes_of(module_table));
    bool shown = false;
    // Each name is numeric text, a wrong-case or trailing-space variant of a catalogue name, or a
    // name outside the addable catalogue. None may call the callback or change either table.
    for (const char* name : {"0", "panel dotykowy qmv:2", "Rovan-A ", "Nierozpoznane urządzenie"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(add_module_by_name(name, [&](const std::string&) { shown = true; }));
        EXPECT_FALSE(remove_module_by_name(name));
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), before);
    EXPECT_EQ(sha256_hex(bytes_of(stored_module_table)), before);
}

// The power supply occupies no input; every other addable module but the PLC hub and the output
// expanders does.
TEST_F(ModuleRules, OnlyModulesWithInputsRaiseTheInputCount)
{
    // Pairs of slot and input count after adding that slot to the defaults: slots 1, 5, 6 and 11
    // give 48, slots 7, 9 and 13 leave 8, and the output count stays 32 in every case.
    const std::vector<std::pair<int, int>> cases = {{1, 48}, {5, 48}, {6, 48}, {7, 8}, {9, 8}, {13, 8}, {11, 48}};
    for (const auto& [slot, expected] : cases) {
        SCOPED_TRACE(module_name(slot));
        // A fresh state per case stops one case's added module from affecting the next, so names
        // and defaults are set up again inside the loop.
        ConfigurationState state;
        fetch_module_names();
        module_table_set_defaults();
        ASSERT_TRUE(add_module_by_name(module_name(slot), nullptr));
        EXPECT_EQ(input_count, expected);
        EXPECT_EQ(output_count, 32);
    }
}

TEST_F(ModuleRules, DisplayNamesFollowTheFirstInstalledRange)
{
    struct Case { const char* name; ModuleTable table; int n; const char* input; const char* output; };
    module_table_set_defaults();
    // The defaults are copied once, so each case can start from them and install only its own
    // slots.
    const ModuleTable defaults = module_table;
    // Input n takes the name of the first installed slot whose range holds it, with a 1-based
    // suffix. Keypad 1 defaults to first input 8 and two inputs, so 9 is I2. With overlapping
    // ranges the lower slot 2 wins for input 11. First 40 plus count 250 gives an end of 290 only
    // when added as int, and input 45 is I6. Output expander 1 covers outputs 8 to 15, so 16 is
    // unnamed.
    const Case cases[] = {
        {"keypad 1 at its defaults: input 9 is its second", ModuleTableBuilder(defaults).install(1).table(), 9,
         "Panel dotykowy QMV:1 I2", ""},
        {"the panel's own points", ModuleTableBuilder(defaults).install(1).table(), 5, "Centrala", "Centrala"},
        {"no installed range", ModuleTableBuilder(defaults).install(7).table(), 20, "", ""},
        {"range of a module not installed", defaults, 9, "", ""},
        {"overlapping ranges: the lower slot", ModuleTableBuilder(defaults).install(2).install(5).inputs(5, 10, 8).table(),
         11, "Panel dotykowy QMV:2 I2", ""},
        {"first 40 count 250 compared as int", ModuleTableBuilder().install(5).inputs(5, 40, 250).outputs(5, 40, 250).table(),
         45, "Rovan-A I6", "Rovan-A O6"},
        {"output expander 1 at its defaults", ModuleTableBuilder(defaults).install(13).table(), 15, "",
         "Rovan-Bx-W:1 O8"},
        {"the end of a range is outside it", ModuleTableBuilder(defaults).install(13).table(), 16, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the working table wholesale before both names are read.
        module_table = c.table;
        EXPECT_EQ(input_display_name(c.n), c.input);
        EXPECT_EQ(output_display_name(c.n), c.output);
    }
}

TEST_F(ModuleRules, DisplayNamesReadTheWorkingTable)
{
    // The stored table covers inputs 8 and 9 for slot 1, yet input 8 stays unnamed until the
    // working table is replaced, so names read only the working table.
    stored_module_table = ModuleTableBuilder().install(1).inputs(1, 8, 2).table();
    EXPECT_EQ(input_display_name(8), "");
    module_table = stored_module_table;
    EXPECT_EQ(input_display_name(8), "Panel dotykowy QMV:1 I1");
}

TEST_F(ModuleRules, DetectionSetsInstalledBitsAndRangesOnly)
{
    module_table_set_defaults();
    // Slot 3 is installed in both tables but absent from the detection, so its installed bit must
    // be cleared there.
    module_table.entries[3].flags = 0x05;            // installed, tamper open: the panel lost keypad 3
    stored_module_table.entries[3].flags = 0x01;
    module_table.entries[0].flags = 0x04;
    // Slots 1 and 9 carry the detected bit with new ranges, and slot 9's bytes 0 and 8 are also
    // set, to show that only the installed bit and bytes 4 to 7 are taken over.
    const auto detected = ModuleTableBuilder()
                              .flags(1, 0x02).inputs(1, 20, 3)
                              .flags(9, 0x03).outputs(9, 4, 6).byte(9, 8, 0x77).byte(9, 0, 0x99)
                              .flags(3, 0x01)   // installed there, but not detected
                              .device_list();
    const std::string working_before = sha256_hex(bytes_of(module_table));
    adopt_detected_modules(detected);

    for (ModuleTable* table : {&module_table, &stored_module_table}) {
        EXPECT_EQ(table->entries[1].flags & 0x01, 0x01);
        EXPECT_EQ(table->entries[1].first_input, 20);
        EXPECT_EQ(table->entries[1].input_count, 3);
        EXPECT_EQ(table->entries[9].flags & 0x01, 0x01);
        EXPECT_EQ(table->entries[9].first_output, 4);
        EXPECT_EQ(table->entries[9].output_count, 6);
        EXPECT_EQ(table->entries[9].extra, 0xA0);        // bytes outside 4..7 stay
        EXPECT_EQ(table->entries[9].bus_address, 0xB0);
        EXPECT_EQ(table->entries[5].first_input, 0);     // not detected: its range is the panel's (none)
    }
    // Working slot 3 goes from 0x05 to 0x04 and stored slot 3 from 0x01 to 0x00, so only bit 0x01
    // is cleared; slot 0 keeps its 0x04.
    EXPECT_EQ(module_table.entries[3].flags, 0x04);      // other flag bits stay
    EXPECT_EQ(stored_module_table.entries[3].flags, 0x00);
    EXPECT_EQ(module_table.entries[0].flags, 0x04);
    EXPECT_NE(sha256_hex(bytes_of(module_table)), working_before);
}

TEST_F(ModuleRules, WritersRefuseToRunOffTheWindowThread)
{
    // The page records every call it receives and must end with none, so a refused writer notifies
    // nothing.
    RecordingIoPage page;
    const std::string before = sha256_hex(bytes_of(module_table));
    // With worker in scope, each writer is expected to throw std::logic_error before changing
    // anything, which the unchanged hash below confirms.
    OffWindowThread worker;
    const auto detected = ModuleTableBuilder().detect(1).device_list();
    EXPECT_THROW(module_table_set_defaults(), std::logic_error);
    EXPECT_THROW(add_module_by_name("Rovan-A", nullptr), std::logic_error);
    EXPECT_THROW(remove_module_by_name("Rovan-A"), std::logic_error);
    EXPECT_THROW(adopt_detected_modules(detected), std::logic_error);
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), before);
    EXPECT_TRUE(page.calls.empty());
}
