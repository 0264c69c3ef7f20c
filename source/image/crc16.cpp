// crc16.cpp - table-driven CRC-16/XMODEM; the table is built at compile time.
#include "image/crc16.h"

#include <array>

namespace {

// Each entry is the CRC of one byte value placed in the high byte after eight MSB-first shift
// steps, XORing 0x1021 whenever the top bit was set.
constexpr std::array<std::uint16_t, 256> make_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> crc_table = make_table();

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc)
{
    // Each byte is XORed into the high byte of the running CRC to pick an entry, which is XORed
    // with the CRC shifted left eight, so passing an earlier result as crc continues over split
    // buffers.
    for (const std::uint8_t byte : bytes)
        crc = static_cast<std::uint16_t>(crc_table[((crc >> 8) ^ byte) & 0xFF] ^ (crc << 8));
    return crc;
}
