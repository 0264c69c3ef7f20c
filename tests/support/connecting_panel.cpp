/*
 * Stands in for a panel that dials in to the program's listen port. The constructor starts a
 * thread that connects, sends the identifier, reads the 8-byte challenge, answers as the script
 * says and records each byte it gets. After "OK\n" it hands the socket to a PanelEmulator using
 * enciphered frames. lock_ guards fd_, outcome_, received_ and panel_, which the test reads while
 * the thread runs. changed_ wakes wait_outcome whenever the outcome is set.
 */
#include "support/connecting_panel.h"

#include <sys/socket.h>
#include <unistd.h>

#include "support/fd_transport.h"

ConnectingPanel::ConnectingPanel(int port, ConnectingPanelScript script) : script_(std::move(script))
{
    // The thread starts at once, so connecting and the handshake run while the test goes on.
    thread_ = std::thread([this, port] { run(port); });
}

ConnectingPanel::~ConnectingPanel()
{
    // Shutting the socket down first wakes a receive that is blocked on it, so the join below does
    // not wait out the script's patience.
    stopping_ = true;
    hang_up();
    if (thread_.joinable()) thread_.join();
    // The emulator is destroyed before fd_ is closed, so its transport never works on a descriptor
    // that is already closed.
    panel_.reset();
    std::lock_guard l(lock_);
    if (fd_ >= 0) ::close(fd_);
}

ConnectingPanel::Outcome ConnectingPanel::wait_outcome(std::chrono::milliseconds limit) const
{
    std::unique_lock l(lock_);
    // If the limit passes first, this returns running.
    changed_.wait_for(l, limit, [&] { return outcome_ != Outcome::running; });
    return outcome_;
}

ConnectingPanel::Outcome ConnectingPanel::outcome() const
{
    std::lock_guard l(lock_);
    return outcome_;
}

PeerBytes ConnectingPanel::received() const
{
    std::lock_guard l(lock_);
    return received_;
}

PanelEmulator* ConnectingPanel::panel() const
{
    std::lock_guard l(lock_);
    return panel_.get();
}

void ConnectingPanel::hang_up()
{
    std::lock_guard l(lock_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

bool ConnectingPanel::program_hung_up() const
{
    std::lock_guard l(lock_);
    return fd_ >= 0 && peer_hung_up(fd_);
}

void ConnectingPanel::set_outcome(Outcome outcome)
{
    std::lock_guard l(lock_);
    outcome_ = outcome;
    changed_.notify_all();
}

void ConnectingPanel::run(int port)
{
    const int fd = connect_loopback(port);
    if (fd < 0) return set_outcome(Outcome::refused);
    {
        std::lock_guard l(lock_);
        // fd_ is published under the lock so hang_up and program_hung_up can reach the socket from
        // the test's thread.
        fd_ = fd;
    }
    // Every chunk read is appended to received_ under the lock, whether or not the read ended with
    // done.
    const auto receive = [&](std::size_t count) {
        PeerBytes got;
        const PeerRead read = receive_bytes(fd, count, got, script_.patience);
        std::lock_guard l(lock_);
        received_.insert(received_.end(), got.begin(), got.end());
        return read;
    };
    // After the last step of its script it waits to see what the program does.
    const auto wait_for_program = [&] {
        // SIZE_MAX never completes, so this returns only when the program closes the connection or
        // the patience runs out.
        const PeerRead read = receive(SIZE_MAX);
        set_outcome(read == PeerRead::closed ? Outcome::closed : Outcome::gave_up);
    };

    const PeerBytes identifier(script_.identifier.begin(), script_.identifier.end());
    const PeerBytes sent_part(identifier.begin(),
                              identifier.begin() + static_cast<std::ptrdiff_t>(std::min(script_.identifier_bytes, identifier.size())));
    if (!send_bytes(fd, sent_part, script_.trickle)) return set_outcome(Outcome::closed);
    if (script_.answer == ConnectingPanelScript::Answer::close_after_identifier) {
        ::shutdown(fd, SHUT_WR);
        return wait_for_program();
    }
    if (sent_part.size() < identifier.size()) return wait_for_program();
    if (const PeerRead read = receive(8); read != PeerRead::done)
        return set_outcome(read == PeerRead::closed ? Outcome::closed : Outcome::gave_up);
    // Nothing came before the challenge, so received_ holds exactly its 8 bytes here.
    const PeerBytes challenge = received();
    switch (script_.answer) {
    case ConnectingPanelScript::Answer::none: return wait_for_program();
    case ConnectingPanelScript::Answer::wrong: {
        PeerBytes wrong = expected_bridge_answer(identifier, challenge, script_.constant);
        // Flipping the low bit of the first byte gives an answer that differs from the right one
        // in one bit.
        wrong[0] ^= 0x01;
        send_bytes(fd, wrong, script_.trickle);
        return wait_for_program();
    }
    default: break;
    }
    send_bytes(fd, expected_bridge_answer(identifier, challenge, script_.constant), script_.trickle);
    // The verdict: exactly the three bytes "OK\n" after the challenge.
    if (const PeerRead read = receive(3); read != PeerRead::done)
        return set_outcome(read == PeerRead::closed ? Outcome::closed : Outcome::gave_up);
    const PeerBytes all = received();
    // With the 8 challenge bytes and the 3-byte verdict, all holds 11 bytes, and only the last
    // three are compared.
    if (PeerBytes(all.end() - 3, all.end()) == PeerBytes{'O', 'K', '\n'}) {
        EmulatorSettings settings;
        settings.framing = EmulatorFraming::enciphered_frames;
        settings.key = script_.key;
        // The panel and the linked outcome are set under one lock, so a waiter that sees linked
        // also gets a non-null panel().
        std::lock_guard l(lock_);
        panel_ = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(fd), settings);
        panel_->set_fault(script_.fault);
        outcome_ = Outcome::linked;
        changed_.notify_all();
        return;
    }
    wait_for_program();
}
