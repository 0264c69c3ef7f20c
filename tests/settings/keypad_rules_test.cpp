// keypad_rules_test.cpp - the keypad a caption names, the shown inputs of a new keypad, and the
// keypad tamper zone that files and the panel get from the stored module table.
#include "settings/keypad_rules.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "image/config_image.h"
#include "support/configuration_state.h"
#include "support/off_window_thread.h"

TEST(KeypadRules, ParseKeypadTagTriesQmv1ToQmv4InOrder)
{
    struct Case { const char* caption; int keypad; };
    const Case cases[] = {
        {"Panel dotykowy QMV:3", 2},
        {"Touch keypad QMV:1", 0},
        {"QMV:4 QMV:1", 0},          // QMV:1 is tried first
        {"QMV:4", 3},
        {"Rovan-A", -1},
        {"", -1},
        {"QMV:5", -1},
        {"qmv:2", -1},               // case-sensitive
        {"QMV2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(parse_keypad_tag(c.caption), c.keypad);
    }
}

TEST(KeypadRules, ShowAllInputsListsOneTo48AllShown)
{
    KeypadSettings keypad{};
    for (auto& b : bytes_of(keypad)) b = 0xEE;
    show_all_keypad_inputs(keypad);
    const auto bytes = bytes_of(keypad);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(bytes[72 + i], i + 1);
    EXPECT_EQ(bytes[120], 48);
    EXPECT_EQ(bytes[71], 0xEE);
    EXPECT_EQ(bytes[121], 0xEE);
}

TEST(KeypadRules, TamperZoneIsWrittenToBothTablesAndReadFromTheStoredOne)
{
    ConfigurationState state;
    set_keypad_tamper_zone(0, 2);
    EXPECT_EQ(bytes_of(module_table)[13], 2);
    EXPECT_EQ(bytes_of(stored_module_table)[13], 2);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(bytes_of(config_image)[19310], 2);   // DEV at 19297, slot 1 byte 2

    stored_module_table.entries[1].tamper_zone = 3;   // a file's zone beside a stale working byte
    module_table.entries[1].tamper_zone = 1;
    EXPECT_EQ(keypad_tamper_zone(0), 3);
    EXPECT_EQ(keypad_tamper_zone(4), -1);
    EXPECT_EQ(keypad_tamper_zone(-1), -1);
    set_keypad_tamper_zone(4, 1);                      // no keypad 5: slot 5 keeps its zone
    EXPECT_EQ(stored_module_table.entries[5].tamper_zone, 0);
}

TEST(KeypadRules, TamperZoneWriteRefusedOffTheWindowThread)
{
    ConfigurationState state;
    OffWindowThread worker;
    EXPECT_THROW(set_keypad_tamper_zone(1, 3), std::logic_error);
    EXPECT_EQ(stored_module_table.entries[2].tamper_zone, 0);
}
