// scripted_transport.h - a ByteTransport that plays a script of arriving bytes in virtual time,
// the main tool for the protocol logic. A read returns the next scripted byte at once; a silent
// read (or an exhausted script) gives -1 at once and advances the FakeClock by the read's
// time-out; a scripted failure raises ECommError. A responder can answer written bytes by
// appending to the script. Every write (with its virtual time), read time-out, purge and flush is
// recorded. It can stand in the serial slot or fill a TCP slot. Thread-safe; the hooks run
// outside its lock.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

#include "link/byte_transport.h"
#include "support/fake_clock.h"

class ScriptedTransport final : public ByteTransport {
public:
    explicit ScriptedTransport(FakeClock& clock) : clock_(clock) {}

    // Script of what arrives, in order.
    ScriptedTransport& arrive(std::span<const std::uint8_t> bytes);
    ScriptedTransport& arrive(std::initializer_list<std::uint8_t> bytes);
    ScriptedTransport& silence(int reads = 1);    // reads that time out
    ScriptedTransport& read_fails(int code);     // a read that raises ECommError(code)

    // Writes after the first `count` give false; with `code` >= 0 they raise ECommError(code).
    void fail_writes_after(std::size_t count, int code = -1);
    // The purge raises ECommError(code).
    void fail_purge(int code);
    // Called with each written byte, after it is recorded; it may append to the script.
    void respond(std::function<void(std::uint8_t)> responder);
    // Called at the start of each read.
    void on_read(std::function<void()> observer);

    bool write_byte(std::uint8_t byte) override;
    int read_byte(std::chrono::milliseconds timeout) override;
    void purge_input() override;
    void flush() override;

    struct Write {
        std::uint8_t byte;
        std::uint32_t at_ms;   // the FakeClock's tick when it was written
    };
    std::vector<Write> writes() const;
    std::vector<std::uint8_t> written() const;
    std::vector<std::chrono::milliseconds> read_timeouts() const;
    std::vector<std::uint32_t> flush_times() const;
    int purges() const;
    int operations() const;   // calls of any kind
    std::size_t unread() const;   // script entries not read yet

private:
    struct Entry {
        enum Kind { byte, silent, failure } kind;
        int value;
    };

    FakeClock& clock_;
    mutable std::mutex lock_;
    std::deque<Entry> script_;
    std::vector<Write> writes_;
    std::vector<std::chrono::milliseconds> read_timeouts_;
    std::vector<std::uint32_t> flush_times_;
    int purges_ = 0;
    int operations_ = 0;
    std::size_t writes_allowed_ = SIZE_MAX;
    int write_failure_code_ = -1;
    int purge_failure_code_ = -1;
    std::function<void(std::uint8_t)> responder_;
    std::function<void()> read_observer_;
};
