// com_port_link.h - CComPortLink, the updater's serial link: a tty device opened exclusively in raw
// mode, 8N1, with reads bounded to 5 ms so the engine's worker can poll it. POSIX termios only,
// no Qt. One thread at a time (see ByteLink).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "updater/core/byte_link.h"
#include "updater/core/enter_bootloader.h"

constexpr std::uint32_t com_port_default_baud = 115200;

struct ComPortTimings {
    std::chrono::milliseconds read_bound = link_read_bound;
    std::chrono::milliseconds write_constant{500};   // a write gives up after this
    std::chrono::milliseconds write_per_byte{1};     // plus this for each byte
};

class CComPortLink final : public ByteLink {
public:
    explicit CComPortLink(ComPortTimings timings = {}) : timings_(timings) {}
    ~CComPortLink() override;
    CComPortLink(const CComPortLink&) = delete;
    CComPortLink& operator=(const CComPortLink&) = delete;

    // Closes the port that is open, then opens the device: never creating or truncating it,
    // refusing it when another holds it, and checking that it is a terminal before a byte goes out.
    LinkOpenResult Open(const std::string& device, std::uint32_t baud_rate) override;
    // Waits (at most the write time-out) until what was written has left, then closes.
    void Close() override;
    void CloseIfOpen();
    bool IsOpen() const override { return fd_ >= 0; }
    // Waits at most the read bound and returns as soon as bytes come; a failed read, or a port
    // that has hung up, reads as empty but still takes its time, so a poller never spins.
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    std::size_t ReadWithin(std::span<std::uint8_t> buffer, std::chrono::microseconds bound) override;
    // Writes every byte, waiting for room, until the write time-out; errors are not reported.
    void Write(std::span<const std::uint8_t> bytes) override;
    bool EnterBootloader(const HandshakeLimits& limits = {});

    std::uint32_t baud_rate() const { return baud_rate_; }
    std::uint32_t bytes_read() const { return bytes_read_; }

private:
    int fd_ = -1;
    std::uint32_t baud_rate_ = com_port_default_baud;
    std::uint32_t bytes_read_ = 0;
    ComPortTimings timings_;
};
