/*
 * Creates a connected pair of loopback TCP sockets by listening on a kernel-chosen port,
 * connecting to it and accepting, then closing the listener. The pair owns both descriptors until
 * take_ours or take_peer hands one out, leaving -1 so the destructor skips it.
 */
#include "support/loopback_pair.h"

#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void set_buffers(int fd, int size)
{
    // Zero or less keeps the system's default sizes.
    if (size <= 0) return;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

} // namespace

LoopbackPair::LoopbackPair(int buffer_size)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) throw std::runtime_error("socket failed");
    set_buffers(listener, buffer_size);   // inherited by the accepted socket
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With port 0 the kernel chooses the port; getsockname below writes it back into address for
    // connect.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("loopback listener failed");
    }
    ours_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    set_buffers(ours_, buffer_size);
    if (ours_ < 0 || ::connect(ours_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(listener);
        throw std::runtime_error("loopback connect failed");
    }
    // The connection is already queued in the listener's backlog of 1, so accept returns at once.
    peer_ = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    if (peer_ < 0) throw std::runtime_error("loopback accept failed");
}

LoopbackPair::~LoopbackPair()
{
    if (ours_ >= 0) ::close(ours_);
    close_peer();
}

int LoopbackPair::take_ours() { return std::exchange(ours_, -1); }
int LoopbackPair::take_peer() { return std::exchange(peer_, -1); }

void LoopbackPair::close_peer()
{
    if (peer_ >= 0) ::close(peer_);
    // Resetting to -1 makes a second call, or the destructor after it, do nothing.
    peer_ = -1;
}
