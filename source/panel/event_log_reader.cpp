// event_log_reader.cpp - the two readers of the panel's event log: the count, then chunks of 100
// records on the cable and the direct LAN link, or one message on bridge and server links.
// Task thread. A count from the panel is checked against event_log before anything is received.
#include <cstring>
#include <string>

#include "panel/comm_task.h"
#include "panel/event_log.h"
#include "panel/panel_commands.h"
#include "link/panel_link.h"
#include "platform/report.h"
#include "platform/texts.h"

std::array<EventRecord, event_log_capacity> event_log{};
std::int32_t event_count = 0;

namespace {

constexpr int remote_count_tries = 3;
// The chunked reader stores count / 100 + 1 chunks, so its last chunk must end inside the log.
constexpr std::int32_t chunked_count_limit = static_cast<std::int32_t>(event_log_capacity - 1);
constexpr std::int32_t remote_count_limit = static_cast<std::int32_t>(event_log_capacity);

bool receive_count(CommandStep& step)
{
    std::array<std::uint8_t, 4> word{};
    if (step.link.receive(word) != 4) return false;
    std::memcpy(&event_count, word.data(), sizeof event_count);
    return true;
}

std::span<std::uint8_t> log_bytes(std::size_t first_record, std::size_t records)
{
    return {reinterpret_cast<std::uint8_t*>(event_log.data() + first_record), records * sizeof(EventRecord)};
}

bool chunked_read_failed(CommandStep& step)
{
    event_count = 0;
    step.task.show(text("IDS_561"));
    return false;
}

bool remote_read_failed(CommandStep& step)
{
    error_beep();
    step.task.show(text("IDS_565"));
    event_count = 0;
    return false;
}

} // namespace

bool read_event_log(CommandStep& step)
{
    if (!receive_count(step) || event_count < 0 || event_count > chunked_count_limit)
        return chunked_read_failed(step);
    step.task.show(text("IDS_560") + std::to_string(event_count));

    const std::size_t chunks = static_cast<std::size_t>(event_count) / events_per_chunk + 1;
    for (std::size_t i = 0; i < chunks; ++i) {
        const std::span<std::uint8_t> chunk = log_bytes(events_per_chunk * i, events_per_chunk);
        if (step.link.receive(chunk) != static_cast<int>(chunk.size())) return chunked_read_failed(step);
        step.task.show(text("IDS_562") + std::to_string(events_per_chunk * i));
    }
    info_beep();
    step.task.show(text("IDS_563"));
    return true;
}

bool read_event_log_remote(CommandStep& step)
{
    bool counted = false;
    for (int attempt = 0; attempt < remote_count_tries && !counted; ++attempt) {
        counted = receive_count(step);
        if (!counted) remote_read_failed(step);
    }
    if (!counted) return false;
    if (event_count < 0 || event_count > remote_count_limit) return remote_read_failed(step);

    set_busy_cursor(true);
    step.task.show(text("IDS_564") + std::to_string(event_count));
    const std::span<std::uint8_t> records = log_bytes(0, static_cast<std::size_t>(event_count));
    if (step.link.receive(records) != static_cast<int>(records.size())) return remote_read_failed(step);
    info_beep();
    step.task.show(text("IDS_563"));
    return true;
}
