// crc16.h - CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
// Used by the configuration image, settings files, link blocks, S-frames and the updater's frames.
// Pure function, any thread.
#pragma once
#include <cstdint>
#include <span>

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);
