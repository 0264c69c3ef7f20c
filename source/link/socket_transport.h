// socket_transport.h - ByteTransport over a connected TCP socket, the transport of the bridge
// links. It owns the descriptor and closes it once. Not tied to a thread: a handshake may use it
// on one thread and the communication task later on another, one call at a time (the calls are
// ordered by a lock). Never raises; never dies of SIGPIPE.
#pragma once
#include <array>
#include <mutex>

#include "link/byte_transport.h"

class SocketTransport final : public ByteTransport {
public:
    // Takes a connected stream socket. Every read waits `read_timeout`, whatever its caller
    // passes, and a write that the socket does not take within it fails.
    SocketTransport(int descriptor, std::chrono::milliseconds read_timeout);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    // One send per byte, nothing held back. False once the peer has gone.
    bool write_byte(std::uint8_t byte) override;
    // -1 on time-out, on error and at once after the peer has closed.
    int read_byte(std::chrono::milliseconds ignored_timeout) override;
    // Drops what was received, buffered here or still in the kernel, without waiting.
    void purge_input() override;
    void flush() override;
    // shutdown(2) of both directions, without the lock: a read waiting in poll returns at once.
    void shut_down() override;

    std::chrono::milliseconds read_timeout() const { return read_timeout_; }

private:
    bool fill_buffer();   // false: nothing came within the time-out, or the peer is gone

    std::mutex lock_;
    const int descriptor_;
    const std::chrono::milliseconds read_timeout_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool peer_gone_ = false;
};
