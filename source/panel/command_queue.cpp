// command_queue.cpp - the program-wide command queue. Any thread; every change under the lock.
#include "panel/command_queue.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// One program-wide fixed array kept in arrival order: count says how many leading slots are live,
// and slots at or past count hold leftovers that no function reads.
struct CommandQueue {
    std::mutex command_queue_lock;
    std::array<CommandQueueEntry, command_queue_capacity> command_queue{};   // entry 0 the oldest
    // Atomic so that command_count can read it without taking the lock; every store is made while
    // the lock is held.
    std::atomic<int> count{0};   // 0..command_queue_capacity; written under the lock only
};

// Constant-initialised: there before any static constructor runs, never destroyed before exit.
constinit CommandQueue program_queue;

// Caller holds the lock.
void append_locked(const CommandQueueEntry& entry)
{
    const int count = program_queue.count.load(std::memory_order_relaxed);
    // A full queue drops the new entry: with 10 waiting, the call returns and the entry is lost
    // without any report.
    if (count >= command_queue_capacity) return;
    program_queue.command_queue[static_cast<std::size_t>(count)] = entry;
    program_queue.count.store(count + 1);
}

} // namespace

void queue_command(PanelCommand code, std::int32_t argument)
{
    queue_command(code, argument, {});
}

void queue_command(PanelCommand code, std::int32_t argument, std::span<const std::uint8_t> request)
{
    // The request is cut to command_request_capacity bytes, so a 40-byte span keeps its first 32.
    // The copy is made before locking, so the lock covers only the append.
    CommandQueueEntry entry{code, argument, {}};
    entry.request.length = std::min(request.size(), command_request_capacity);
    std::copy_n(request.begin(), entry.request.length, entry.request.bytes.begin());

    const std::lock_guard guard(program_queue.command_queue_lock);
    append_locked(entry);
}

std::int32_t take_command(std::int32_t* argument, CommandRequestBytes* request)
{
    // Default-constructed, so an empty queue hands out code 0, argument 0 and a request of length
    // 0.
    CommandQueueEntry taken;
    {
        const std::lock_guard guard(program_queue.command_queue_lock);
        const int count = program_queue.count.load(std::memory_order_relaxed);
        if (count > 0) {
            auto& entries = program_queue.command_queue;
            taken = entries[0];
            // Moves entries 1..count-1 down one slot so that entry 0 stays the oldest: with count
            // 3, slots 1 and 2 move to 0 and 1.
            std::move(entries.begin() + 1, entries.begin() + count, entries.begin());
            program_queue.count.store(count - 1);
        }
    }
    // The outputs are written after the lock is released, from the local copy.
    if (argument) *argument = taken.argument;
    if (request) *request = taken.request;
    return taken.code;
}

void clear_commands()
{
    const std::lock_guard guard(program_queue.command_queue_lock);
    // Only the count is reset; the old slots are overwritten by later appends.
    program_queue.count.store(0);
}

int command_count()
{
    return program_queue.count.load();
}

int queued_count_of(PanelCommand code)
{
    const std::lock_guard guard(program_queue.command_queue_lock);
    const auto waiting = program_queue.command_queue.begin();
    return static_cast<int>(std::count_if(waiting, waiting + program_queue.count.load(std::memory_order_relaxed),
                                          [code](const CommandQueueEntry& e) { return e.code == code; }));
}

void queue_status_poll()
{
    const std::lock_guard guard(program_queue.command_queue_lock);
    const int count = program_queue.count.load(std::memory_order_relaxed);
    const auto waiting = program_queue.command_queue.begin();
    // Only the live entries are scanned, so a status poll taken by take_command no longer blocks a
    // new one.
    if (std::any_of(waiting, waiting + count,
                    [](const CommandQueueEntry& e) { return e.code == cmd_status; }))
        return;
    append_locked(CommandQueueEntry{cmd_status, 0, {}});
}
