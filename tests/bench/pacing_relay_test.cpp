// The pacing relay between the serial port on a pseudo-terminal and a peer: 10,000 bytes each
// way at 11,520 bytes per second, no byte before its time, every byte in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "link/comm.h"
#include "support/pacing_relay.h"
#include "support/pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t count = 10000;
constexpr int attempts = 5;   // a loaded machine may hold a thread up; the relay is never early
// A reader that wakes late only lowers the rate, so the floor leaves a loaded machine room and
// still catches a line paced a bit too slow (11 bits a byte instead of 10 would give 91 %).
constexpr double lowest_share = 0.95;

std::vector<std::uint8_t> counting(std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

struct Line {
    PseudoTerminal pty;
    PacingRelay relay{pty.master()};
    TCommPort port;
    Line()
    {
        port.SetPortName(pty.slave_path());
        port.SetBaudRate(115200);
        port.Open();
    }
};

// Bytes per second from the moment the bytes were handed to the line to the last one's arrival.
// A reader that wakes late makes it lower; only a line faster than its rate makes it higher.
double rate(SteadyClock::time_point handed_over, SteadyClock::time_point last)
{
    return static_cast<double>(count) / std::chrono::duration<double>(last - handed_over).count();
}

TEST(PacingRelay, CarriesTheProgramsBytesToThePeerAtTheLineRate)
{
    const std::vector<std::uint8_t> sent = counting(count);
    double best = 0;
    for (int attempt = 0; attempt < attempts && (best < lowest_share * line_bytes_per_second); ++attempt) {
        Line line;
        const auto written_at = SteadyClock::now();
        for (const std::uint8_t b : sent) line.port.WriteByte(b);
        std::vector<std::uint8_t> got;
        SteadyClock::time_point last{};
        std::uint8_t buffer[512];
        while (got.size() < count && SteadyClock::now() < written_at + 10s) {
            const std::size_t n = line.relay.device_link().Read(buffer);
            if (n == 0) continue;
            const auto now = SteadyClock::now();
            got.insert(got.end(), buffer, buffer + n);
            last = now;
            // Never ahead of the line: the first byte needs one byte time, each further one another.
            const double allowed = std::chrono::duration<double>(now - written_at).count() * line_bytes_per_second;
            ASSERT_LE(static_cast<double>(got.size()), allowed + 1) << "after " << got.size() << " bytes";
        }
        ASSERT_EQ(got, sent);
        best = std::max(best, rate(written_at, last));
        EXPECT_LE(rate(written_at, last), 1.02 * line_bytes_per_second);
    }
    EXPECT_GE(best, lowest_share * line_bytes_per_second);
}

TEST(PacingRelay, CarriesThePeersBytesToTheProgramAtTheLineRate)
{
    const std::vector<std::uint8_t> sent = counting(count);
    double best = 0;
    for (int attempt = 0; attempt < attempts && (best < lowest_share * line_bytes_per_second); ++attempt) {
        Line line;
        const auto written_at = SteadyClock::now();
        line.relay.device_link().Write(sent);
        std::vector<std::uint8_t> got;
        SteadyClock::time_point last{};
        std::vector<std::uint8_t> buffer(count);
        while (got.size() < count && SteadyClock::now() < written_at + 10s) {
            // One byte as soon as it comes, then whatever is waiting behind it.
            int n = line.port.Read(std::span(buffer).first(1));
            if (n == 1) {
                const int waiting = std::min<int>(line.port.BytesWaiting(), static_cast<int>(count - got.size() - 1));
                if (waiting > 0) n += line.port.Read(std::span(buffer).subspan(1, static_cast<std::size_t>(waiting)));
            }
            if (n <= 0) continue;
            const auto now = SteadyClock::now();
            got.insert(got.end(), buffer.begin(), buffer.begin() + n);
            last = now;
            const double allowed = std::chrono::duration<double>(now - written_at).count() * line_bytes_per_second;
            ASSERT_LE(static_cast<double>(got.size()), allowed + 1) << "after " << got.size() << " bytes";
        }
        ASSERT_EQ(got, sent);
        best = std::max(best, rate(written_at, last));
        EXPECT_LE(rate(written_at, last), 1.02 * line_bytes_per_second);
    }
    EXPECT_GE(best, lowest_share * line_bytes_per_second);
}

} // namespace
