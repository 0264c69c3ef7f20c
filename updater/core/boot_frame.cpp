// boot_frame.cpp - encoding and decoding of bootloader frames.
#include "updater/core/boot_frame.h"

#include <algorithm>

#include "image/crc16.h"

namespace {
// Only these three bytes take a DLE; every other byte goes out as it is.
bool needs_escape(std::uint8_t byte)
{
    return byte == boot_soh || byte == boot_eot || byte == boot_dle;
}
} // namespace

std::size_t boot_reply_min_data(std::uint8_t code)
{
    // Called by end_of_frame with the received code; an unknown code needs no data, so a bare code
    // with its two CRC bytes completes.
    switch (code) {
    case BOOT_CMD_INFO:
        return 3;
    case BOOT_CMD_CRC:
        return 2;
    default:
        return 0;
    }
}

std::vector<std::uint8_t> encode_boot_frame(std::span<const std::uint8_t> code_and_data)
{
    const std::uint16_t crc = crc16(code_and_data);
    std::vector<std::uint8_t> frame;
    // Room for the worst case: every body byte and both CRC bytes escaped, plus SOH and EOT; 10
    // code and data bytes reserve 2 * 12 + 2 = 26.
    frame.reserve(2 * (code_and_data.size() + 2) + 2);
    frame.push_back(boot_soh);
    auto put = [&frame](std::uint8_t byte) {
        if (needs_escape(byte))
            frame.push_back(boot_dle);
        frame.push_back(byte);
    };
    for (const std::uint8_t byte : code_and_data)
        put(byte);
    // Each CRC byte is escaped on its own, so a CRC byte of 0x10 goes out as DLE, 0x10.
    put(static_cast<std::uint8_t>(crc & 0xFF));
    put(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(boot_eot);
    return frame;
}

void BootFrameDecoder::parse(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes) {
        // Bytes after a completed frame are dropped until take_reply clears the flag.
        if (frame_complete_)
            return;
        handle_byte(byte);
    }
}

void BootFrameDecoder::handle_byte(std::uint8_t byte)
{
    // Checked before every byte, so store never writes past index 252 of the 256-byte buffer.
    if (rx_length_ >= boot_rx_body_limit)
        rx_length_ = 0;   // an over-long body starts over
    // An escaped byte is stored as data even when it equals SOH, EOT or DLE.
    if (escape_) {
        store(byte);
        return;
    }
    switch (byte) {
    case boot_soh:
        rx_length_ = 0;
        inside_frame_ = true;
        break;
    case boot_eot:
        inside_frame_ = false;
        end_of_frame();
        break;
    case boot_dle:
        escape_ = true;
        break;
    default:
        store(byte);
        break;
    }
}

void BootFrameDecoder::store(std::uint8_t byte)
{
    rx_body_[rx_length_++] = byte;
    escape_ = false;
}

void BootFrameDecoder::end_of_frame()
{
    if (rx_length_ < 3)
        return;
    // Example: code, two data bytes and two CRC bytes give rx_length_ 5, covered 3, and the CRC is
    // read from indexes 3 and 4.
    const std::size_t covered = rx_length_ - 2;
    const std::uint16_t received = static_cast<std::uint16_t>(rx_body_[covered] | rx_body_[covered + 1] << 8);
    if (crc16(std::span(rx_body_.data(), covered)) != received)
        return;   // the bytes stay until the next SOH
    // covered - 1 is the data count, so an INFO reply with only 2 data bytes is refused.
    if (covered - 1 < boot_reply_min_data(rx_body_[0]))
        return;   // too short for its code: treated as damaged
    frame_complete_ = true;
}

BootReply BootFrameDecoder::take_reply()
{
    BootReply reply;
    reply.code = rx_body_[0];
    // The count leaves out the code and the two CRC bytes.
    reply.count = rx_length_ - 3;
    std::copy_n(rx_body_.begin() + 1, reply.count, reply.data.begin());
    frame_complete_ = false;
    rx_length_ = 0;
    return reply;
}

void BootFrameDecoder::reset()
{
    rx_length_ = 0;
    escape_ = false;
    frame_complete_ = false;
    inside_frame_ = false;
}
