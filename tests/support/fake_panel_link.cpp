/*
 * Records each send as a Request with the clock tick, the bytes and whether it counted as sent,
 * and keeps its first byte as the one code awaiting a reply. A later receive takes that code once
 * and lets reply fill the buffer. send, receive and purge each write a journal line and then run
 * after_call.
 */
#include "support/fake_panel_link.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "panel/command_table.h"
#include "panel/panel_command.h"

// The default send_outcome returns 64 for every code, so every send counts as sent until a test
// replaces it.
FakePanelLink::FakePanelLink(EventJournal& journal)
    : send_outcome([](std::uint8_t) { return 64; }), reply(default_reply), journal_(journal)
{
}

int FakePanelLink::send(std::span<const std::uint8_t> message)
{
    // An empty message is recorded and logged with code 0.
    const std::uint8_t code = message.empty() ? 0 : message[0];
    const int result = send_outcome(code);
    {
        std::lock_guard l(lock_);
        requests_.push_back({current_clock().tick_ms(), {message.begin(), message.end()}, result > 0});
        // An unsent request clears the pending code, so the next receive answers -1 without
        // calling reply, even when an earlier sent request was never answered.
        pending_code_ = result > 0 ? code : -1;
    }
    journal_.add("send " + std::to_string(code) + (result > 0 ? ": sent" : ": unsent"));
    // after_call runs after the lock is released, so it may call requests() or other locking
    // members.
    if (after_call) after_call();
    return result;
}

int FakePanelLink::receive(std::span<std::uint8_t> buffer)
{
    int code = -1;
    {
        std::lock_guard l(lock_);
        // Taking the code and leaving -1 in one locked step makes each sent request answerable at
        // most once.
        std::swap(code, pending_code_);
    }
    const int result = code < 0 ? -1 : reply(static_cast<std::uint8_t>(code), buffer);
    journal_.add("receive " + std::to_string(code) + ": " + std::to_string(result));
    if (after_call) after_call();
    return result;
}

void FakePanelLink::purge()
{
    journal_.add("purge");
    if (after_call) after_call();
}

std::vector<FakePanelLink::Request> FakePanelLink::requests() const
{
    std::lock_guard l(lock_);
    return requests_;
}

std::vector<std::uint8_t> FakePanelLink::request_codes() const
{
    std::vector<std::uint8_t> codes;
    for (const Request& r : requests()) codes.push_back(r.bytes.empty() ? 0 : r.bytes[0]);
    return codes;
}

int FakePanelLink::default_reply(std::uint8_t code, std::span<std::uint8_t> buffer)
{
    // Copies no more than the buffer holds; the 12-byte identity into an 8-byte buffer stores and
    // returns 8.
    auto store = [&buffer](std::span<const std::uint8_t> bytes) {
        const std::size_t n = std::min(bytes.size(), buffer.size());
        std::copy_n(bytes.begin(), n, buffer.begin());
        return static_cast<int>(n);
    };
    switch (code) {
    case cmd_identify: return store(default_identity_reply);
    case cmd_status: {
        const std::vector<std::uint8_t> frame(status_frame_size, 0);
        return store(frame);
    }
    case cmd_restart_panel: {
        // A four-byte word whose first byte is 1 and the rest 0.
        const std::array<std::uint8_t, 4> word = {1, 0, 0, 0};
        return store(word);
    }
    // Codes without a canned reply get -1.
    default: return -1;
    }
}
