// socket_transport.cpp - single bytes over a TCP socket with poll() deadlines on the steady
// clock (real waits on a real socket). MSG_NOSIGNAL keeps a closed peer from killing the process.
#include "link/socket_transport.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Rounds up, so 1.2 ms left gives 2 and a wait never ends before the deadline. A deadline already
// passed clamps to 0, which every caller takes as the time-out.
int ms_until(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

} // namespace

// A negative time-out becomes 0. A read or write then fails at its first EAGAIN without polling.
SocketTransport::SocketTransport(int descriptor, std::chrono::milliseconds read_timeout)
    : descriptor_(descriptor), read_timeout_(std::max(read_timeout, std::chrono::milliseconds(0)))
{
}

SocketTransport::~SocketTransport()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool SocketTransport::write_byte(std::uint8_t byte)
{
    std::lock_guard l(lock_);
    if (peer_gone_ || descriptor_ < 0) return false;
    // One deadline for the whole call, so EINTR or early poll wake-ups never stretch the total
    // wait past read_timeout_.
    const auto deadline = SteadyClock::now() + read_timeout_;
    for (;;) {
        // MSG_DONTWAIT keeps send from blocking under the lock. The only waiting is the poll
        // below, which is bounded by the deadline.
        const ssize_t n = ::send(descriptor_, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            peer_gone_ = true;   // EPIPE, ECONNRESET and the like do not heal
            return false;
        }
        const int wait = ms_until(deadline);
        // A time-out leaves peer_gone_ unset, so a later write may try again.
        if (wait == 0) return false;
        pollfd p{descriptor_, POLLOUT, 0};
        // The poll's readiness is not inspected: the loop simply retries send, which shows whether
        // room opened.
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
    }
}

bool SocketTransport::fill_buffer(SteadyClock::time_point deadline)
{
    for (;;) {
        // Called only when the buffer is empty, so the received bytes replace it from index 0.
        const ssize_t n = ::recv(descriptor_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        // recv returning 0 is an orderly close by the peer. That never heals, so later calls fail
        // at once.
        if (n == 0) {
            peer_gone_ = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            peer_gone_ = true;
            return false;
        }
        const int wait = ms_until(deadline);
        if (wait == 0) return false;
        pollfd p{descriptor_, POLLIN, 0};
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
    }
}

int SocketTransport::read_byte(std::chrono::milliseconds)
{
    std::lock_guard l(lock_);
    if (begin_ == end_) {
        // Bytes already buffered are still handed out after the peer has gone. Only an empty
        // buffer reports -1.
        if (peer_gone_ || descriptor_ < 0 || !fill_buffer(SteadyClock::now() + read_timeout_)) return -1;
    }
    return buffer_[begin_++];
}

void SocketTransport::purge_input()
{
    std::lock_guard l(lock_);
    begin_ = end_ = 0;
    if (peer_gone_ || descriptor_ < 0) return;
    std::array<std::uint8_t, 4096> scratch;
    for (;;) {
        // Reads until the kernel has nothing more (EAGAIN) and never waits. An error other than
        // EINTR just ends the purge.
        const ssize_t n = ::recv(descriptor_, scratch.data(), scratch.size(), MSG_DONTWAIT);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) peer_gone_ = true;
        return;
    }
}

void SocketTransport::flush() {}

void SocketTransport::shut_down()
{
    // shutdown rather than close keeps the descriptor valid for a thread still in poll. That poll
    // wakes, recv then returns 0, and peer_gone_ is set.
    if (descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}

bool SocketTransport::write_all(std::span<const std::uint8_t> bytes)
{
    std::lock_guard l(lock_);
    if (peer_gone_ || descriptor_ < 0) return false;
    const auto deadline = SteadyClock::now() + read_timeout_;
    while (!bytes.empty()) {
        const ssize_t n = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A partial send advances the span. For example, 10000 bytes with 6000 taken leave
            // 4000 for the next send within the same deadline.
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            peer_gone_ = true;
            return false;
        }
        const int wait = ms_until(deadline);
        if (wait == 0) return false;
        pollfd p{descriptor_, POLLOUT, 0};
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
    }
    return true;
}

SocketRead SocketTransport::read_exact(std::span<std::uint8_t> buffer)
{
    std::lock_guard l(lock_);
    const auto deadline = SteadyClock::now() + read_timeout_;
    std::size_t got = 0;
    while (got < buffer.size()) {
        if (begin_ == end_) {
            if (peer_gone_ || descriptor_ < 0) return SocketRead::closed;
            // fill_buffer's false means either a close or a time-out, and peer_gone_ tells them
            // apart.
            if (!fill_buffer(deadline)) return peer_gone_ ? SocketRead::closed : SocketRead::timeout;
        }
        // Takes only what is needed. For example, 100 buffered bytes and 30 still wanted leave 70
        // in the buffer for the next read.
        const std::size_t take = std::min(end_ - begin_, buffer.size() - got);
        std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_), take, buffer.begin() + static_cast<std::ptrdiff_t>(got));
        begin_ += take;
        got += take;
    }
    return SocketRead::done;
}

SocketRead SocketTransport::read_line(std::string& line, std::size_t max_bytes)
{
    std::lock_guard l(lock_);
    line.clear();
    const auto deadline = SteadyClock::now() + read_timeout_;
    // Every consumed byte counts, the CR too. With max_bytes 4 and "abcd\n", four bytes are read
    // and too_long is returned, and the LF stays buffered.
    for (std::size_t taken = 0; taken < max_bytes; ++taken) {
        if (begin_ == end_) {
            if (peer_gone_ || descriptor_ < 0) return SocketRead::closed;
            if (!fill_buffer(deadline)) return peer_gone_ ? SocketRead::closed : SocketRead::timeout;
        }
        const char c = static_cast<char>(buffer_[begin_++]);
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return SocketRead::done;
        }
        line.push_back(c);
    }
    return SocketRead::too_long;
}

bool SocketTransport::peer_closed() const
{
    if (peer_gone_ || descriptor_ < 0) return true;
    pollfd p{descriptor_, POLLRDHUP, 0};
    // A failed poll other than EINTR counts as closed. EINTR answers not closed.
    if (::poll(&p, 1, 0) < 0) return errno != EINTR;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}
