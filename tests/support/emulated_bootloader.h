// emulated_bootloader.h - a device in bootloader mode at the far end of a ByteLink: decodes frames
// on its own, answers INFO, ERASE, PROGRAM, CRC and RUN byte for byte, and keeps a 5 MB flash for
// physical 0x1D000000-0x1D4FFFFF (reached through its 0x9D... and 0xBD... aliases too). Records
// from 0x1FC00000 up are kept aside. Runs in its own thread (start) or is polled by a test (poll).
// Fault modes are set before the exchange; everything is safe across threads. With a running
// firmware set, the device starts in it (and RUN returns to it): it sends 'C' for a block, takes
// the enter-bootloader block and, after the EOT, reboots into the bootloader.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <atomic>
#include <vector>

#include "updater/core/byte_link.h"
#include "updater/core/updater_clock.h"

class EmulatedBootloader {
public:
    static constexpr int every_time = -1;
    static constexpr std::uint32_t flash_base = 0x1D000000;
    static constexpr std::uint32_t flash_size = 0x500000;
    static constexpr std::uint32_t boot_flash_base = 0x1FC00000;

    struct RunningFirmware {
        enum class Answer { ack, nak, none };
        std::chrono::milliseconds c_delay{0};       // from power-up or RUN to the first 'C'
        std::chrono::milliseconds c_interval{20};
        Answer answer = Answer::ack;                // to the enter-bootloader block
        std::chrono::milliseconds reboot_delay{20};  // bytes that come meanwhile are dropped
    };

    struct ReceivedFrame {
        bool handshake_block = false;     // the 69-byte block taken by the running firmware
        std::uint8_t code = 0;
        std::uint32_t time_ms = 0;
        std::vector<std::uint8_t> data;   // after the code, without the CRC
        std::vector<std::uint8_t> wire;   // as received, SOH to EOT
        bool crc_ok = false;
    };

    EmulatedBootloader(ByteLink& link, UpdaterClock& clock);
    ~EmulatedBootloader();
    EmulatedBootloader(const EmulatedBootloader&) = delete;
    EmulatedBootloader& operator=(const EmulatedBootloader&) = delete;

    void start();
    void stop();
    void poll();   // one read of the link, its frames handled, due replies written

    // What the device reports and how it misbehaves.
    void set_info(std::uint8_t major, std::uint8_t minor, std::uint8_t product);
    void set_silent(std::uint8_t code, int times = every_time);        // no reply to command code
    // PROGRAM chunk k (0-based since the erase) is neither programmed nor answered `times` times;
    // the answer that follows comes late_by later.
    void set_silent_chunk(std::size_t chunk, int times = every_time,
                          std::chrono::milliseconds late_by = std::chrono::milliseconds{0});
    void set_swapped_crc_reply(std::size_t reply_index);   // that reply's CRC bytes swapped
    void set_short_info(bool on);                          // INFO replies carry 2 data bytes
    void set_fixed_crc(std::uint16_t crc);                 // CRC replies carry this value
    void set_reply_code(std::uint8_t code);                // every reply carries this code
    void set_noise_before_replies(std::vector<std::uint8_t> noise);
    void set_extra_frame_after_replies(bool on);           // two frames in one write
    void set_split_after_dle(bool on);                     // replies written in two parts
    void set_reply_delay(std::chrono::milliseconds delay);
    void set_running_firmware(RunningFirmware firmware);

    std::vector<ReceivedFrame> frames() const;
    std::vector<std::uint8_t> frames_codes() const;
    bool flash_equals(const std::vector<std::uint8_t>& image, std::uint32_t offset = 0) const;
    std::vector<std::uint8_t> flash_bytes(std::uint32_t offset, std::size_t count) const;
    std::map<std::uint32_t, std::uint8_t> boot_flash() const;
    std::size_t bad_records() const;
    bool started() const;
    std::size_t chunks_answered() const;
    std::size_t replies_written() const;
    std::vector<std::uint8_t> firmware_received() const;   // every byte the running firmware got
    bool in_bootloader() const;

private:
    struct Pending {
        std::uint32_t due_ms;
        std::vector<std::uint8_t> bytes;
    };

    enum class Mode { bootloader, running, rebooting };

    void run();
    void feed(std::uint8_t byte);
    void feed_firmware(std::uint8_t byte);
    void tick_firmware();
    void handle_frame(const std::vector<std::uint8_t>& body, std::vector<std::uint8_t> wire);
    std::optional<std::vector<std::uint8_t>> answer(std::uint8_t code, const std::vector<std::uint8_t>& data);
    bool program(const std::vector<std::uint8_t>& records);
    void queue_reply(std::vector<std::uint8_t> body);
    void write_due();

    ByteLink& link_;
    UpdaterClock& clock_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex lock_;
    std::vector<std::uint8_t> flash_;
    std::map<std::uint32_t, std::uint8_t> boot_flash_;
    std::vector<ReceivedFrame> frames_;
    std::vector<Pending> pending_;
    std::uint8_t major_ = 1, minor_ = 2, product_ = 1;
    std::map<std::uint8_t, int> silent_;
    std::optional<std::size_t> silent_chunk_;
    int silent_chunk_times_ = 0;
    std::chrono::milliseconds silent_chunk_late_by_{0};
    std::chrono::milliseconds next_reply_delay_{0};
    std::optional<std::size_t> swapped_crc_reply_;
    bool short_info_ = false;
    std::optional<std::uint16_t> fixed_crc_;
    std::optional<std::uint8_t> reply_code_;
    std::vector<std::uint8_t> noise_;
    bool extra_frame_ = false;
    bool split_after_dle_ = false;
    std::chrono::milliseconds reply_delay_{0};
    std::size_t replies_ = 0;
    std::size_t replies_written_ = 0;
    std::size_t chunks_answered_ = 0;
    std::size_t bad_records_ = 0;
    std::uint32_t address_base_ = 0;   // from the last 02 or 04 record, across chunks
    bool started_ = false;

    std::optional<RunningFirmware> firmware_;
    Mode mode_ = Mode::bootloader;
    std::uint32_t next_c_ms_ = 0;
    std::uint32_t reboot_done_ms_ = 0;
    bool block_acked_ = false;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> firmware_received_;

    // Receiving.
    std::vector<std::uint8_t> rx_body_;
    std::vector<std::uint8_t> rx_wire_;
    bool in_frame_ = false;
    bool escaped_ = false;
};
