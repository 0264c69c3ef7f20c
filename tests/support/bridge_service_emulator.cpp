#include "support/bridge_service_emulator.h"

#include <algorithm>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "image/cipher.h"
#include "support/fd_transport.h"

namespace {

using namespace std::chrono_literals;

constexpr auto slice = 50ms;
constexpr auto read_limit = 20s;

std::uint64_t little_endian(const PeerBytes& bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = std::min<std::size_t>(bytes.size(), 8); i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

bool is_ok_line(const std::string& verdict) { return verdict == "OK\n" || verdict == "OK\r\n"; }

PeerBytes bytes_of(const std::string& text) { return PeerBytes(text.begin(), text.end()); }

} // namespace

void VerdictHold::release()
{
    std::lock_guard l(lock_);
    released_ = true;
    changed_.notify_all();
}

bool VerdictHold::holding() const
{
    std::lock_guard l(lock_);
    return holding_;
}

void VerdictHold::wait(const std::atomic<bool>& stopping)
{
    std::unique_lock l(lock_);
    holding_ = true;
    while (!released_ && !stopping) changed_.wait_for(l, slice);
    holding_ = false;
}

PeerBytes expected_bridge_answer(const PeerBytes& identifier, const PeerBytes& challenge, std::uint64_t constant)
{
    std::array<std::uint8_t, 16> id{};
    std::copy_n(identifier.begin(), std::min<std::size_t>(identifier.size(), 16), id.begin());
    std::array<std::uint8_t, 16> e = id;
    crypt_buffer_ex(e, id, constant);
    std::array<std::uint8_t, 16> answer = e;
    crypt_buffer_ex(answer, e, little_endian(challenge));
    return PeerBytes(answer.begin(), answer.end());
}

BridgeServiceEmulator::BridgeServiceEmulator(std::uint64_t constant, bool full_backlog) : constant_(constant)
{
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, full_backlog ? 0 : 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("bridge service emulator: no listener");
    port_ = ntohs(address.sin_port);
    if (full_backlog) {
        // Backlog 0 queues one connection; it and one more in SYN_SENT fill it for good.
        for (int i = 0; i < 2; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(fd);
            std::this_thread::sleep_for(20ms);
        }
        return;
    }
    accept_thread_ = std::thread([this] { accept_loop(); });
}

BridgeServiceEmulator::~BridgeServiceEmulator()
{
    stopping_ = true;
    changed_.notify_all();
    if (accept_thread_.joinable()) accept_thread_.join();
    std::deque<Slot>* slots = nullptr;
    {
        std::lock_guard l(lock_);
        slots = &slots_;
        for (Slot& s : *slots) ::shutdown(s.fd, SHUT_RDWR);
    }
    for (Slot& s : *slots) {
        if (s.thread.joinable()) s.thread.join();
        s.panel.reset();
        ::close(s.fd);
    }
    for (const int fd : fillers_) ::close(fd);
    ::close(listen_fd_);
}

void BridgeServiceEmulator::script_next(BridgeScript script)
{
    std::lock_guard l(lock_);
    scripts_.push_back(std::move(script));
}

void BridgeServiceEmulator::set_default_script(BridgeScript script)
{
    std::lock_guard l(lock_);
    default_script_ = std::move(script);
}

int BridgeServiceEmulator::connections() const
{
    std::lock_guard l(lock_);
    return static_cast<int>(slots_.size());
}

std::vector<BridgeServiceEmulator::Connection> BridgeServiceEmulator::connection_records() const
{
    std::lock_guard l(lock_);
    std::vector<Connection> out;
    for (const Slot& s : slots_) out.push_back(s.record);
    return out;
}

bool BridgeServiceEmulator::wait_connections(int count, std::chrono::milliseconds limit) const
{
    std::unique_lock l(lock_);
    return changed_.wait_for(l, limit, [&] { return static_cast<int>(slots_.size()) >= count; });
}

bool BridgeServiceEmulator::wait_handled(int index, std::chrono::milliseconds limit) const
{
    std::unique_lock l(lock_);
    return changed_.wait_for(l, limit, [&] {
        return static_cast<int>(slots_.size()) > index && slots_[static_cast<std::size_t>(index)].handled;
    });
}

PanelEmulator* BridgeServiceEmulator::panel(int index) const
{
    std::lock_guard l(lock_);
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<std::size_t>(index)].panel.get();
}

