// com_port_link.cpp - the serial link on a POSIX tty.
// Linux's default terminal settings would translate or swallow bytes such as 0x0D, 0x11 and 0x13,
// so the port goes into raw mode; hardware flow control stays as the port had it.
#include "updater/core/com_port_link.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

bool speed_of(std::uint32_t baud, speed_t& speed)
{
    // Any other rate makes Open fail with EINVAL before the port's settings are changed.
    switch (baud) {
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    case 230400: speed = B230400; return true;
    case 460800: speed = B460800; return true;
    case 921600: speed = B921600; return true;
    default: return false;
    }
}

LinkOpenResult failure(LinkOpenStatus status, int error)
{
    // The reason carries the system's text for the saved errno.
    return {status, std::strerror(error)};
}

void make_raw(termios& settings)
{
    // Input translation, software flow control, break handling, parity checks and stripping are
    // all turned off, so every byte arrives as it was sent.
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                               IXOFF | IXANY | INPCK);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // 8 data bits, no parity and one stop bit; CLOCAL ignores the modem lines and CREAD enables
    // the receiver, while CRTSCTS is left as it was.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN and VTIME at 0 a read returns at once with what is there; the waiting is done by
    // ppoll in ReadWithin.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

int remaining_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, which Write takes as its time-out instead of handing poll a
    // negative, unbounded wait.
    return left > 0 ? static_cast<int>(left) : 0;
}

// The time left to the deadline for ppoll, to the nanosecond: a read with less than a
// millisecond left still sees a byte that comes, and never waits past its bound.
timespec remaining_time(Clock::time_point deadline)
{
    // Clamped at zero so ppoll never gets a negative time.
    const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return {static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
}
} // namespace

CComPortLink::~CComPortLink() { CloseIfOpen(); }

LinkOpenResult CComPortLink::Open(const std::string& device, std::uint32_t baud_rate)
{
    CloseIfOpen();
    // O_NONBLOCK keeps open from waiting on the modem lines and makes a full output buffer return
    // EAGAIN, which Write handles by polling.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(LinkOpenStatus::cannot_open, errno);
    // TIOCEXCL alone does not keep out a second open by root; the lock does.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(LinkOpenStatus::cannot_open, error);
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {   // not a terminal: nothing may be written to it
        const int error = errno;
        ::close(fd);
        return failure(LinkOpenStatus::cannot_set_up, error);
    }
    // Only a starting value; speed_of overwrites it or the open fails.
    speed_t speed = B115200;
    if (!speed_of(baud_rate, speed)) {
        ::close(fd);
        return failure(LinkOpenStatus::cannot_set_up, EINVAL);
    }
    ::ioctl(fd, TIOCEXCL);
    make_raw(settings);
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(LinkOpenStatus::cannot_set_up, error);
    }
    // RTS is raised only after the raw settings are in place.
    const int rts = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &rts);   // fails with ENOTTY on a pseudo-terminal: that is fine
    // The descriptor is stored only on success, so IsOpen stays false on every failure path, each
    // of which closes its own descriptor.
    fd_ = fd;
    baud_rate_ = baud_rate;
    return {LinkOpenStatus::opened, {}};
}

void CComPortLink::Close()
{
    if (fd_ < 0)
        return;
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
        // Same allowance as Write: 500 ms plus 1 ms per queued byte by default, so 300 bytes still
        // queued allow 800 ms to drain, checked every millisecond.
        const auto deadline = Clock::now() + timings_.write_constant + timings_.write_per_byte * queued;
        while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd_);
    fd_ = -1;
}

void CComPortLink::CloseIfOpen()
{
    if (IsOpen())
        Close();
}

std::size_t CComPortLink::Read(std::span<std::uint8_t> buffer)
{
    // Read is ReadWithin at the full read bound.
    return ReadWithin(buffer, std::chrono::duration_cast<std::chrono::microseconds>(timings_.read_bound));
}

std::size_t CComPortLink::ReadWithin(std::span<std::uint8_t> buffer, std::chrono::microseconds bound)
{
    // The bound is clamped to the read bound: asking 20 ms with the default timings waits at most
    // 5 ms.
    const auto deadline = Clock::now() + std::min<std::chrono::microseconds>(bound, timings_.read_bound);
    // Reset on every call, so bytes_read reports only the last read.
    bytes_read_ = 0;
    if (fd_ >= 0 && !buffer.empty()) {
        pollfd wanted{fd_, POLLIN, 0};
        const timespec wait = remaining_time(deadline);
        const int ready = ::ppoll(&wanted, 1, &wait, nullptr);
        // A hang-up or error without POLLIN falls through to the sleep and reads as empty.
        if (ready > 0 && (wanted.revents & POLLIN) != 0) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got > 0) {
                bytes_read_ = static_cast<std::uint32_t>(got);
                return static_cast<std::size_t>(got);
            }
        }
    }
    // Also reached for a closed port or an empty buffer, so every empty read lasts until the
    // deadline.
    std::this_thread::sleep_until(deadline);
    return 0;
}

void CComPortLink::Write(std::span<const std::uint8_t> bytes)
{
    if (fd_ < 0)
        return;
    const auto deadline =
        Clock::now() + timings_.write_constant + timings_.write_per_byte * static_cast<int>(bytes.size());
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
            continue;
        }
        // A write of 0, EAGAIN or EINTR waits for room below; any other error abandons the rest.
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd room{fd_, POLLOUT, 0};
        const int left = remaining_ms(deadline);
        // The wait is the time left; a time-out, hang-up or error ends the write with the
        // remaining bytes unsent.
        if (left == 0 || ::poll(&room, 1, left) <= 0 || (room.revents & (POLLERR | POLLHUP)) != 0)
            return;
    }
}

// The handshake runs over this link through the generic ByteLink interface.
bool CComPortLink::EnterBootloader(const HandshakeLimits& limits) { return enter_bootloader(*this, limits); }
