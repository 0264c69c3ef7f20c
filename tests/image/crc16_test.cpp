/*
 * Checks crc16 against the CRC-16/XMODEM catalogue value and checks that an empty range gives
 * zero. It also checks that a running value passed back in continues the sum across chunks, and
 * checks single bytes and a 64-byte frame.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "image/crc16.h"

namespace {
std::span<const std::uint8_t> as_bytes(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
} // namespace

TEST(Crc16, MatchesCatalogueCheckValue)
{
    EXPECT_EQ(crc16(as_bytes("123456789")), 0x31C3);   // CRC-16/XMODEM check value
}

TEST(Crc16, EmptyRangeIsZeroAndChunksChain)
{
    EXPECT_EQ(crc16({}), 0);
    // The value over 12345, given as the start for 6789, must equal the one-pass value over
    // 123456789.
    const std::uint16_t first = crc16(as_bytes("12345"));
    EXPECT_EQ(crc16(as_bytes("6789"), first), 0x31C3);
}

TEST(Crc16, TableEntriesAndTheWrittenDownFrameValue)
{
    struct CrcCase { const char* name; std::vector<std::uint8_t> bytes; std::uint16_t crc; };
    std::vector<std::uint8_t> frame = {0x1F, 0x1A};
    frame.resize(64, 0x00);
    const CrcCase cases[] = {
        {"table[1]", {0x01}, 0x1021},
        {"table[128]", {0x80}, 0x9188},
        {"table[255]", {0xFF}, 0x1EF0},
        {"1F 1A and 62 zeros", frame, 0x0ADE},
    };
    for (const CrcCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crc16(c.bytes), c.crc);
    }
}
