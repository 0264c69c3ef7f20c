// link_block.h - the block form of panel messages on the cable and on a direct LAN link, in the
// manner of XMODEM: a header byte that gives the data size (64, 128 or 1024), the block number
// and its complement, the data, and a CRC-16 (high byte first) or an 8-bit sum. Pure functions,
// any thread. The updater builds its enter-bootloader block with the same builder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum LinkControl : std::uint8_t {
    link_soh_64 = 0x19,     // header of a 64-byte block (this system's own)
    link_soh_128 = 0x01,
    link_stx_1024 = 0x02,
    link_eot = 0x04,
    link_ack = 0x06,
    link_nak = 0x15,        // start in checksum mode, or reject a block
    link_can = 0x18,        // two in a row cancel
    link_end_of_data = 0x1A,
    link_request_crc = 0x43,   // 'C': start in CRC mode
};

enum class BlockCheck { crc16, sum8 };

// The block size of a whole message: up to 64 -> 64, up to 1023 -> 128, else 1024.
std::size_t link_block_size(std::size_t message_length);
// The data size a header byte announces; 0 for a byte that is no header.
std::size_t link_block_size_of_header(int header);
std::size_t link_check_size(BlockCheck check);

struct LinkBlock {
    std::vector<std::uint8_t> bytes;   // header .. check bytes, as they go on the wire
};

// `chunk` (at most block_size bytes) is the part of the message in this block. A shorter chunk
// is followed by 0x1A and zeros; an empty one gives the filler block that ends a message of
// whole blocks. block_size is 64, 128 or 1024 (anything else counts as 1024); the number goes
// modulo 256.
LinkBlock make_link_block(std::span<const std::uint8_t> chunk, std::size_t block_size, unsigned number,
                          BlockCheck check);

// True when the check bytes behind the first `size` bytes of `data_then_check` match them.
bool verify_block(BlockCheck check, std::span<const std::uint8_t> data_then_check, std::size_t size);

// A received message without the padding of its last block: a trailing 0x1A followed only by
// zero bytes (or a lone trailing 0x1A) is cut; a message that ends otherwise stays whole.
std::span<const std::uint8_t> without_block_padding(std::span<const std::uint8_t> received);
