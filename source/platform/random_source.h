// random_source.h - where secret random bytes come from: the operating system's secure source.
// Engine code asks random_source(); tests install a scripted one. There is deliberately no
// fallback generator: a source that fails makes its caller fail. Thread-safe.
#pragma once
#include <cstdint>
#include <span>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills every byte of `out`; false when the source could not deliver them all.
    virtual bool fill(std::span<std::uint8_t> out) = 0;
};

RandomSource& random_source();
void install_random_source(RandomSource* source);   // nullptr: back to the system source
