// tcp_key_test.cpp - the TCP/IP key: golden formatting, failure handling, the real source.
#include "settings/tcp_key.h"

#include <array>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

#include "support/scripted_random_source.h"

namespace {

// Copies the whole field, including the NUL and anything after it, so a comparison sees every
// byte.
std::string key_bytes(const std::array<char, tcp_key_field_size>& field)
{
    return std::string(field.begin(), field.end());
}

} // namespace

TEST(TcpKey, FormatsSourceBytesAsUpperCaseHex)
{
    struct Case { const char* name; std::vector<std::uint8_t> source; std::string expected; };
    // Each 8-byte source becomes 16 upper-case hex digits, first byte first, followed by a NUL.
    // The expected strings are 17 bytes long and cover the whole field.
    const Case cases[] = {
        {"counting bytes", {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
         std::string("\x30\x30\x30\x31\x30\x32\x30\x33\x30\x34\x30\x35\x30\x36\x30\x37\x00", 17)},
        {"high nibbles, first byte first", {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x23, 0x45, 0x67},
         std::string("DEADBEEF01234567\0", 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandomSource source(c.source);
        std::array<char, tcp_key_field_size> field;
        // The 'x' fill shows that every byte of the field is written.
        field.fill('x');
        ASSERT_TRUE(generate_tcp_key(field));
        EXPECT_EQ(key_bytes(field), c.expected);
    }
}

TEST(TcpKey, FailingSourceLeavesFieldUnchanged)
{
    ScriptedRandomSource source;
    // From now on the scripted source fails every request, so generate_tcp_key must return false
    // and leave the old key in place.
    source.fail_from_now_on();
    std::array<char, tcp_key_field_size> field{};
    const std::string old = "0123456789ABCDE";
    std::copy(old.begin(), old.end(), field.begin());
    const std::string before = key_bytes(field);

    EXPECT_FALSE(generate_tcp_key(field));
    EXPECT_EQ(key_bytes(field), before);
    EXPECT_EQ(source.requests(), 1);   // asked once, nothing else tried
}

TEST(TcpKey, SystemSourceGivesDistinctWellFormedKeys)
{
    const std::regex form("^[0-9A-F]{16}$");
    std::set<std::string> seen;
    // A key of 16 hex digits carries 64 bits, so a repeat among 1000 keys from the system source
    // would point to a broken source, not to chance.
    for (int i = 0; i < 1000; ++i) {
        std::array<char, tcp_key_field_size> field{};
        ASSERT_TRUE(generate_tcp_key(field));
        // field[16] holds the NUL, so field.data() reads exactly the 16-digit key.
        ASSERT_EQ(field[16], '\0');
        const std::string key(field.data());
        ASSERT_TRUE(std::regex_match(key, form)) << key;
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
