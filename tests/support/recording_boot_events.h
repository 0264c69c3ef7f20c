// recording_boot_events.h - a BootEvents sink that records every report, safe across threads, and
// lets a test wait for a report with a deadline instead of a fixed sleep.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "updater/core/boot_engine.h"

class RecordingBootEvents final : public BootEvents {
public:
    void on_boot_response(const BootReply& reply) override;
    void on_boot_no_response(std::uint8_t code) override;

    std::vector<BootReply> responses() const;
    std::vector<std::uint8_t> no_responses() const;
    std::vector<std::uint8_t> response_codes() const;
    void clear();
    // Waits until a response of this code, or a no-response, has come; false at the deadline.
    bool wait_for_end(std::uint8_t response_code, std::chrono::milliseconds deadline);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<BootReply> responses_;
    std::vector<std::uint8_t> no_responses_;
};
