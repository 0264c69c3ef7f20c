// Bootloader frame encoding and decoding against the wire bytes worked out from the frame format.
#include <gtest/gtest.h>

#include <vector>

#include "updater/core/boot_frame.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Pairs the code and data given to encode_boot_frame with the whole frame it must produce.
struct EncodeCase {
    const char* name;
    Bytes code_and_data;
    Bytes wire;
};

const EncodeCase encode_cases[] = {
    {"INFO request: code and CRC escaped", {0x01}, {0x01, 0x10, 0x01, 0x21, 0x10, 0x10, 0x04}},
    {"ERASE request", {0x02}, {0x01, 0x02, 0x42, 0x20, 0x04}},
    {"RUN request", {0x05}, {0x01, 0x05, 0xA5, 0x50, 0x04}},
    {"PROGRAM reply form", {0x03}, {0x01, 0x03, 0x63, 0x30, 0x04}},
    {"CRC request 0x9D000000, 0x102, 0x1234",
     {0x04, 0x00, 0x00, 0x00, 0x9D, 0x02, 0x01, 0x00, 0x00, 0x34, 0x12},
     {0x01, 0x10, 0x04, 0x00, 0x00, 0x00, 0x9D, 0x02, 0x10, 0x01, 0x00, 0x00, 0x34, 0x12, 0xFC, 0xFD, 0x04}},
    {"CRC request of the golden file: CRC byte 0x04 escaped before EOT",
     {0x04, 0x00, 0x00, 0x00, 0x9D, 0x10, 0x00, 0x00, 0x00, 0x3D, 0x51},
     {0x01, 0x10, 0x04, 0x00, 0x00, 0x00, 0x9D, 0x10, 0x10, 0x00, 0x00, 0x00, 0x3D, 0x51, 0x56, 0x10, 0x04, 0x04}},
};

TEST(BootFrame, EncodesGoldenFrames)
{
    for (const EncodeCase& c : encode_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode_boot_frame(c.code_and_data), c.wire);
    }
}

// complete says whether the decoder must hold a finished reply after all the reads. code and data
// are checked only in that case.
struct DecodeCase {
    const char* name;
    std::vector<Bytes> reads;   // each handed to the decoder as one read
    bool complete;
    std::uint8_t code;
    Bytes data;
};

const Bytes info_v1_2 = {0x01, 0x10, 0x01, 0x10, 0x01, 0x02, 0x10, 0x01, 0xC7, 0x37, 0x04};

const DecodeCase decode_cases[] = {
    {"INFO reply v1.2 product 1", {info_v1_2}, true, 1, {1, 2, 1}},
    {"INFO reply v1.16 product 1",
     {{0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x10, 0x10, 0x01, 0xD6, 0x52, 0x04}}, true, 1, {1, 16, 1}},
    {"ERASE reply", {{0x01, 0x02, 0x42, 0x20, 0x04}}, true, 2, {}},
    {"PROGRAM reply", {{0x01, 0x03, 0x63, 0x30, 0x04}}, true, 3, {}},
    {"CRC reply 0x1234", {{0x01, 0x10, 0x04, 0x34, 0x12, 0xE2, 0x27, 0x04}}, true, 4, {0x34, 0x12}},
    {"CRC reply 0x00EB: DLE right before EOT",
     {{0x01, 0x10, 0x04, 0xEB, 0x00, 0x88, 0x10, 0x10, 0x04}}, true, 4, {0xEB, 0x00}},
    {"golden file's CRC reply", {{0x01, 0x10, 0x04, 0x3D, 0x51, 0xDD, 0xE5, 0x04}}, true, 4, {0x3D, 0x51}},
    {"DLE split across two reads",
     {{0x01, 0x10, 0x01, 0x10}, {0x01, 0x02, 0x10, 0x01, 0xC7, 0x37, 0x04}}, true, 1, {1, 2, 1}},
    {"noise, ACK and 'C' before SOH", {{0x55, 0x06, 0x43, 0x04}, info_v1_2}, true, 1, {1, 2, 1}},
    {"two frames in one read: the first is taken",
     {{0x01, 0x02, 0x42, 0x20, 0x04, 0x01, 0x03, 0x63, 0x30, 0x04}}, true, 2, {}},
    {"swapped CRC bytes", {{0x01, 0x02, 0x20, 0x42, 0x04}}, false, 0, {}},
    {"2-byte body", {{0x01, 0x00, 0x00, 0x04}}, false, 0, {}},
    {"INFO reply with 2 data bytes: too short for its code",
     {{0x01, 0x10, 0x01, 0x10, 0x01, 0x02, 0x43, 0x24, 0x04}}, false, 0, {}},
    {"echo of the INFO request: code 1 without data", {{0x01, 0x10, 0x01, 0x21, 0x10, 0x10, 0x04}}, false, 0, {}},
    {"CRC reply with 1 data byte", {{0x01, 0x10, 0x04, 0x34, 0x13, 0xBA, 0x04}}, false, 0, {}},
};

TEST(BootFrameDecoder, DecodesRepliesAndRejectsDamage)
{
    for (const DecodeCase& c : decode_cases) {
        SCOPED_TRACE(c.name);
        BootFrameDecoder decoder;
        for (const Bytes& read : c.reads)
            decoder.parse(read);
        // ASSERT ends the whole test at the first wrong case, not just that case.
        ASSERT_EQ(decoder.frame_complete(), c.complete);
        if (!c.complete)
            continue;
        const BootReply reply = decoder.take_reply();
        EXPECT_EQ(reply.code, c.code);
        // Only the first count bytes of reply.data belong to the reply; the rest of the array is
        // not compared.
        EXPECT_EQ(Bytes(reply.data.begin(), reply.data.begin() + static_cast<std::ptrdiff_t>(reply.count)), c.data);
    }
}

// The body is the code, the data and two CRC bytes, so a length of 252 gives 250 bytes of 0x22:
// one code byte and 249 data bytes.
Bytes frame_with_body_length(std::size_t length)
{
    Bytes code_and_data(length - 2, 0x22);
    return encode_boot_frame(code_and_data);
}

TEST(BootFrameDecoder, BodiesPastTheLimitNeverComplete)
{
    BootFrameDecoder decoder;
    // Bodies of 254 and 253 bytes never complete. 252 is the longest that does, with 252 − 1 − 2 =
    // 249 data bytes.
    decoder.parse(frame_with_body_length(254));
    EXPECT_FALSE(decoder.frame_complete());

    decoder.parse(frame_with_body_length(253));   // the body starts over at its 253rd byte
    EXPECT_FALSE(decoder.frame_complete());

    decoder.parse(frame_with_body_length(252));
    ASSERT_TRUE(decoder.frame_complete());
    EXPECT_EQ(decoder.take_reply().count, 249u);
}

TEST(BootFrameDecoder, DamagedFrameIsReplacedByTheNextOne)
{
    BootFrameDecoder decoder;
    decoder.parse(Bytes{0x01, 0x02, 0x20, 0x42, 0x04});   // swapped CRC: the bytes wait for the next SOH
    decoder.parse(info_v1_2);
    ASSERT_TRUE(decoder.frame_complete());
    // The damaged frame's bytes are dropped once the next frame starts, so the INFO reply decodes
    // whole.
    EXPECT_EQ(decoder.take_reply().info().minor, 2);

    decoder.parse(Bytes{0x01, 0x02, 0x42, 0x20, 0x04});
    EXPECT_TRUE(decoder.frame_complete()) << "ready for the next frame once a reply was taken";
}
} // namespace
