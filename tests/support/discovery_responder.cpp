/*
 * Plays the panel's side of LAN discovery over UDP on a thread of its own. The constructor waits
 * until the thread has bound or failed, so port() and ready() hold their final values afterwards.
 * The thread records each datagram it receives under lock_, and it answers the first sender only.
 * UnaskedSender has a thread that sends the same three bytes to a loopback port on a fixed period,
 * until it is destroyed.
 */
#include "support/discovery_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;
// The answer is repeated this often for as long as the responder runs.
constexpr auto answer_interval = 50ms;
// Poll timeout, which bounds how late the loop sees stopping_ or an answer that has come due.
constexpr int poll_ms = 10;
}

DiscoveryResponder::DiscoveryResponder(ResponderScript script) : script_(std::move(script))
{
    thread_ = std::thread([this] { run(); });
    std::unique_lock l(lock_);
    // Waits for the thread's started() call. That comes on success and on every failure path, so
    // the wait ends well before 10 s unless enter blocks.
    changed_.wait_for(l, 10s, [&] { return started_; });
}

DiscoveryResponder::~DiscoveryResponder()
{
    // The loop checks stopping_ at least every poll_ms, so the join returns soon.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

int DiscoveryResponder::port() const
{
    std::lock_guard l(lock_);
    return port_;
}

bool DiscoveryResponder::ready() const
{
    std::lock_guard l(lock_);
    return ready_;
}

std::vector<DiscoveryResponder::Datagram> DiscoveryResponder::received() const
{
    std::lock_guard l(lock_);
    return received_;
}

bool DiscoveryResponder::wait_received(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock l(lock_);
    return changed_.wait_for(l, limit, [&] { return received_.size() >= count; });
}

int DiscoveryResponder::answers_sent() const
{
    std::lock_guard l(lock_);
    return answers_;
}

void DiscoveryResponder::run()
{
    // Publishes the bind result and the port in one step and wakes the constructor's wait.
    const auto started = [this](bool ready, int port) {
        std::lock_guard l(lock_);
        started_ = true;
        ready_ = ready;
        port_ = port;
        changed_.notify_all();
    };
    // If the enter hook fails, no socket is made and the responder reports not ready on port 0.
    if (script_.enter && !script_.enter()) return started(false, 0);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(script_.port));
    socklen_t length = sizeof address;
    // With port 0, bind lets the system choose a port, and getsockname reads the chosen one back
    // into address.
    if (fd < 0 || ::inet_pton(AF_INET, script_.bind_address.c_str(), &address.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return started(false, 0);
    }
    started(true, ntohs(address.sin_port));

    bool answering = false;
    sockaddr_in target{};
    auto next_answer = std::chrono::steady_clock::now();
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, poll_ms) == 1) {
            // 65536 bytes holds any UDP datagram whole, so recvfrom never cuts one short.
            std::vector<std::uint8_t> buffer(65536);
            sockaddr_in sender{};
            socklen_t sender_length = sizeof sender;
            const ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &sender_length);
            if (n >= 0) {
                char dotted[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, &sender.sin_addr, dotted, sizeof dotted);
                std::lock_guard l(lock_);
                received_.push_back({std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + n), dotted,
                                     std::chrono::steady_clock::now()});
                changed_.notify_all();
                // Only the first datagram fixes the target: the sender's address with the script's
                // reply_port, not the sender's own port. Later senders are recorded but never
                // answered.
                if (!answering) {
                    answering = true;
                    target = sender;
                    target.sin_port = htons(static_cast<std::uint16_t>(script_.reply_port));
                    next_answer = std::chrono::steady_clock::now() + script_.delay;
                }
            }
        }
        // While answer_when is false, next_answer does not move, so the answer goes out on the
        // first pass after the condition becomes true.
        if (answering && !script_.silent && std::chrono::steady_clock::now() >= next_answer &&
            (!script_.answer_when || script_.answer_when())) {
            ::sendto(fd, script_.answer.data(), script_.answer.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
            // The first answer waits for delay. Repeats come every 50 ms after that. For example,
            // delay 100 ms gives answers at about 100, 150, 200 ms after the first datagram.
            next_answer = std::chrono::steady_clock::now() + answer_interval;
            std::lock_guard l(lock_);
            // Counts sendto calls, whether or not the send succeeded.
            ++answers_;
        }
    }
    ::close(fd);
}

UnaskedSender::UnaskedSender(std::string from, int port, std::function<bool()> send_when)
{
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // local.sin_port stays 0, so the system picks the source port. On any failure fd_ is -1, no
    // thread starts and ready() is false.
    if (fd_ < 0 || ::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    thread_ = std::thread([this, target, send_when = std::move(send_when)] {
        const std::uint8_t bytes[] = {'L', 'U', 'M'};
        while (!stopping_) {
            // An empty send_when means every 20 ms tick sends. sent_ counts the calls.
            if (!send_when || send_when()) {
                ::sendto(fd_, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
                ++sent_;
            }
            std::this_thread::sleep_for(20ms);
        }
    });
}

UnaskedSender::~UnaskedSender()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    // The socket is closed only after the join, so the thread never sends on a closed descriptor.
    if (fd_ >= 0) ::close(fd_);
}
