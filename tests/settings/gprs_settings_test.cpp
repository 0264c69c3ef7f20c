// gprs_settings_test.cpp - GPRS defaults and the coded object and test fields, byte for byte.
#include "settings/gprs_settings.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/configuration_state.h"

namespace {

// Copies n raw bytes starting at p into a vector, so a whole structure or one field can be
// compared with EXPECT_EQ, which prints both byte lists when they differ.
std::vector<std::uint8_t> bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + n};
}

} // namespace

TEST(GprsSettings, DefaultsClearEverythingButPeriodEncryptionAndProtocol)
{
    ConfigurationState state;
    // The 0xA5 fill makes any byte the defaults leave alone show up as 0xA5 instead of passing as
    // a zero that was already there.
    std::memset(&gprs_settings, 0xA5, sizeof gprs_settings);
    gprs_settings_set_defaults();
    // The structure is 176 bytes, and after the defaults every byte but two is zero: byte 163
    // holds 0x01 and byte 164 holds 0x3C.
    std::vector<std::uint8_t> expected(176, 0);
    expected[163] = 0x01;
    expected[164] = 0x3C;
    EXPECT_EQ(bytes(&gprs_settings, sizeof gprs_settings), expected);
}

TEST(GprsSettings, ObjectCodeCharactersAreNulPadded)
{
    struct Case { const char* name; const char* text; std::vector<std::uint8_t> stored; };
    const Case cases[] = {
        {"two characters", "12", {0x31, 0x32, 0x00, 0x00}},
        {"four characters, no terminator", "1234", {0x31, 0x32, 0x33, 0x34}},
        {"longer text keeps its first four", "ABCDEF", {0x41, 0x42, 0x43, 0x44}},
        {"empty", "", {0x00, 0x00, 0x00, 0x00}},
    };
    ConfigurationState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0xEE fill shows whether the store pads the unused tail. For example, "12" must leave
        // 31 32 00 00 and not 31 32 EE EE.
        std::memset(gprs_settings.object_code, 0xEE, 4);
        store_object_code_characters(gprs_settings, c.text);
        EXPECT_EQ(bytes(gprs_settings.object_code, 4), c.stored);
    }
}

TEST(GprsSettings, ObjectCodeShownByProtocol)
{
    struct Case { const char* name; int protocol; std::vector<std::uint8_t> stored; std::string shown; };
    const Case cases[] = {
        {"protocol 1: a 32-bit number", 1, {0x34, 0x12, 0x00, 0x00}, "4660"},
        {"protocol 1: above 65535", 1, {0xA0, 0x86, 0x01, 0x00}, "100000"},
        {"protocol 0: characters up to the NUL", 0, {0x31, 0x32, 0x00, 0x00}, "12"},
        {"protocol 2: four characters without NUL", 2, {0x31, 0x32, 0x33, 0x34}, "1234"},
        {"protocol outside the list: characters", 5, {0x41, 0x42, 0x00, 0x7A}, "AB"},
    };
    ConfigurationState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The protocol byte chooses how the four stored bytes are read. Protocol 1 reads them as a
        // little-endian 32-bit number, so 34 12 00 00 is 0x1234 = 4660 and A0 86 01 00 is 0x0186A0
        // = 100000. Protocols 0 and 2, and the unlisted 5, read characters up to a NUL or four
        // bytes, whichever comes first.
        gprs_settings.protocol = static_cast<std::int8_t>(c.protocol);
        std::memcpy(gprs_settings.object_code, c.stored.data(), 4);
        // The 'Z' in the next field would show up if the four-character reading ran past the
        // fourth byte.
        gprs_settings.encryption_key[0] = 'Z';   // the next field: never read into the code
        EXPECT_EQ(object_code_text(gprs_settings), c.shown);
    }
}

TEST(GprsSettings, TestCodeNeedsTwoCharacters)
{
    struct Case { const char* name; const char* text; std::vector<std::uint8_t> stored; std::string shown; };
    // A single character is not stored at all: both bytes become zero and the shown text is empty.
    // Longer text keeps its first two characters. A letter written as two UTF-8 bytes becomes the
    // single code-page byte 0xA3, so together with '1' it fills exactly two bytes and is shown
    // back as the same UTF-8 text.
    const Case cases[] = {
        {"one character stores zeros", "7", {0x00, 0x00}, ""},
        {"two letters", "AB", {0x41, 0x42}, "AB"},
        {"more than two keeps the first two", "XYZ", {0x58, 0x59}, "XY"},
        {"empty", "", {0x00, 0x00}, ""},
        {"a code-page letter", "\xC5\x81" "1", {0xA3, 0x31}, "\xC5\x81" "1"},
    };
    ConfigurationState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0xEE fill shows that even the one-character and empty cases write both bytes.
        std::memset(gprs_settings.test_code, 0xEE, 2);
        store_test_code(gprs_settings, c.text);
        EXPECT_EQ(bytes(gprs_settings.test_code, 2), c.stored);
        // The 'Q' in the byte after the field would show up if test_code_text read a third byte.
        gprs_settings.reserved_169[0] = 'Q';   // the next byte: never read into the code
        EXPECT_EQ(test_code_text(gprs_settings), c.shown);
    }
}
