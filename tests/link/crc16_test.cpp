/*
 * Checks crc16 against the CRC-16/XMODEM check value, that an empty range gives 0, and that a
 * previous result passed as the second argument continues over the next chunk.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "crc16.h"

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
    const std::uint16_t first = crc16(as_bytes("12345"));
    EXPECT_EQ(crc16(as_bytes("6789"), first), 0x31C3);
}
