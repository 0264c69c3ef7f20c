// hub_steps_test.cpp - the hub's own steps on the structures: the wireless hub's polarity
// warning, the output-value mask, the version floor, and the pack that goes on after a warning.
#include "settings/hub_steps.h"

#include <cstring>
#include <gtest/gtest.h>

#include "image/config_image.h"
#include "support/configuration_state.h"
#include "support/recording_reporter.h"

namespace {

// Marks the wireless hub slot of the stored module table as installed (flags 0x01) and gives it
// the input range first to first+count-1, which is the range the polarity check looks at.
void install_hub(std::uint8_t first, std::uint8_t count)
{
    ModuleEntry& hub = stored_module_table.entries[wireless_hub_slot];
    hub.flags = 0x01;
    hub.first_input = first;
    hub.input_count = count;
}

// Byte 40 of an input record is the wiring byte the polarity check reads. In these cases the value
// 1 warns, while 3 and 6 never do.
void set_wiring(int input, std::uint8_t wiring) { bytes_of(input_records[input])[40] = wiring; }

} // namespace

TEST(HubSteps, PolarityWarningOnlyForHubInputsNotNc)
{
    struct Case {
        const char* name; bool installed; int first; int count;
        std::vector<std::pair<int, std::uint8_t>> wiring; bool warns;
    };
    // Inputs are counted only below 48: with first 46 and count 8, only inputs 46 and 47 are
    // checked. With first 255 and count 255, the range must not wrap around in 8-bit arithmetic
    // and reach the low inputs. Two NC inputs still give one box.
    const Case cases[] = {
        {"hub not installed", false, 0, 8, {{0, 1}}, false},
        {"all hub inputs 2EOL/NC or off", true, 4, 3, {{4, 3}, {5, 6}, {6, 3}}, false},
        {"an NC input outside the hub's range", true, 4, 3, {{4, 3}, {5, 3}, {6, 3}, {7, 1}}, false},
        {"two NC inputs warn once", true, 4, 3, {{4, 1}, {5, 3}, {6, 1}}, true},
        {"only inputs below 48: first 46, count 8", true, 46, 8, {{46, 3}, {47, 6}}, false},
        {"the last input counts", true, 46, 8, {{46, 3}, {47, 1}}, true},
        {"first and count near 255 do not wrap", true, 255, 255, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationState state;
        RecordingReporter reporter;
        // Every input starts at 3, a value that never warns, so only the wiring a case sets can
        // raise the warning.
        for (int i = 0; i < 48; ++i) set_wiring(i, 3);
        if (c.installed) install_hub(static_cast<std::uint8_t>(c.first), static_cast<std::uint8_t>(c.count));
        for (const auto& [input, wiring] : c.wiring) set_wiring(input, wiring);
        // A copy of record 0's bytes, taken before the check and compared after it, shows that the
        // check does not write that record.
        const auto before = std::vector<std::uint8_t>(bytes_of(input_records[0]).begin(), bytes_of(input_records[0]).end());

        check_hub_polarity();
        if (c.warns) {
            // Exactly one box is expected, even in the case with two NC inputs.
            ASSERT_EQ(reporter.boxes().size(), 1u);
            EXPECT_EQ(reporter.boxes()[0].text, "Polaryzacja wejść dla QX-Wisp powinna być ustawiona na 2EOLNC");
            EXPECT_EQ(reporter.boxes()[0].caption, "Ostrzeżenie");
            EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::warning);
        } else {
            EXPECT_TRUE(reporter.boxes().empty());
        }
        EXPECT_EQ(std::vector<std::uint8_t>(bytes_of(input_records[0]).begin(), bytes_of(input_records[0]).end()), before);
    }
}

TEST(HubSteps, OutputValuesKeepTheirLow9Bits)
{
    ConfigurationState state;
    // Filling every output record with 0xFF sets every bit, so the mask shows exactly which bits
    // survive.
    for (OutputRecord& r : output_records) std::memset(&r, 0xFF, sizeof r);
    // The 16-bit value at bytes 96 and 97 keeps its low 9 bits: 0xFFFF becomes 0x01FF, stored
    // little-endian as FF 01. Bytes 95 and 98 stay 0xFF, so no neighbouring byte is touched.
    mask_output_values();
    for (const OutputRecord& r : output_records) {
        const auto b = bytes_of(r);
        EXPECT_EQ(b[96], 0xFF);
        EXPECT_EQ(b[97], 0x01);
        EXPECT_EQ(b[95], 0xFF);
        EXPECT_EQ(b[98], 0xFF);
    }
}

TEST(HubSteps, HubVersionRaisedTo20InBothTables)
{
    // The version is compared as a signed byte, so -5 counts as below 20 and is raised to 20,
    // while 20 and 25 stay as they are. Slot 5 staying 0 shows that only the hub slot changes.
    struct Case { const char* name; std::int8_t version; std::int8_t shown; };
    const Case cases[] = {
        {"1.5 becomes 2.0", 15, 20},
        {"negative as signed", -5, 20},
        {"2.0 stays", 20, 20},
        {"2.5 stays", 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationState state;
        stored_module_table.entries[wireless_hub_slot].software_version = c.version;
        module_table.entries[wireless_hub_slot].software_version = c.version;
        raise_hub_version();
        EXPECT_EQ(stored_module_table.entries[wireless_hub_slot].software_version, c.shown);
        EXPECT_EQ(module_table.entries[wireless_hub_slot].software_version, c.shown);
        EXPECT_EQ(stored_module_table.entries[5].software_version, 0);
    }
}

TEST(HubSteps, PackGoesOnAfterThePolarityWarning)
{
    ConfigurationState state;
    RecordingReporter reporter;
    // The hub is built with configuration_engine_steps and installed, so pack_config_image runs
    // the hub's steps, the polarity check among them.
    ConfigHub hub(configuration_engine_steps());
    hub.install();
    // The hub covers inputs 0 to 3, and inputs 1 and 2 are set to the warning value 1, so the pack
    // meets the warning once.
    install_hub(0, 4);
    set_wiring(1, 1);
    set_wiring(2, 1);
    // The warning does not stop the pack: it returns 52412, the same value the reset test in
    // io_totals_test.cpp expects.
    EXPECT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(reporter.boxes().size(), 1u);
}

TEST(HubSteps, NewConfigurationClearsLogicRowsAndPhoneBook)
{
    ConfigurationState state;
    ConfigHub hub(configuration_engine_steps());
    // Bytes 10720 to 10731 are filled with 0x77. After the defaults, only bytes 10724 to 10727 are
    // cleared, and 10723 and 10728 keep 0x77, which pins both edges of the cleared span.
    std::memset(bytes_of(logic_program).data() + 10720, 0x77, 12);
    std::memset(phone_numbers, '5', sizeof phone_numbers);
    std::memset(email_addresses, 'e', sizeof email_addresses);
    hub.load_default_config();
    const auto logic = bytes_of(logic_program);
    EXPECT_EQ(logic[10723], 0x77);
    for (std::size_t i = 10724; i < 10728; ++i) EXPECT_EQ(logic[i], 0x00);
    EXPECT_EQ(logic[10728], 0x77);
    // Each phone number is 17 bytes and each email address 31 bytes, and the new configuration
    // leaves every one of them all zeros.
    for (const auto& number : phone_numbers) EXPECT_EQ(std::string(number, 17), std::string(17, '\0'));
    for (const auto& address : email_addresses) EXPECT_EQ(std::string(address, 31), std::string(31, '\0'));
}
