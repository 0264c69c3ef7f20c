// scripted_random_source.cpp - scripted random bytes for tests.
#include "support/scripted_random_source.h"

#include <algorithm>

ScriptedRandomSource::ScriptedRandomSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    install_random_source(this);
}

// Installs null rather than any earlier source.
ScriptedRandomSource::~ScriptedRandomSource() { install_random_source(nullptr); }

bool ScriptedRandomSource::fill(std::span<std::uint8_t> out)
{
    std::lock_guard lock(lock_);
    ++requests_;
    // A refused request consumes nothing. With 10 bytes and next_ at 8, asking for 4 fails, and a
    // later ask for 2 still gets bytes 8 and 9. An empty request succeeds unless failing.
    if (failing_ || bytes_.size() - next_ < out.size()) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(next_), out.size(), out.begin());
    next_ += out.size();
    return true;
}

void ScriptedRandomSource::add(const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard lock(lock_);
    // New bytes go after those not handed out yet.
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ScriptedRandomSource::fail_from_now_on()
{
    std::lock_guard lock(lock_);
    failing_ = true;
}

int ScriptedRandomSource::requests() const
{
    std::lock_guard lock(lock_);
    return requests_;
}
