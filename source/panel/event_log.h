// event_log.h - the panel's event log as the event readers receive it: up to 10100 records of
// 16 bytes and their count. The readers fill it on the communication task; the event views read
// it on the window thread while the task waits for them.
#pragma once
#include <array>
#include <cstdint>

#pragma pack(push, 1)
// One record as the panel stores it; its fields belong to the event views.
struct EventRecord {
    std::uint8_t bytes[16];
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 16);

inline constexpr std::size_t event_log_capacity = 10100;
inline constexpr std::size_t events_per_chunk = 100;

extern std::array<EventRecord, event_log_capacity> event_log;
extern std::int32_t event_count;
