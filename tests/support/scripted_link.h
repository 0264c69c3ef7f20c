// scripted_link.h - a ByteLink for stepping the bootloader engine in virtual time. A read that
// finds nothing advances the FakeUpdaterClock by the read bound, as a real read would wait; writes
// are recorded with their tick and may queue replies. One thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "support/fake_updater_clock.h"
#include "updater/core/byte_link.h"

using Bytes = std::vector<std::uint8_t>;

class ScriptedLink final : public ByteLink {
public:
    struct Written {
        Bytes bytes;
        std::uint32_t tick;
    };
    // Called for each write with the bytes and the write's 0-based index; returns reads to queue.
    using WriteResponder = std::function<std::vector<Bytes>(const Bytes& written, std::size_t index)>;
    // Called for a read that finds the queue empty, with the read's 0-based index.
    using ReadScript = std::function<Bytes(std::size_t read_index)>;

    explicit ScriptedLink(FakeUpdaterClock& clock) : clock_(clock) {}

    LinkOpenResult Open(const std::string&, std::uint32_t) override
    {
        open_ = true;
        return {LinkOpenStatus::opened, {}};
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // The next reads return these bytes, one queued chunk (or what fits of it) per read.
    void queue_read(Bytes bytes) { queued_.push_back(std::move(bytes)); }
    void respond_to_writes(WriteResponder responder) { responder_ = std::move(responder); }
    void script_reads(ReadScript script) { read_script_ = std::move(script); }

    const std::vector<Written>& writes() const { return writes_; }
    std::size_t reads() const { return reads_; }

private:
    FakeUpdaterClock& clock_;
    bool open_ = true;
    std::deque<Bytes> queued_;
    WriteResponder responder_;
    ReadScript read_script_;
    std::vector<Written> writes_;
    std::size_t reads_ = 0;
};
