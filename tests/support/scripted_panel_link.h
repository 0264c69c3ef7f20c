// scripted_panel_link.h - a message-level panel link for stepping single commands in virtual
// time. Every send is recorded; a send may queue the panel's replies. Each receive takes the
// next queued reply and stores at most the buffer's size of it, as the link layer does; with
// nothing queued it gives -1 after advancing the FakeClock by the link's receive time-out. One
// thread at a time.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "link/panel_link.h"
#include "support/fake_clock.h"

using Bytes = std::vector<std::uint8_t>;

class ScriptedPanelLink final : public PanelLink {
public:
    explicit ScriptedPanelLink(FakeClock& clock) : clock_(clock) {}

    int send(std::span<const std::uint8_t> message) override;
    int receive(std::span<std::uint8_t> buffer) override;
    void purge() override { ++purges; }
    bool port_failed() const override { return false; }

    void reply(Bytes bytes) { replies_.push_back(Reply{std::move(bytes), false}); }
    void reply_status(std::int32_t value);
    void reply_failure() { replies_.push_back(Reply{{}, true}); }   // a transfer that failed
    std::size_t replies_left() const { return replies_.size(); }

    // Runs for each send with the message; may queue replies.
    std::function<void(const Bytes& message)> on_send;
    int send_result = 64;   // > 0 sent
    std::chrono::milliseconds empty_receive_cost{100};

    std::vector<Bytes> sent;
    std::vector<std::size_t> receive_capacities;
    int purges = 0;

private:
    struct Reply {
        Bytes bytes;
        bool failed;
    };
    FakeClock& clock_;
    std::deque<Reply> replies_;
};

// The bytes of a status word.
Bytes status_word(std::int32_t value);
