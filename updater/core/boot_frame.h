// boot_frame.h - bootloader frames: SOH, the escaped body, EOT. The body is the command code, its
// data and crc16 of both, low byte first; DLE goes before every body byte equal to SOH, EOT or DLE.
// Encoding and the byte-at-a-time decoder; no Qt. A decoder belongs to one thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr std::uint8_t boot_soh = 0x01;
constexpr std::uint8_t boot_eot = 0x04;
constexpr std::uint8_t boot_dle = 0x10;

enum BootCommand : std::uint8_t {
    BOOT_CMD_INFO = 1,
    BOOT_CMD_ERASE = 2,
    BOOT_CMD_PROGRAM = 3,
    BOOT_CMD_CRC = 4,
    BOOT_CMD_RUN = 5,
};

constexpr std::size_t boot_command_buffer_size = 1000;   // code, data and CRC of one command
constexpr std::size_t boot_tx_frame_size = 1000;         // one encoded frame
constexpr std::size_t boot_rx_body_limit = 253;          // an unescaped received body
constexpr std::size_t boot_reply_data_limit = boot_rx_body_limit - 3;

struct BootInfoReply {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t product_id = 0;
};

// One decoded reply: its code and a copy of its data bytes.
struct BootReply {
    std::uint8_t code = 0;
    std::array<std::uint8_t, boot_reply_data_limit> data{};
    std::size_t count = 0;

    BootInfoReply info() const { return {data[0], data[1], data[2]}; }
    std::uint16_t crc() const { return static_cast<std::uint16_t>(data[0] | data[1] << 8); }
};

// Data bytes a reply of this code must carry to be taken: INFO 3, CRC 2, others none.
std::size_t boot_reply_min_data(std::uint8_t code);

// The whole frame (SOH ... EOT) for a command's code and data.
std::vector<std::uint8_t> encode_boot_frame(std::span<const std::uint8_t> code_and_data);

// Decodes received bytes into one body at a time. Noise before an SOH is dropped at the SOH; a body
// that outgrows boot_rx_body_limit starts over; a wrong CRC or a body too short for its code leaves
// the frame incomplete. Once a frame completes, the rest of that read is dropped.
class BootFrameDecoder {
public:
    void parse(std::span<const std::uint8_t> bytes);
    bool frame_complete() const { return frame_complete_; }
    // An SOH has come and its EOT not yet: the rest of a frame is on its way.
    bool inside_frame() const { return inside_frame_; }
    // The completed reply; the decoder is then ready for the next frame.
    BootReply take_reply();
    void reset();

private:
    void handle_byte(std::uint8_t byte);
    void store(std::uint8_t byte);
    void end_of_frame();

    std::array<std::uint8_t, 256> rx_body_{};
    std::size_t rx_length_ = 0;
    bool escape_ = false;   // the last byte was a DLE; survives from one read to the next
    bool frame_complete_ = false;
    bool inside_frame_ = false;
};
