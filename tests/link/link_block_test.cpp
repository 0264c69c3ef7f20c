// The link block builder and checker against the printed block and the block-size rule.
#include <gmock/gmock.h>

#include "link/link_block.h"
#include "support/link_fixture.h"

TEST(LinkBlock, SizeFollowsTheWholeMessageLength)
{
    const struct {
        std::size_t length, size;
        int header;
    } cases[] = {{0, 64, 0x19},     {1, 64, 0x19},     {64, 64, 0x19},        {65, 128, 0x01},
                 {1023, 128, 0x01}, {1024, 1024, 0x02}, {52412, 1024, 0x02}};
    // Messages up to 64 bytes use 64-byte blocks with header 0x19, up to 1023 use 128 with 0x01,
    // and from 1024 use 1024 with 0x02; each block is 3 header bytes, the data and 2 CRC bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(link_block_size(c.length), c.size);
        EXPECT_EQ(link_block_size_of_header(c.header), c.size);
        EXPECT_EQ(make_link_block({}, c.size, 1, BlockCheck::crc16).bytes.size(), 3 + c.size + 2);
    }
    // Any other header, -1 included, maps to size 0.
    for (const int other : {0x00, 0x03, 0x04, 0x18, 0x43, 0xFF, -1}) EXPECT_EQ(link_block_size_of_header(other), 0u);
}

TEST(LinkBlock, EnterBootloaderBlockIsThePrintedOne)
{
    // Header 0x19, number 1, complement 0xFE, the message byte, then 0x1A and zeros up to 64 data
    // bytes, then the CRC.
    const Bytes printed = cat({{0x19, 0x01, 0xFE, 0x1F, 0x1A}, zeros(62), {0x0A, 0xDE}});
    EXPECT_EQ(make_link_block(Bytes{0x1F}, 64, 1, BlockCheck::crc16).bytes, printed);
}

TEST(LinkBlock, NumberGoesModulo256WithItsComplement)
{
    // Number 257 is stored as 257 mod 256 = 1 with complement 0xFE, and sum8 adds a single check
    // byte.
    const LinkBlock block = make_link_block(Bytes{0x01}, 128, 257, BlockCheck::sum8);
    EXPECT_EQ(block.bytes[0], 0x01);
    EXPECT_EQ(block.bytes[1], 0x01);
    EXPECT_EQ(block.bytes[2], 0xFE);
    EXPECT_EQ(block.bytes.back(), 0x1B);   // 0x01 + 0x1A
}

TEST(LinkBlock, VerifyAcceptsTheCheckAndRejectsAnyChange)
{
    // These hold the 64 data bytes and the check, without the 3-byte header; flips at 0 and 40 hit
    // the data, flips at 64 and 65 hit the CRC, and a block one byte short is refused.
    const Bytes crc_block = cat({{0x03, 0x1A}, zeros(62), {0xE5, 0x2E}});
    const Bytes sum_block = cat({{0x03, 0x1A}, zeros(62), {0x1D}});
    EXPECT_TRUE(verify_block(BlockCheck::crc16, crc_block, 64));
    EXPECT_TRUE(verify_block(BlockCheck::sum8, sum_block, 64));
    for (const std::size_t i : {std::size_t{0}, std::size_t{40}, std::size_t{64}, std::size_t{65}}) {
        SCOPED_TRACE(i);
        Bytes damaged = crc_block;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(verify_block(BlockCheck::crc16, damaged, 64));
    }
    EXPECT_FALSE(verify_block(BlockCheck::crc16, Bytes(crc_block.begin(), crc_block.end() - 1), 64));
}
