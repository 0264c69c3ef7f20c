// scripted_random_source.h - a RandomSource that hands out given bytes in order, or fails.
// Installs itself while alive. Thread-safe.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/random_source.h"

class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<std::uint8_t> bytes = {});
    ~ScriptedRandomSource() override;
    ScriptedRandomSource(const ScriptedRandomSource&) = delete;
    ScriptedRandomSource& operator=(const ScriptedRandomSource&) = delete;

    // Fails when fewer bytes are left than asked for, or after fail_from_now_on().
    bool fill(std::span<std::uint8_t> out) override;

    void add(const std::vector<std::uint8_t>& bytes);
    void fail_from_now_on();
    int requests() const;        // every fill call, failed ones included

private:
    mutable std::mutex lock_;
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
    bool failing_ = false;
    int requests_ = 0;
};
