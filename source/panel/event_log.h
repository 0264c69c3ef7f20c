// event_log.h - the panel's event log as the event readers receive it: up to 10100 records of
// 16 bytes and their count. The readers fill it on the communication task, as bytes; the event
// rows read it on the window thread while the task waits for them.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
// One record as the panel stores it.
struct EventRecord {
    std::uint8_t year;       // year - 2000; 255 alone marks the start of the log
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint8_t code;       // event code, 0..127 named
    std::uint8_t reserved_7;
    std::uint8_t s;          // sub-code or source, by code
    std::uint8_t p1;         // p1..p4: parameters; for codes 88..97 together the value f
    std::uint8_t p2;
    std::uint8_t p3;
    std::uint8_t p4;
    std::uint8_t reserved_13[3];
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 16);
static_assert(offsetof(EventRecord, code) == 6);
static_assert(offsetof(EventRecord, s) == 8);
static_assert(offsetof(EventRecord, p1) == 9);

// The single-precision value f of codes 88..97: bytes 9..12, least significant first.
inline float event_value(const EventRecord& record)
{
    const std::uint8_t bytes[4] = {record.p1, record.p2, record.p3, record.p4};
    float f = 0;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

inline constexpr std::size_t event_log_capacity = 10100;
inline constexpr std::size_t events_per_chunk = 100;

extern std::array<EventRecord, event_log_capacity> event_log;
extern std::int32_t event_count;
