// command_queue.h - the queue of commands for the panel, oldest first, at most ten.
// Any thread may call these: the window thread queues and clears, the communication task takes,
// clears and queues. Every change runs under command_queue_lock; nothing else happens under it.
// The queue and its lock are one program-wide object that exists before any window or thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "panel/panel_command.h"

inline constexpr int command_queue_capacity = 10;
// Room for the largest module request (I/O nodes and keypads, 32 bytes).
inline constexpr std::size_t command_request_capacity = 32;

// The request bytes of a module command, copied when it is queued so that a later change of the
// page's buffer cannot alter a command that is already waiting.
struct CommandRequestBytes {
    std::array<std::uint8_t, command_request_capacity> bytes{};
    std::size_t length = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
};

struct CommandQueueEntry {
    std::int32_t code = 0;       // a PanelCommand value
    std::int32_t argument = 0;   // used by 4, 44, 45 and 49 only
    CommandRequestBytes request;
};

// Appends the command; with ten waiting it is dropped without a word.
void queue_command(PanelCommand code, std::int32_t argument);
// The same, with a copy of the first command_request_capacity bytes of `request`.
void queue_command(PanelCommand code, std::int32_t argument, std::span<const std::uint8_t> request);
// Takes the oldest entry and returns its code; an empty queue returns 0 with argument 0 and no
// request bytes. Either output may be null.
std::int32_t take_command(std::int32_t* argument = nullptr, CommandRequestBytes* request = nullptr);
void clear_commands();
// The entry count, read without the lock: only a hint whether take_command has anything.
int command_count();
// The entries with this code waiting now, counted under the lock.
int queued_count_of(PanelCommand code);
// Appends cmd_status unless one is already waiting, so polls never pile up behind commands.
void queue_status_poll();
