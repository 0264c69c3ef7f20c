// lrzsz_runner.h - runs `sx` or `rx` of lrzsz as an XMODEM peer that no one here wrote. Its
// stdin and stdout are pipes, and a relay thread copies bytes between them and a pseudo-terminal
// master: handed the master itself, the program would restore its terminal on exit and that
// flush could drop our last ACK. It runs in the given folder (give it a bare file name: its
// restricted mode refuses paths), under a time limit, and is always reaped.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class LrzszRunner {
public:
    // rx takes an EOT only when a second of silence follows it (its guard against line noise),
    // while our sender repeats an unanswered EOT after 400 ms, as the panel expects. With
    // `space_repeated_eots` the relay drops a repeated EOT within 1.5 s of the last one it passed,
    // as a lossy line would; block bytes are never touched.
    LrzszRunner(const std::filesystem::path& folder, const std::vector<std::string>& arguments, int pty_master,
                bool space_repeated_eots = false, std::chrono::seconds limit = std::chrono::seconds(30));
    ~LrzszRunner();
    LrzszRunner(const LrzszRunner&) = delete;
    LrzszRunner& operator=(const LrzszRunner&) = delete;

    // Waits for the program to end (killing it at the time limit); its exit status, or -1 when
    // it was killed or did not start.
    int wait();
    std::vector<std::uint8_t> sent_by_program() const;   // what it wrote to its stdout so far

private:
    void relay(int pty_master);
    // Bytes from our side, with repeated EOTs spaced out when asked.
    std::size_t filter_to_program(std::uint8_t* bytes, std::size_t count);

    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
    const std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};     // the runner is going away: end at once
    std::atomic<bool> killed_{false};
    mutable std::mutex lock_;
    std::vector<std::uint8_t> sent_;
    std::thread relay_;
    const bool space_repeated_eots_;
    bool at_unit_start_ = false;   // the next byte from our side starts a block or an EOT
    std::chrono::steady_clock::time_point last_eot_passed_{};
    int status_ = -1;
    bool reaped_ = false;
};
