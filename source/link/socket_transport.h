// socket_transport.h - ByteTransport over a connected TCP socket, the transport of the bridge
// links. It owns the descriptor and closes it once. Not tied to a thread: a handshake may use it
// on one thread and the communication task later on another, one call at a time (the calls are
// ordered by a lock). Never raises; never dies of SIGPIPE.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "link/byte_transport.h"

// How a whole read ended.
enum class SocketRead {
    done,      // every byte asked for (or the whole line) arrived
    timeout,   // the read time-out passed first
    closed,    // the peer closed, the connection failed or it was shut down
    too_long,  // read_line only: no line end within the limit
};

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

    // The whole buffer in one send, looping only on a partial send. False when the socket does
    // not take it within the read time-out or the peer has gone.
    bool write_all(std::span<const std::uint8_t> bytes);
    // Fills the whole buffer, in as many pieces as the peer sends, within one read time-out.
    SocketRead read_exact(std::span<std::uint8_t> buffer);
    // One text line within one read time-out: LF ends it, and a CR right before the LF is
    // dropped; the line end is not part of `line`. No LF within `max_bytes`: too_long, and
    // nothing after those bytes is read. What follows the LF stays for the next read.
    SocketRead read_line(std::string& line, std::size_t max_bytes);
    // The peer has hung up (or the connection failed or was shut down). A poll without waiting;
    // it reads nothing and takes no lock, so it answers while another thread reads. Any thread.
    bool peer_closed() const;

    std::chrono::milliseconds read_timeout() const { return read_timeout_; }

private:
    // False: nothing came before `deadline`, or the peer is gone. Holds the lock.
    bool fill_buffer(std::chrono::steady_clock::time_point deadline);

    std::mutex lock_;
    const int descriptor_;
    const std::chrono::milliseconds read_timeout_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::atomic<bool> peer_gone_{false};
};
