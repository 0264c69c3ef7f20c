// fake_panel_link.h - a message-level panel link for tests that count tries and pauses on the
// virtual clock. It answers like a panel by default (identity, 1100-byte status frame, status
// word 1 after a restart) and writes every call into an EventJournal: "send 36: sent",
// "send 36: unsent", "receive 36: 1100", "purge". Tests replace the outcome of a send or the reply to a
// code. Thread-safe; the outcome functions run on the caller's thread.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "link/panel_link.h"
#include "support/event_journal.h"

// The identity the fake and the emulator answer with unless told otherwise: software 2.3,
// hardware 1.0, format 18, board 01..08.
inline constexpr std::array<std::uint8_t, 12> default_identity_reply = {
    0x00, 23, 10, 18, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

class FakePanelLink final : public PanelLink {
public:
    explicit FakePanelLink(EventJournal& journal);

    int send(std::span<const std::uint8_t> message) override;
    int receive(std::span<std::uint8_t> buffer) override;
    void purge() override;
    bool port_failed() const override { return failed.load(); }

    // A request with this first byte: what link_send returns (> 0 sent). Default 64.
    std::function<int(std::uint8_t code)> send_outcome;
    // The reply to the last request sent, into the buffer: the count stored, or < 0. Called at
    // most once per sent request; later receives give -1. Default: default_reply.
    std::function<int(std::uint8_t code, std::span<std::uint8_t> buffer)> reply;
    // Runs after every call, on the caller's thread (for example to ask the task to stop).
    std::function<void()> after_call;
    std::atomic<bool> failed{false};

    struct Request { std::uint32_t tick; std::vector<std::uint8_t> bytes; bool sent; };
    std::vector<Request> requests() const;
    // The first bytes of the requests, in order (sent or not).
    std::vector<std::uint8_t> request_codes() const;

    static int default_reply(std::uint8_t code, std::span<std::uint8_t> buffer);

private:
    EventJournal& journal_;
    mutable std::mutex lock_;
    std::vector<Request> requests_;
    int pending_code_ = -1;   // the request whose reply has not been received yet
};
