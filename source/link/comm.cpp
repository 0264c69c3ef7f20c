// comm.cpp - TCommPort on a POSIX tty: termios for the line, poll() deadlines for the port's
// time-outs, an advisory flock for exclusive use. Runs on its caller's thread; no Qt.
// Deadlines use the steady clock, not the installable Clock: they bound real waits on a device.
#include "link/comm.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/clock.h"
#include "link/link_timings.h"
#include "platform/report.h"
#include "platform/window_thread.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds from now to the deadline for poll(), rounded up, never negative.
int ms_until(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

struct SpeedEntry {
    std::uint32_t rate;
    speed_t speed;
};

constexpr SpeedEntry speeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> speed_of(std::uint32_t rate)
{
    for (const SpeedEntry& e : speeds)
        if (e.rate == rate) return e.speed;
    return std::nullopt;
}

std::optional<tcflag_t> data_bits_flag(int data_bits)
{
    switch (data_bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return std::nullopt;
    }
}

enum class ApplyResult { applied, not_a_tty, refused };

// Raw mode with the stored line settings and no flow control: the panel's protocol is binary,
// and a fresh tty would echo, translate CR and eat XON/XOFF. errno tells why on failure.
ApplyResult apply_line_settings(int fd, const LineSettings& line)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) return ApplyResult::not_a_tty;
    cfmakeraw(&t);
    const std::optional<tcflag_t> size = data_bits_flag(line.data_bits);
    const std::optional<speed_t> speed = speed_of(line.baud_rate);
    if (!size || !speed) {
        errno = EINVAL;
        return ApplyResult::refused;
    }
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= *size | CLOCAL | CREAD;
    switch (line.parity) {
    case Parity::none: break;
    case Parity::odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::even: t.c_cflag |= PARENB; break;
    }
    if (line.stop_bits == StopBits::two) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetspeed(&t, *speed) != 0) return ApplyResult::refused;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return ApplyResult::refused;
    return ApplyResult::applied;
}

bool hung_up(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// The pause of read_bytes_with_timeout: the window thread keeps handling its messages.
void pause_between_polls()
{
    const std::chrono::milliseconds pause = link_timings.read_poll_pause;
    if (on_window_thread())
        wait_with_messages(static_cast<std::uint32_t>(pause.count()));
    else
        current_clock().sleep(pause);
}

} // namespace

TCommPort::TCommPort() = default;

TCommPort::~TCommPort()
{
    if (handle_ >= 0) ::close(handle_);
}

void TCommPort::Open()
{
    if (open_) return;
    // A name with a NUL would open a shorter path than the one shown to the user.
    if (port_name_.find('\0') != std::string::npos) throw ECommError(comm_error_open, ENOENT);
    const int fd = ::open(port_name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A directory exists like a regular file does, and has no line settings either.
        throw ECommError(errno == EISDIR ? comm_error_get_state : comm_error_open);
    }
    const auto fail = [fd](int code) {
        const ECommError error(code);   // errno before close() can change it
        ::close(fd);                    // also releases the lock
        throw error;
    };
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) fail(comm_error_open);
    switch (apply_line_settings(fd, line_)) {
    case ApplyResult::applied: break;
    case ApplyResult::not_a_tty: fail(comm_error_get_state); break;
    case ApplyResult::refused: fail(comm_error_set_state); break;
    }
    timeouts_ = {link_timings.read_interval, link_timings.read_total_per_byte, link_timings.read_total_constant,
                 link_timings.write_total_per_byte, link_timings.write_total_constant};
    // Control lines are a courtesy to the cable; a pseudo-terminal refuses them.
    int line_bit = TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &line_bit);
    line_bit = TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &line_bit);
    handle_ = fd;
    open_ = true;
    drop_held();
}

void TCommPort::Close()
{
    if (!open_) return;
    drop_held();
    if (handle_ < 0) {   // an earlier Close gave the descriptor up and reported its error
        open_ = false;
        return;
    }
    // close() frees the number even when it fails; closing it again could hit a reused one.
    if (::close(std::exchange(handle_, -1)) != 0) throw ECommError(comm_error_close);
    open_ = false;
}

void TCommPort::SetBaudRate(std::uint32_t rate)
{
    const std::uint32_t previous = line_.baud_rate;
    line_.baud_rate = rate;
    if (!open_) return;
    if (apply_line_settings(handle_, line_) != ApplyResult::applied) {
        const ECommError error(comm_error_baud_rate);
        line_.baud_rate = previous;
        throw error;
    }
}

void TCommPort::SetPortName(const std::string& name)
{
    if (open_) throw ECommError(comm_error_rename_open, 0);
    port_name_ = name;
}

void TCommPort::require_open() const
{
    if (!open_) throw ECommError(comm_error_not_open, 0);
}

// Reads what arrives within the read time-outs; 0 bytes is a time-out, not an error. A hang-up
// (cable pulled, the other end of a pseudo-terminal closed) is an error, or callers would spin.
int TCommPort::read_some(std::span<std::uint8_t> buffer)
{
    const auto start = SteadyClock::now();
    const auto total_deadline = start + timeouts_.read_total_constant +
                                timeouts_.read_total_per_byte * static_cast<long>(buffer.size());
    auto last_byte = start;
    std::size_t count = 0;
    while (count < buffer.size()) {
        const auto deadline = count == 0 ? total_deadline
                                         : std::min(total_deadline, last_byte + timeouts_.read_interval);
        const int wait = ms_until(deadline);
        pollfd p{handle_, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw ECommError(comm_error_read);
        }
        if (ready == 0) break;
        if (!(p.revents & POLLIN)) throw ECommError(comm_error_read, EIO);
        const ssize_t n = ::read(handle_, buffer.data() + count, buffer.size() - count);
        if (n > 0) {
            count += static_cast<std::size_t>(n);
            last_byte = SteadyClock::now();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (wait == 0) break;
            continue;
        }
        // Readable but no byte: the device has hung up.
        throw ECommError(comm_error_read, n == 0 ? EIO : errno);
    }
    return static_cast<int>(count);
}