bool BridgeServiceEmulator::client_hung_up(int index) const
{
    std::lock_guard l(lock_);
    if (index < 0 || index >= static_cast<int>(slots_.size())) return false;
    return peer_hung_up(slots_[static_cast<std::size_t>(index)].fd);
}

void BridgeServiceEmulator::close_connection(int index)
{
    std::lock_guard l(lock_);
    if (index >= 0 && index < static_cast<int>(slots_.size()))
        ::shutdown(slots_[static_cast<std::size_t>(index)].fd, SHUT_RDWR);
}

void BridgeServiceEmulator::accept_loop()
{
    while (!stopping_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(slice.count())) != 1) continue;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard l(lock_);
        BridgeScript script = default_script_;
        if (!scripts_.empty()) {
            script = std::move(scripts_.front());
            scripts_.pop_front();
        }
        Slot& slot = slots_.emplace_back();
        slot.fd = fd;
        slot.thread = std::thread([this, &slot, script] { serve(slot, script); });
        changed_.notify_all();
    }
}

void BridgeServiceEmulator::serve(Slot& slot, BridgeScript script)
{
    const int fd = slot.fd;
    const auto finish = [&](bool close) {
        if (close) ::shutdown(fd, SHUT_RDWR);
        std::lock_guard l(lock_);
        slot.handled = true;
        changed_.notify_all();
    };
    // Reads `count` more bytes into the record, in slices so a stop ends the wait; false when the
    // client closed, the limit passed or the close-after count was reached.
    const auto take = [&](std::size_t count, PeerBytes& piece) {
        const auto deadline = std::chrono::steady_clock::now() + read_limit;
        while (piece.size() < count && !stopping_ && std::chrono::steady_clock::now() < deadline) {
            std::size_t want = count - piece.size();
            {
                std::lock_guard l(lock_);
                if (script.close_after_received) {
                    const std::size_t had = slot.record.received.size();
                    if (had >= *script.close_after_received) return false;
                    want = std::min(want, *script.close_after_received - had);
                }
            }
            PeerBytes got;
            const PeerRead read = receive_bytes(fd, want, got, slice);
            {
                std::lock_guard l(lock_);
                slot.record.received.insert(slot.record.received.end(), got.begin(), got.end());
            }
            piece.insert(piece.end(), got.begin(), got.end());
            if (read == PeerRead::closed) return false;
        }
        return piece.size() == count;
    };
    const auto wait_for_close = [&] {
        PeerBytes rest;
        take(SIZE_MAX, rest);
    };

    if (script.silent) {
        wait_for_close();
        return finish(false);
    }
    PeerBytes identifier;
    if (!take(16, identifier)) return finish(true);
    const auto until = std::chrono::steady_clock::now() + script.challenge_delay;
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const PeerBytes challenge(script.challenge.begin(),
                              script.challenge.begin() + static_cast<std::ptrdiff_t>(std::min(script.challenge_bytes, script.challenge.size())));
    send_bytes(fd, challenge, script.trickle);
    if (script.close_after_challenge) return finish(true);
    if (challenge.size() < 8) {
        wait_for_close();
        return finish(false);
    }
    PeerBytes answer;
    if (!take(16, answer)) return finish(true);
    {
        std::lock_guard l(lock_);
        slot.record.answer_right = answer == expected_bridge_answer(identifier, challenge, constant_);
    }
    if (script.hold) script.hold->wait(stopping_);
    send_bytes(fd, bytes_of(script.verdict), script.trickle);
    if (script.close_after_verdict) return finish(true);
    if (is_ok_line(script.verdict)) {
        EmulatorSettings settings;
        settings.framing = script.framing;
        settings.key = script.key;
        std::lock_guard l(lock_);
        slot.panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(fd), settings);
        slot.panel->set_fault(script.fault);
        slot.record.linked = true;
        slot.handled = true;
        changed_.notify_all();
        return;
    }
    finish(false);   // a refusing verdict leaves the connection to the client
}
