/*
 * Moves single bytes over a descriptor with poll(). write_byte waits up to a second for room,
 * read_byte waits up to the caller's timeout, and purge_input drains what is already waiting.
 */
#include "support/fd_transport.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

bool FdTransport::write_byte(std::uint8_t byte)
{
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 1000) != 1 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    // A socket whose peer has gone fails the send instead of raising SIGPIPE.
    const ssize_t sent = ::send(fd_, &byte, 1, MSG_NOSIGNAL);
    // A pseudo-terminal is not a socket, so send fails with ENOTSOCK and a plain write is used
    // instead.
    if (sent < 0 && errno == ENOTSOCK) return ::write(fd_, &byte, 1) == 1;
    return sent == 1;
}

int FdTransport::read_byte(std::chrono::milliseconds timeout)
{
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1 || !(p.revents & POLLIN)) return -1;
    std::uint8_t byte = 0;
    return ::read(fd_, &byte, 1) == 1 ? byte : -1;
}

void FdTransport::purge_input()
{
    while (read_byte(std::chrono::milliseconds(0)) >= 0) {
    }
}
