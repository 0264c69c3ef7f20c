// enter_bootloader.cpp - the enter-bootloader handshake with the running firmware.
#include "updater/core/enter_bootloader.h"

namespace {
constexpr std::uint8_t crc_request = 'C';
constexpr std::uint8_t ack = 0x06;
constexpr std::uint8_t eot = 0x04;

// Single-byte reads until the last byte read is `wanted`; the `limit`-th read ends the wait
// without its byte being looked at. An empty read leaves the last byte as it was.
bool await_byte(ByteLink& link, std::uint8_t wanted, int limit)
{
    for (int reads = 1;; ++reads) {
        std::uint8_t byte = 0;
        const std::size_t got = link.Read(std::span(&byte, 1));
        if (reads >= limit)
            return false;
        if (got == 1 && byte == wanted)
            return true;
    }
}
} // namespace

bool enter_bootloader(ByteLink& link, const HandshakeLimits& limits)
{
    if (!await_byte(link, crc_request, limits.start_reads))   // step 1
        return false;
    link.Write(enter_bootloader_block);                       // step 2
    if (!await_byte(link, ack, limits.ack_reads))             // step 3
        return false;
    const std::uint8_t end = eot;                             // step 4
    link.Write(std::span(&end, 1));
    return true;
}