std::size_t TCommPort::take_held(std::span<std::uint8_t> buffer)
{
    const std::size_t taken = std::min(buffer.size(), held_end_ - held_begin_);
    std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(held_begin_), taken, buffer.begin());
    held_begin_ += taken;
    return taken;
}

int TCommPort::Read(std::span<std::uint8_t> buffer)
{
    require_open();
    std::size_t count = take_held(buffer);
    if (count < buffer.size()) count += static_cast<std::size_t>(read_some(buffer.subspan(count)));
    if (count < buffer.size()) buffer[count] = 0;
    return static_cast<int>(count);
}

void TCommPort::DiscardBytes(int n)
{
    require_open();
    const std::size_t dropped = std::min(static_cast<std::size_t>(std::max(n, 0)), held_end_ - held_begin_);
    held_begin_ += dropped;
    n -= static_cast<int>(dropped);
    std::array<std::uint8_t, 256> chunk{};
    while (n > 0) {
        const int wanted = std::min(n, static_cast<int>(chunk.size()));
        const int got = read_some(std::span(chunk).first(static_cast<std::size_t>(wanted)));
        n -= got;
        if (got < wanted) return;
    }
}

// Never tcdrain: it waits without limit for a line that does not take its bytes.
void TCommPort::Flush()
{
    require_open();
    const auto queued = [this] {
        int count = 0;
        if (ioctl(handle_, TIOCOUTQ, &count) != 0) throw ECommError(comm_error_flush);
        return count;
    };
    const int waiting = queued();
    if (waiting <= 0) return;
    const auto limit = timeouts_.write_total_constant + timeouts_.write_total_per_byte * waiting;
    if (!wait_until_sent(queued, limit) && tcflush(handle_, TCOFLUSH) != 0) throw ECommError(comm_error_flush);
}

void TCommPort::Purge()
{
    require_open();
    drop_held();
    if (tcflush(handle_, TCIFLUSH) != 0) throw ECommError(comm_error_purge);
}

void TCommPort::WriteByte(std::uint8_t byte) { Write(std::span(&byte, 1)); }

void TCommPort::Write(std::span<const std::uint8_t> bytes)
{
    require_open();
    const auto deadline = SteadyClock::now() + timeouts_.write_total_constant +
                          timeouts_.write_total_per_byte * static_cast<long>(bytes.size());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(handle_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) throw ECommError(comm_error_write);
        const int wait = ms_until(deadline);
        if (wait == 0) throw ECommError(comm_error_write, ETIMEDOUT);
        pollfd p{handle_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno != EINTR) throw ECommError(comm_error_write);
        if (ready > 0 && !(p.revents & POLLOUT) && hung_up(p.revents)) throw ECommError(comm_error_write, EIO);
    }
}

std::uint8_t TCommPort::ReadByte()
{
    require_open();
    if (held_begin_ < held_end_) return held_[held_begin_++];
    std::uint8_t byte = 0;
    if (read_some(std::span(&byte, 1)) != 1) throw ECommError(comm_error_read, ETIMEDOUT);
    return byte;
}

// One poll when nothing has come, one poll and one read when something has; none while the
// port still holds bytes.
int TCommPort::BytesWaiting()
{
    require_open();
    if (held_begin_ < held_end_) return static_cast<int>(held_end_ - held_begin_);
    drop_held();
    pollfd p{handle_, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0) {
        if (errno == EINTR) return 0;
        throw ECommError(comm_error_status);
    }
    if (ready == 0) return 0;
    if (p.revents & POLLIN) {
        const ssize_t n = ::read(handle_, held_.data(), held_.size());
        if (n > 0) {
            held_end_ = static_cast<std::size_t>(n);
            return static_cast<int>(n);
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // Readable but no byte: the device has hung up.
        throw ECommError(comm_error_status, n == 0 ? EIO : errno);
    }
    // An empty queue on a hung-up device must not read as "nothing yet".
    if (hung_up(p.revents)) throw ECommError(comm_error_status, EIO);
    return 0;
}

bool wait_until_sent(const std::function<int()>& queued, std::chrono::milliseconds limit)
{
    const std::chrono::milliseconds pause = link_timings.com_poll_pause;
    for (std::chrono::milliseconds waited{0};; waited += pause) {
        if (queued() <= 0) return true;
        if (waited >= limit) return false;
        current_clock().sleep(pause);
    }
}

bool read_bytes_with_timeout(TCommPort& port, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout)
{
    if (!port.is_open()) throw ECommError(comm_error_not_open, 0);
    const long long allowed_empty_polls = timeout / link_timings.read_poll_pause;
    long long empty_polls = 0;
    std::size_t stored = 0;
    while (stored < buffer.size()) {
        if (port.BytesWaiting() > 0) {
            buffer[stored++] = port.ReadByte();
            continue;
        }
        if (empty_polls >= allowed_empty_polls) break;
        pause_between_polls();
        ++empty_polls;
    }
    return stored == buffer.size();
}
