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

int ms_until(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

} // namespace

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
    const auto deadline = SteadyClock::now() + read_timeout_;
    for (;;) {
        const ssize_t n = ::send(descriptor_, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            peer_gone_ = true;   // EPIPE, ECONNRESET and the like do not heal
            return false;
        }
        const int wait = ms_until(deadline);
        if (wait == 0) return false;
        pollfd p{descriptor_, POLLOUT, 0};
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
    }
}

bool SocketTransport::fill_buffer()
{
    const auto deadline = SteadyClock::now() + read_timeout_;
    for (;;) {
        const ssize_t n = ::recv(descriptor_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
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
        if (peer_gone_ || descriptor_ < 0 || !fill_buffer()) return -1;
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
    if (descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}
