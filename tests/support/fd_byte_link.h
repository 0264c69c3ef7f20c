// fd_byte_link.h - a ByteLink over a descriptor the test owns (the master side of a
// pseudo-terminal), for the emulated devices. Reads return within 5 ms; writes wait for room up to
// a second. Does not close the descriptor. Optional pacing at a baud rate (10 bits a byte): a read
// or a write then also takes the bytes' time on the line.
#pragma once
#include "updater/core/byte_link.h"

class FdByteLink final : public ByteLink {
public:
    explicit FdByteLink(int fd, std::uint32_t pace_baud = 0) : fd_(fd), pace_baud_(pace_baud) {}

    LinkOpenResult Open(const std::string&, std::uint32_t) override { return {LinkOpenStatus::opened, {}}; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;

private:
    void pace(std::size_t bytes) const;

    int fd_;
    std::uint32_t pace_baud_;
};
