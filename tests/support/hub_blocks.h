// hub_blocks.h - the wireless hub's part of a status frame for the hub tests: a builder of the
// hub block in its three layouts (offsets within the 118 bytes, as the hub sends them; bytes not
// named are 0) and the writer of the hub's slot 6 in the frame's module block. Pure functions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "panel/status_frame.h"

class HubBlockBuilder {
public:
    using Bytes = std::array<std::uint8_t, 118>;

    static HubBlockBuilder full() { return HubBlockBuilder(0x66); }    // kind "f"
    static HubBlockBuilder state() { return HubBlockBuilder(0x73); }   // kind "s"
    // Firmware 2.5 and lower: no kind; `last` is whatever byte 117 happens to hold.
    static HubBlockBuilder old(std::uint8_t last = 0x00) { return HubBlockBuilder(last); }

    HubBlockBuilder& put(std::size_t at, std::initializer_list<std::uint8_t> values)
    {
        for (std::uint8_t v : values) bytes_.at(at++) = v;
        return *this;
    }
    // Kinds "f" and old: a sensor's 6-byte report, 0..15.
    HubBlockBuilder& report(int sensor, std::initializer_list<std::uint8_t> values)
    {
        return put(6 * static_cast<std::size_t>(sensor), values);
    }
    // Type 2 ("Brak") for the sensors from `first` on.
    HubBlockBuilder& no_sensors_from(int first)
    {
        for (int i = first; i < 16; ++i) bytes_.at(6 * static_cast<std::size_t>(i) + 5) = 0x02;
        return *this;
    }
    HubBlockBuilder& poll_interval(std::uint8_t seconds) { return put(96, {seconds}); }
    HubBlockBuilder& buttons(std::initializer_list<std::uint8_t> six) { return put(97, six); }   // kind "f"
    // Kind "s".
    HubBlockBuilder& flags(int sensor, std::uint8_t value) { return put(static_cast<std::size_t>(sensor), {value}); }
    HubBlockBuilder& hub_state(std::uint8_t bits, std::uint8_t supply_tenths, std::int8_t noise_dbm)
    {
        return put(16, {bits, supply_tenths, static_cast<std::uint8_t>(noise_dbm)});
    }
    // At 19 in kind "s", at 103 in kind "f".
    HubBlockBuilder& remote(std::uint8_t number, std::uint8_t buttons_and_level, std::uint8_t result)
    {
        return put(bytes_[117] == 0x66 ? 103 : 19, {number, buttons_and_level, result});
    }

    const Bytes& bytes() const { return bytes_; }
    void into(std::span<std::uint8_t> frame) const
    {
        for (std::size_t k = 0; k < bytes_.size(); ++k) frame[hub_block.offset + k] = bytes_[k];
    }

private:
    explicit HubBlockBuilder(std::uint8_t kind) { bytes_[117] = kind; }
    Bytes bytes_{};
};

// Slot 6 of the frame's module block: flags (bit 0 installed), state (2 connected), version x 10.
inline void put_hub_slot(std::span<std::uint8_t> frame, std::uint8_t flags, std::uint8_t state, std::int8_t version)
{
    const std::size_t slot = module_states_block.offset + 11 * 6;
    frame[slot + 1] = flags;
    frame[slot + 3] = state;
    frame[slot + 9] = static_cast<std::uint8_t>(version);
}

// The blocks of the named states hub_s, hub_f and hub_old (status_states.h).
inline HubBlockBuilder hub_s_block()
{
    return HubBlockBuilder::state()
        .put(0, {0x01, 0x09, 0x11, 0x00})      // programmed; + no link; + low battery; not programmed
        .hub_state(0x60, 0x8A, -80)            // walk test and learn mode on, 13.8 V, -80 dBm
        .remote(0x03, 0xA1, 0x04);             // remote 3, A held, low battery, level 2; result 4
}

inline HubBlockBuilder hub_f_block()
{
    return HubBlockBuilder::full()
        .report(0, {0x80, 0x1A, 0x1F, 0xC4, 0x50, 0x00})   // PIR: PULSE 3, 30kg, 6; 3.1 V, -60 dBm, LQI 80
        .report(1, {0x00, 0x00, 0x1D, 0xA1, 0x20, 0x01})   // Kontaktron: 2.9 V, -95 dBm, LQI 32
        .report(2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0B})   // type 11
        .no_sensors_from(3)
        .poll_interval(90)
        .buttons({0x25, 0x00, 0x00, 0x00, 0x00, 0x01});    // A: "wył.czuwanie/alarm", "Strefa 3"; buzzer
}

inline HubBlockBuilder hub_old_block(std::uint8_t last = 0x00)
{
    HubBlockBuilder block = HubBlockBuilder::old(last)
                                .report(0, {0x80, 0x1A, 0x1F, 0xC4, 0x50, 0x00})
                                .report(1, {0x00, 0x00, 0x1D, 0xA1, 0x20, 0x01})
                                .report(2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0B})
                                .no_sensors_from(3)
                                .poll_interval(60);
    return block;
}
