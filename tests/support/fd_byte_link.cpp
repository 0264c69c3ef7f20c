/*
 * Reads and writes a descriptor as a ByteLink. Read waits up to link_read_bound for input and
 * takes what one read returns. Write keeps writing until every byte is out or a second has passed.
 * Both call pace: Read after the bytes arrive, Write before sending them.
 */
#include "support/fd_byte_link.h"

#include <cerrno>
#include <chrono>

#include <thread>

#include <poll.h>
#include <unistd.h>

std::size_t FdByteLink::Read(std::span<std::uint8_t> buffer)
{
    pollfd wanted{fd_, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(link_read_bound.count())) <= 0 || (wanted.revents & POLLIN) == 0)
        return 0;
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got <= 0)
        return 0;
    pace(static_cast<std::size_t>(got));
    return static_cast<std::size_t>(got);
}

void FdByteLink::pace(std::size_t bytes) const
{
    // At ten bits a byte, 96 bytes at 9600 baud sleep for 96 × 10,000,000 / 9600 = 100,000 µs.
    if (pace_baud_ > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(bytes * 10'000'000ull / pace_baud_));
}

void FdByteLink::Write(std::span<const std::uint8_t> bytes)
{
    pace(bytes.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::size_t sent = 0;
    while (sent < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t wrote = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
            continue;
        }
        // A zero write, EAGAIN or EINTR waits up to 10 ms for room and retries; any other error
        // gives up, dropping the unsent bytes without a report.
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd room{fd_, POLLOUT, 0};
        ::poll(&room, 1, 10);
    }
}
