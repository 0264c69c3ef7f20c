// link_block.cpp - building and checking link blocks.
#include "link/link_block.h"

#include <algorithm>
#include <numeric>

#include "image/crc16.h"

namespace {

// Adds every byte into an unsigned total and keeps only its low 8 bits, so 0xFF and 0x02 give
// 0x01.
std::uint8_t sum8(std::span<const std::uint8_t> data)
{
    return static_cast<std::uint8_t>(std::accumulate(data.begin(), data.end(), 0u));
}

} // namespace

std::size_t link_block_size(std::size_t message_length)
{
    // At the boundaries, 64 bytes give 64, 65 and 1023 give 128, and 1024 or more give 1024.
    if (message_length <= 64) return 64;
    if (message_length < 1024) return 128;
    return 1024;
}

std::size_t link_block_size_of_header(int header)
{
    switch (header) {
    case link_soh_64: return 64;
    case link_soh_128: return 128;
    case link_stx_1024: return 1024;
    default: return 0;
    }
}

std::size_t link_check_size(BlockCheck check)
{
    switch (check) {
    case BlockCheck::crc16: return 2;
    case BlockCheck::sum8: return 1;
    }
    // Only reached for a value outside the two enumerators; it is treated as the 2-byte CRC.
    return 2;
}

LinkBlock make_link_block(std::span<const std::uint8_t> chunk, std::size_t block_size, unsigned number,
                          BlockCheck check)
{
    // Any block_size other than 64 or 128 gets the 1024 header, and the data size is then read
    // back from that header, so header and length always agree.
    const std::size_t header = block_size == 64 ? link_soh_64 : block_size == 128 ? link_soh_128 : link_stx_1024;
    const std::size_t size = link_block_size_of_header(static_cast<int>(header));
    // A chunk longer than the block is cut to the block's size.
    const std::size_t taken = std::min(chunk.size(), size);
    LinkBlock block;
    block.bytes.reserve(3 + size + link_check_size(check));
    block.bytes.push_back(static_cast<std::uint8_t>(header));
    block.bytes.push_back(static_cast<std::uint8_t>(number));
    // Only the low byte of the number goes out: number 300 is sent as 0x2C with complement 0xD3.
    block.bytes.push_back(static_cast<std::uint8_t>(0xFF - (number & 0xFF)));
    block.bytes.insert(block.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(taken));
    // A full chunk gets no end marker. For 10 bytes in a 64-byte block, the data is 10 bytes, then
    // 0x1A, then 53 zeros.
    if (taken < size) {
        block.bytes.push_back(link_end_of_data);
        block.bytes.resize(3 + size, 0);
    }
    // The check covers the data bytes alone, not the header, number or complement.
    const std::span<const std::uint8_t> data(block.bytes.data() + 3, size);
    switch (check) {
    case BlockCheck::crc16: {
        const std::uint16_t crc = crc16(data);
        block.bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
        block.bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        break;
    }
    case BlockCheck::sum8: block.bytes.push_back(sum8(data)); break;
    }
    return block;
}

bool verify_block(BlockCheck check, std::span<const std::uint8_t> data_then_check, std::size_t size)
{
    // An input too short to hold the data and its check bytes fails instead of being read past its
    // end.
    if (data_then_check.size() < size + link_check_size(check)) return false;
    const std::span<const std::uint8_t> data = data_then_check.first(size);
    switch (check) {
    case BlockCheck::crc16: {
        const std::uint16_t crc = crc16(data);
        return data_then_check[size] == (crc >> 8) && data_then_check[size + 1] == (crc & 0xFF);
    }
    case BlockCheck::sum8: return data_then_check[size] == sum8(data);
    }
    return false;
}

std::span<const std::uint8_t> without_block_padding(std::span<const std::uint8_t> received)
{
    // Searches from the end for the last non-zero byte.
    const auto last = std::find_if(received.rbegin(), received.rend(), [](std::uint8_t b) { return b != 0; });
    // Input that is all zero, or whose last non-zero byte is not 0x1A, is returned unchanged.
    if (last == received.rend() || *last != link_end_of_data) return received;
    // rend() - last counts the bytes up to and including the 0x1A, so minus one drops it: [5,
    // 0x1A, 0, 0] gives [5].
    return received.first(static_cast<std::size_t>(received.rend() - last) - 1);
}
