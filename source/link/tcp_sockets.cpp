// tcp_sockets.cpp - connect and listen on POSIX sockets. Waits are poll() on the steady clock,
// with a WakeSignal beside the socket so another thread can end them at once.
#include "link/tcp_sockets.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

int ms_until(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// The pause accept() takes when the system is short of descriptors or memory. A stop() ends it
// early.
constexpr int resource_pause_ms = 100;

// Port 0 is refused here: a connect needs a real port, unlike TcpListener::open.
bool valid_port(int port) { return port >= 1 && port <= 65535; }

void set_blocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

enum class Attempt { connected, failed, timed_out, cancelled };

// One address: a non-blocking connect, then poll for its end, the deadline or the cancel.
Attempt connect_one(int fd, const addrinfo& address, SteadyClock::time_point deadline, const WakeSignal* cancel)
{
    set_blocking(fd, false);
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return Attempt::connected;
    // EINTR is treated like EINPROGRESS: the connect goes on in the background, and poll reports
    // its end.
    if (errno != EINPROGRESS && errno != EINTR) return Attempt::failed;
    for (;;) {
        // With no cancel, the second entry is never polled because the count passed is 1. The
        // signal is not cleared here, so a raised cancel also ends later waits at once.
        pollfd p[2] = {{fd, POLLOUT, 0}, {cancel ? cancel->descriptor() : -1, POLLIN, 0}};
        const int n = ::poll(p, cancel ? 2 : 1, ms_until(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Attempt::failed;
        // Checked before the connect's outcome, so a cancel wins even when the socket became
        // writable at the same moment.
        if (cancel && (p[1].revents & POLLIN)) return Attempt::cancelled;
        if (n == 0) return Attempt::timed_out;
        int error = 0;
        socklen_t length = sizeof error;
        // POLLOUT comes on failure as well as success. SO_ERROR gives the connect's real outcome.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) return Attempt::failed;
        return Attempt::connected;
    }
}

} // namespace

// Non-blocking, so raise never blocks and clear on a zero count returns at once.
WakeSignal::WakeSignal() : descriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

void WakeSignal::raise()
{
    const std::uint64_t one = 1;
    // Adds 1 to the counter. Two raises add up, but the descriptor stays readable either way.
    [[maybe_unused]] const ssize_t n = ::write(descriptor_, &one, sizeof one);
}

void WakeSignal::clear()
{
    std::uint64_t count = 0;
    // One read of an eventfd without semaphore mode takes the whole counter back to 0.
    [[maybe_unused]] const ssize_t n = ::read(descriptor_, &count, sizeof count);
}

bool WakeSignal::raised() const
{
    pollfd p{descriptor_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TcpConnectResult tcp_connect(const std::string& host, int port, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds read_timeout, const WakeSignal* cancel)
{
    TcpConnectResult result;
    if (host.empty() || !valid_port(port)) {
        // An empty host reports host_not_found and a bad port reports refused, before any lookup.
        result.failure = host.empty() ? ConnectFailure::host_not_found : ConnectFailure::refused;
        return result;
    }
    // One deadline covers the lookup's aftermath and every address together, not each address
    // alone.
    const auto deadline = SteadyClock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        result.failure = ConnectFailure::host_not_found;
        return result;
    }
    bool timed_out = false;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        // An address whose family cannot get a socket is skipped, and the next address is tried.
        if (fd < 0) continue;
        const Attempt attempt = connect_one(fd, *a, deadline, cancel);
        if (attempt == Attempt::connected) {
            set_blocking(fd, true);   // the transport waits with poll and MSG_DONTWAIT itself
            result.transport = std::make_shared<SocketTransport>(fd, read_timeout);
            break;
        }
        ::close(fd);
        // A cancel or a spent deadline ends the loop. Other failures go on to the next address.
        if (attempt == Attempt::cancelled) break;
        if (attempt == Attempt::timed_out) {
            timed_out = true;
            break;   // the budget is spent
        }
    }
    ::freeaddrinfo(found);
    // refused also covers a cancel, every address failing, and no socket being made at all.
    if (!result.transport) result.failure = timed_out ? ConnectFailure::timeout : ConnectFailure::refused;
    return result;
}

std::unique_ptr<TcpListener> TcpListener::open(const std::string& ipv4_address, int port, int backlog)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, ipv4_address.c_str(), &address.sin_addr) != 1) return nullptr;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // The listening socket is non-blocking, so an accept4 after a peer has left returns EAGAIN
    // instead of hanging.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // SO_REUSEADDR lets the port be bound again while old connections still linger in TIME_WAIT.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 || ::listen(fd, backlog) < 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) < 0) {
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<TcpListener>(new TcpListener(fd, ntohs(bound.sin_port)));
}

TcpListener::~TcpListener() { ::close(descriptor_); }

std::optional<int> TcpListener::accept()
{
    for (;;) {
        // A stop raised earlier ends accept before it polls, because the signal is never cleared.
        if (stop_.raised()) return std::nullopt;
        pollfd p[2] = {{descriptor_, POLLIN, 0}, {stop_.descriptor(), POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // A stop is honoured even when a peer waits in the queue at the same time.
        if (p[1].revents & POLLIN) return std::nullopt;
        if (p[0].revents & (POLLERR | POLLNVAL)) return std::nullopt;
        // Only SOCK_CLOEXEC is given. On Linux the new socket does not take the listener's
        // O_NONBLOCK.
        const int fd = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) return fd;
        // A peer that left before it was accepted: wait for the next.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue;
        // Out of descriptors or memory for a moment: the peer stays queued, so pause before
        // the next try rather than spin on a socket that stays readable.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            pollfd wake{stop_.descriptor(), POLLIN, 0};
            ::poll(&wake, 1, resource_pause_ms);
            continue;
        }
        // Any other accept error ends accepting, just as a stop does.
        return std::nullopt;
    }
}

// The signal is never cleared, so a stopped listener stays stopped.
void TcpListener::stop() { stop_.raise(); }
