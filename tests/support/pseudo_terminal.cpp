/*
 * Wraps openpty. The constructor opens the master and slave descriptors and records the slave's
 * path. The master is written in full and read within a deadline through poll. The slave
 * descriptor is used to query its input queue and terminal settings. Both descriptors are closed
 * on destruction, and close_master can drop the master earlier.
 */
#include "support/pseudo_terminal.h"

#include <cerrno>
#include <pty.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    // A failed openpty throws, so a constructed object holds both descriptors and the slave's
    // path.
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    slave_path_ = name;
}

PseudoTerminal::~PseudoTerminal()
{
    close_master();
    if (slave_ >= 0) ::close(slave_);
}

void PseudoTerminal::write_master(std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a zero-byte or failed write throws rather than looping.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal master failed");
        done += static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> PseudoTerminal::read_master(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[4096];
    while (out.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        // Asks only for what is still missing, at most one 4096-byte chunk, so no more than count
        // bytes are returned; a poll time-out or read end stops early with what came.
        const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - out.size()));
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

bool PseudoTerminal::wait_until_queued(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int queued = 0;
        // FIONREAD on the slave gives the bytes waiting in its input queue; a failing ioctl ends
        // the wait with false.
        if (ioctl(slave_, FIONREAD, &queued) != 0) return false;
        if (static_cast<std::size_t>(queued) >= count) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd p{slave_, POLLPRI, 0};   // nothing to wait for: a bounded 1-ms yield
        ::poll(&p, 1, 1);
    }
}

termios PseudoTerminal::slave_settings() const
{
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

void PseudoTerminal::close_master()
{
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}
