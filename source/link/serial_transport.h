// serial_transport.h - ByteTransport over a TCommPort. A read polls the waiting count once a
// millisecond instead of blocking, so the caller's Clock paces it; a waiting byte comes from what
// the port has already taken from the device. Raises ECommError; used on the thread that owns
// the port.
#pragma once
#include "link/comm.h"
#include "link/byte_transport.h"

class SerialTransport final : public ByteTransport {
public:
    explicit SerialTransport(TCommPort& port) : port_(port) {}

    bool write_byte(std::uint8_t byte) override;
    bool write_bytes(std::span<const std::uint8_t> bytes) override;   // one TCommPort::Write
    // Up to timeout + 1 polls of the waiting count, 1 ms after each empty one; the first
    // waiting byte is read.
    int read_byte(std::chrono::milliseconds timeout) override;
    // Waits for the output to go, then drops every byte waiting.
    void purge_input() override;
    void flush() override;

private:
    TCommPort& port_;
};
