// fd_transport.h - a ByteTransport over a descriptor the test owns (the master of a
// pseudo-terminal, or the test's end of a loopback socket): poll() for reads, one write (a send
// without SIGPIPE on a socket) a byte. The descriptor is not closed here.
// One reader and one writer thread at a time.
#pragma once
#include "link/byte_transport.h"

class FdTransport final : public ByteTransport {
public:
    explicit FdTransport(int fd) : fd_(fd) {}

    bool write_byte(std::uint8_t byte) override;
    int read_byte(std::chrono::milliseconds timeout) override;
    void purge_input() override;
    void flush() override {}

private:
    int fd_;
};
