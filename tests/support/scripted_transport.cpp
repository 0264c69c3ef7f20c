/*
 * The arrive, silence and read_fails calls append entries to one script that read_byte consumes
 * from the front. write_byte passes bytes through a write allowance, logs them with the FakeClock
 * time and hands them to the responder. All state sits behind one mutex, and the responder and
 * read observer run after it is released, so they may append to the script without deadlocking.
 */
#include "support/scripted_transport.h"

#include <cerrno>

#include "link/comm.h"

ScriptedTransport& ScriptedTransport::arrive(std::span<const std::uint8_t> bytes)
{
    std::lock_guard l(lock_);
    // One entry per byte, so each byte takes its own read.
    for (const std::uint8_t b : bytes) script_.push_back({Entry::byte, b});
    return *this;
}

ScriptedTransport& ScriptedTransport::arrive(std::initializer_list<std::uint8_t> bytes)
{
    return arrive(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

ScriptedTransport& ScriptedTransport::silence(int reads)
{
    std::lock_guard l(lock_);
    for (int i = 0; i < reads; ++i) script_.push_back({Entry::silent, 0});
    return *this;
}

ScriptedTransport& ScriptedTransport::read_fails(int code)
{
    std::lock_guard l(lock_);
    script_.push_back({Entry::failure, code});
    return *this;
}

void ScriptedTransport::fail_writes_after(std::size_t count, int code)
{
    std::lock_guard l(lock_);
    // SIZE_MAX, the initial value, means no limit; a count of 0 fails every later write.
    writes_allowed_ = count;
    write_failure_code_ = code;
}

void ScriptedTransport::fail_purge(int code)
{
    std::lock_guard l(lock_);
    purge_failure_code_ = code;
}

void ScriptedTransport::respond(std::function<void(std::uint8_t)> responder)
{
    std::lock_guard l(lock_);
    responder_ = std::move(responder);
}

void ScriptedTransport::on_read(std::function<void()> observer)
{
    std::lock_guard l(lock_);
    read_observer_ = std::move(observer);
}

bool ScriptedTransport::write_byte(std::uint8_t byte)
{
    std::function<void(std::uint8_t)> responder;
    {
        std::lock_guard l(lock_);
        ++operations_;
        // A refused write is counted as an operation but not logged.
        if (writes_allowed_ == 0) {
            if (write_failure_code_ >= 0) throw ECommError(write_failure_code_, EIO);
            return false;
        }
        // With fail_writes_after(2), two writes are logged and the third fails.
        if (writes_allowed_ != SIZE_MAX) --writes_allowed_;
        writes_.push_back({byte, clock_.now()});
        // Copied here and called after the lock is released, since a responder that calls arrive
        // would otherwise lock the mutex twice.
        responder = responder_;
    }
    if (responder) responder(byte);
    return true;
}

int ScriptedTransport::read_byte(std::chrono::milliseconds timeout)
{
    std::function<void()> observer;
    {
        std::lock_guard l(lock_);
        // Run before this read takes its entry, so anything the observer appends can be read now.
        observer = read_observer_;
    }
    if (observer) observer();
    std::lock_guard l(lock_);
    ++operations_;
    // Logged for every read, including those that return a scripted byte.
    read_timeouts_.push_back(timeout);
    if (script_.empty()) {
        clock_.advance(timeout);
        return -1;
    }
    const Entry e = script_.front();
    script_.pop_front();
    switch (e.kind) {
    // A byte comes back as 0 to 255, apart from the -1 of a silent read.
    case Entry::byte: return e.value;
    case Entry::silent: clock_.advance(timeout); return -1;
    case Entry::failure: throw ECommError(e.value, EIO);
    }
    return -1;
}

void ScriptedTransport::purge_input()
{
    std::lock_guard l(lock_);
    ++operations_;
    ++purges_;
    // The purge is counted before it throws.
    if (purge_failure_code_ >= 0) throw ECommError(purge_failure_code_, EIO);
}

void ScriptedTransport::flush()
{
    std::lock_guard l(lock_);
    ++operations_;
    flush_times_.push_back(clock_.now());
}

std::vector<ScriptedTransport::Write> ScriptedTransport::writes() const
{
    std::lock_guard l(lock_);
    return writes_;
}

std::vector<std::uint8_t> ScriptedTransport::written() const
{
    std::lock_guard l(lock_);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(writes_.size());
    for (const Write& w : writes_) bytes.push_back(w.byte);
    return bytes;
}

std::vector<std::chrono::milliseconds> ScriptedTransport::read_timeouts() const
{
    std::lock_guard l(lock_);
    return read_timeouts_;
}

std::vector<std::uint32_t> ScriptedTransport::flush_times() const
{
    std::lock_guard l(lock_);
    return flush_times_;
}

int ScriptedTransport::purges() const
{
    std::lock_guard l(lock_);
    return purges_;
}

int ScriptedTransport::operations() const
{
    std::lock_guard l(lock_);
    return operations_;
}

// Counts silent and failure entries as well as bytes.
std::size_t ScriptedTransport::unread() const
{
    std::lock_guard l(lock_);
    return script_.size();
}
