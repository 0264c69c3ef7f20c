// traced_transport.h - a ByteTransport around another that records every byte it carries into a
// WireTrace, stamped when the call saw it: what it writes goes to the program, what it reads
// came from the program. For the peer's end of an unpaced line (a loopback socket). The calls
// are those of the transport inside; one reader and one writer thread at a time.
#pragma once
#include <memory>

#include "link/byte_transport.h"
#include "support/wire_trace.h"

class TracedTransport final : public ByteTransport {
public:
    TracedTransport(std::shared_ptr<ByteTransport> inner, WireTrace& trace) : inner_(std::move(inner)), trace_(trace) {}

    bool write_byte(std::uint8_t byte) override
    {
        const bool written = inner_->write_byte(byte);
        if (written) trace_.record(LineDirection::to_program, byte, std::chrono::steady_clock::now());
        return written;
    }
    int read_byte(std::chrono::milliseconds timeout) override
    {
        const int byte = inner_->read_byte(timeout);
        if (byte >= 0) trace_.record(LineDirection::to_peer, static_cast<std::uint8_t>(byte), std::chrono::steady_clock::now());
        return byte;
    }
    void purge_input() override { inner_->purge_input(); }
    void flush() override { inner_->flush(); }
    void shut_down() override { inner_->shut_down(); }

private:
    std::shared_ptr<ByteTransport> inner_;
    WireTrace& trace_;
};
