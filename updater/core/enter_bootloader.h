// enter_bootloader.h - asks the panel's running firmware to start its bootloader: wait for its
// 'C', send the one 64-byte link block carrying panel command 31, wait for the ACK, send EOT.
// Written over any ByteLink so a scripted link can drive it. Counts reads, not time. No Qt.
#pragma once
#include <array>
#include <cstdint>

#include "updater/core/byte_link.h"

// 0x19 (a 64-byte block), block 1 and its complement, command 31, the 0x1A filler, zeros, and
// crc16 of the 64 data bytes (offsets 3-66), high byte first.
constexpr std::array<std::uint8_t, 69> enter_bootloader_block = [] {
    std::array<std::uint8_t, 69> block{};
    block[0] = 0x19;
    block[1] = 0x01;
    block[2] = 0xFE;
    block[3] = 0x1F;
    block[4] = 0x1A;
    block[67] = 0x0A;
    block[68] = 0xDE;
    return block;
}();

// Reads that end each wait: the last one of each is not examined (199 and 99 are).
struct HandshakeLimits {
    int start_reads = 200;   // waiting for 'C'
    int ack_reads = 100;     // waiting for the block's ACK
};

// True when the block was acknowledged and EOT sent. The final ACK of the EOT is not awaited.
bool enter_bootloader(ByteLink& link, const HandshakeLimits& limits = {});
