/*
 * Plain POSIX socket steps for the test peers, all on 127.0.0.1. Ports are found by binding to
 * port 0, and reads poll against one deadline fixed at the start of the call. receive_until_quiet
 * repeats receive_bytes until a round brings nothing. Waits with no descriptor to poll go through
 * eventually, which retries a predicate every 5 ms of real time.
 */
#include "support/tcp_peer_io.h"

#include <cerrno>
#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

int ms_left(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    // Clamps a passed deadline to 0, so poll makes a non-blocking check instead of getting a
    // negative timeout, which would wait without end.
    return left < 0 ? 0 : static_cast<int>(left);
}

int free_loopback_port_of(int type)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    // Binding to port 0 lets the kernel choose a free port, which getsockname reads back; if
    // either call fails, the result stays 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

} // namespace

int free_loopback_port() { return free_loopback_port_of(SOCK_STREAM); }

int free_loopback_udp_port() { return free_loopback_port_of(SOCK_DGRAM); }

int connect_loopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved across close so the caller still sees why connect failed.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool send_bytes(int fd, const PeerBytes& bytes, bool trickle, std::chrono::milliseconds gap)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t piece = trickle ? 1 : bytes.size() - sent;
        // MSG_NOSIGNAL makes a write to a gone peer return an error instead of raising SIGPIPE; a
        // partial send just loops for the rest.
        const ssize_t n = ::send(fd, bytes.data() + sent, piece, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
        // There is no gap after the last byte, so a trickled send of n bytes sleeps n - 1 times.
        if (trickle && sent < bytes.size()) std::this_thread::sleep_for(gap);
    }
    return true;
}

PeerRead receive_bytes(int fd, std::size_t count, PeerBytes& out, std::chrono::milliseconds limit)
{
    const auto deadline = SteadyClock::now() + limit;
    std::size_t got = 0;
    while (got < count) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, ms_left(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return PeerRead::timeout;
        std::uint8_t buffer[512];
        // Never asks for more than `count` in total, so bytes past it stay in the socket for a
        // later read.
        const std::size_t want = std::min(sizeof buffer, count - got);
        const ssize_t n = ::recv(fd, buffer, want, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return PeerRead::closed;
        out.insert(out.end(), buffer, buffer + n);
        got += static_cast<std::size_t>(n);
    }
    return PeerRead::done;
}

PeerBytes receive_until_quiet(int fd, std::chrono::milliseconds quiet, bool* closed)
{
    PeerBytes out;
    if (closed) *closed = false;
    for (;;) {
        const std::size_t before = out.size();
        const PeerRead read = receive_bytes(fd, 4096, out, quiet);
        if (read == PeerRead::closed) {
            if (closed) *closed = true;
            return out;
        }
        // A round that timed out with nothing new means quiet; a round that got any bytes, even
        // far fewer than 4096, waits again.
        if (out.size() == before) return out;   // quiet
    }
}

bool peer_hung_up(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    // A zero timeout makes this a pure check; POLLHUP and POLLERR are reported whether asked for
    // or not.
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool wait_peer_hung_up(int fd, std::chrono::milliseconds limit)
{
    return eventually([fd] { return peer_hung_up(fd); }, limit);
}

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds limit)
{
    const auto deadline = SteadyClock::now() + limit;
    while (!holds()) {
        if (SteadyClock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int open_descriptor_count()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}
