// pseudo_terminal.h - a pseudo-terminal pair for serial-port tests: TCommPort opens the slave's
// path, the test (or a relay thread) talks on the master. The fixture keeps a slave descriptor
// of its own, so the tty stays alive while the port closes and reopens, and so the test can read
// the slave's settings and input queue. Master operations are bounded in real time.
#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <termios.h>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slave_path() const { return slave_path_; }
    int master() const { return master_; }

    void write_master(std::span<const std::uint8_t> bytes);
    // Up to `count` bytes that reach the master within `limit`.
    std::vector<std::uint8_t> read_master(std::size_t count, std::chrono::milliseconds limit);
    // Waits until the slave's input queue holds at least `count` bytes (the kernel hands bytes
    // over asynchronously); false when they do not arrive within `limit`.
    bool wait_until_queued(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(2));
    termios slave_settings() const;
    void close_master();   // the slave hangs up, like a cable pulled

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};
