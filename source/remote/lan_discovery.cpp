// lan_discovery.cpp - the discovery datagram, its answer and who may send it, and the address
// dialog.
#include "remote/lan_discovery.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/window_thread.h"
#include "remote/address_prompt.h"
#include "remote/remote_settings.h"

namespace {

constexpr std::size_t identity_bytes = 16;
constexpr long microseconds_per_ms = 1000;

class NoAddressPrompt final : public AddressPrompt {
public:
    std::optional<std::string> ask_panel_address(const std::string&) override { return std::nullopt; }
};

NoAddressPrompt no_prompt;
std::atomic<AddressPrompt*> installed_prompt{nullptr};

// Closes its socket on every path.
class UdpSocket {
public:
    UdpSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~UdpSocket() { close(); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::optional<sockaddr_in> ipv4_endpoint(const std::string& address, int port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 1 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr) != 1) return std::nullopt;
    return endpoint;
}

std::string number(long value) { return std::to_string(value); }

// Steps 3: the request goes out. False: logged, go to step 8.
bool send_request(const std::string& identity, const DiscoveryEndpoints& endpoints)
{
    UdpSocket sender;
    if (!sender.valid()) {
        log_message("Error:  socket() failed.");
        return false;
    }
    const int on = 1;
    if (::setsockopt(sender.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) < 0) {
        const int error = errno;
        log_message("Error:  setsockopt() failed.");
        log_message(fill_text("code:%ld", {number(error)}));
        return false;
    }
    const std::array<std::uint8_t, discovery_datagram_size> datagram = discovery_datagram(identity);
    const std::optional<sockaddr_in> target = ipv4_endpoint(endpoints.address, endpoints.port);
    if (!target || ::sendto(sender.fd(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&*target),
                            sizeof *target) != static_cast<ssize_t>(datagram.size())) {
        log_message("Error:  sendto() failed.");
        return false;
    }
    return true;   // closed here, before the answer's socket is bound
}

// How long a step of the search may still wait: by the tick count, and at least the slices that
// timed out, so that a clock that stands still cannot hold the search.
class SearchWindow {
public:
    explicit SearchWindow(std::chrono::milliseconds length) : length_(length), start_(current_clock().tick_ms()) {}
    std::chrono::milliseconds left() const
    {
        const std::chrono::milliseconds waited = std::max(std::chrono::milliseconds(ticks_since(start_)), idle_);
        return waited >= length_ ? std::chrono::milliseconds(0) : length_ - waited;
    }
    void count_idle(std::chrono::milliseconds slice) { idle_ += slice; }

private:
    const std::chrono::milliseconds length_;
    const std::uint32_t start_;
    std::chrono::milliseconds idle_{0};
};

enum class Readiness { datagram, window_over, failed };   // failed: errno is set

// Waits in slices with window messages between them until a datagram can be read, the window is
// over or the search is cancelled.
Readiness wait_for_datagram(int fd, SearchWindow& window, const RemoteTimings& timings,
                            const std::function<bool()>& cancelled)
{
    const auto slice = std::max(timings.discovery_slice, std::chrono::milliseconds(1));
    for (;;) {
        if (cancelled()) return Readiness::window_over;
        const std::chrono::milliseconds left = window.left();
        if (left <= std::chrono::milliseconds(0)) return Readiness::window_over;
        const auto step = std::min(slice, left);
        const int ready = wait_socket_readable(fd, 0, static_cast<long>(step.count()) * microseconds_per_ms);
        if (ready < 0) return Readiness::failed;
        if (ready > 0) return Readiness::datagram;
        window.count_idle(step);
        process_window_messages();
    }
}

// Waits `duration`, processing window messages; false when cancelled meanwhile.
bool pause_with_messages(std::chrono::milliseconds duration, const RemoteTimings& timings,
                         const std::function<bool()>& cancelled)
{
    const auto slice = std::max(timings.discovery_slice, std::chrono::milliseconds(1));
    for (auto waited = std::chrono::milliseconds(0); waited < duration; waited += slice) {
        if (cancelled()) return false;
        wait_with_messages(static_cast<std::uint32_t>(std::min(slice, duration - waited).count()));
    }
    return !cancelled();
}

struct Received {
    ssize_t size = -1;   // -1: the read failed, with `error`
    int error = 0;
    in_addr sender{};
};

Received receive_datagram(int fd, const RemoteTimings& timings)
{
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(timings.largest_datagram, 1));
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    Received r;
    r.size = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    r.error = r.size < 0 ? errno : 0;
    r.sender = sender.sin_addr;
    return r;
}

std::string dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &address, text, sizeof text) ? std::string(text) : std::string();
}

bool same_address(in_addr a, in_addr b) { return a.s_addr == b.s_addr; }

// The senders that were not asked, each logged once; a forger that varies its source address
// fills at most a few lines.
class IgnoredSenders {
public:
    void note(in_addr sender)
    {
        if (std::any_of(logged_.begin(), logged_.end(), [&](in_addr a) { return same_address(a, sender); })) return;
        if (logged_.size() >= logged_limit) return;
        logged_.push_back(sender);
        log_message(fill_text(text("discovery_foreign_answer"), {dotted(sender)}));
    }

private:
    static constexpr std::size_t logged_limit = 8;
    std::vector<in_addr> logged_;
};

// Step 4: the answer's socket, bound; nothing when it cannot be made (logged).
std::unique_ptr<UdpSocket> bind_receiver(const DiscoveryEndpoints& endpoints)
{
    auto receiver = std::make_unique<UdpSocket>();
    if (!receiver->valid()) {
        log_message("Unable to create a socket.\n");
        return nullptr;
    }
    const std::optional<sockaddr_in> local = ipv4_endpoint(endpoints.reply_address, endpoints.reply_port);
    if (!local || ::bind(receiver->fd(), reinterpret_cast<const sockaddr*>(&*local), sizeof *local) < 0) {
        log_message("Procedura bindowania nieudana.\n");
        return nullptr;
    }
    return receiver;
}

// Steps 5 and 6: the sender of the answer that counts, or nothing (logged). Asked at a unicast
// address only that address counts: another sender is logged and ignored, and the wait goes on
// to the end of its window, which the ignored datagrams do not lengthen.
std::optional<in_addr> receive_answer(int fd, in_addr asked, bool group, const RemoteTimings& timings,
                                      const std::function<bool()>& cancelled)
{
    SearchWindow window(timings.discovery_wait);
    IgnoredSenders ignored;
    for (;;) {
        const Readiness ready = wait_for_datagram(fd, window, timings, cancelled);
        if (ready == Readiness::failed) {
            log_message(fill_text("Server: Some error encountered with code number: %ld", {number(errno)}));
            return std::nullopt;
        }
        if (ready == Readiness::window_over) return std::nullopt;
        const Received datagram = receive_datagram(fd, timings);
        if (datagram.size >= 0 && !group && !same_address(datagram.sender, asked)) {
            ignored.note(datagram.sender);
            process_window_messages();
            continue;
        }
        if (datagram.size <= 0) {
            log_message(fill_text("Server: Connection closed with error code: %ld", {number(datagram.error)}));
            return std::nullopt;
        }
        return datagram.sender;
    }
}

// Step 7's pause after a broadcast's answer, with the socket still read: the first other host
// that answers meanwhile is named beside the chosen one, so the user knows the choice was not
// the only one. The pause keeps its length. False when cancelled.
bool pause_watching_answers(int fd, in_addr chosen, const RemoteTimings& timings,
                            const std::function<bool()>& cancelled)
{
    SearchWindow window(timings.found_wait);
    bool named = false;
    for (;;) {
        const Readiness ready = wait_for_datagram(fd, window, timings, cancelled);
        if (cancelled()) return false;
        if (ready == Readiness::window_over) return true;
        if (ready == Readiness::failed) return pause_with_messages(window.left(), timings, cancelled);
        const Received datagram = receive_datagram(fd, timings);
        if (!named && datagram.size > 0 && !same_address(datagram.sender, chosen)) {
            named = true;
            show_message(text("IDS_748"),
                         fill_text(text("discovery_second_answer"), {dotted(chosen), dotted(datagram.sender)}), false);
        }
        process_window_messages();
    }
}

// Step 8's dialog: an IPv4 literal, or empty for Cancel (and for OK on an empty edit).
std::string ask_for_address()
{
    std::string typed;
    for (;;) {
        const std::optional<std::string> answer = address_prompt().ask_panel_address(typed);
        if (!answer || answer->empty()) return {};
        if (is_ipv4_literal(*answer)) return *answer;
        message_box(text("IDS_ip_invalid"), text("IDS_4"), BoxIcon::error);
        typed = *answer;
    }
}

} // namespace

void install_address_prompt(AddressPrompt* prompt) { installed_prompt.store(prompt); }

AddressPrompt& address_prompt()
{
    AddressPrompt* p = installed_prompt.load();
    return p ? *p : no_prompt;
}

std::array<std::uint8_t, discovery_datagram_size> discovery_datagram(const std::string& identity)
{
    std::array<std::uint8_t, discovery_datagram_size> datagram{};
    std::copy_n(identity.begin(), std::min(identity.size(), identity_bytes), datagram.begin());
    return datagram;
}

int wait_socket_readable(int socket, long seconds, long microseconds)
{
    const long long ms = seconds * 1000LL + (microseconds + microseconds_per_ms - 1) / microseconds_per_ms;
    pollfd p{socket, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(ms, INT32_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return -1;
        if (ready > 0 && (p.revents & POLLNVAL)) {
            errno = EBADF;
            return -1;
        }
        return ready == 0 ? 0 : 1;
    }
}

bool is_group_address(const std::string& address, const std::vector<std::string>& local_broadcasts)
{
    in_addr a{};
    if (::inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    const std::uint32_t host_order = ntohl(a.s_addr);
    if (host_order == INADDR_BROADCAST) return true;
    if ((host_order & 0xF0000000u) == 0xE0000000u) return true;   // 224.0.0.0/4, multicast
    return std::any_of(local_broadcasts.begin(), local_broadcasts.end(), [&](const std::string& b) {
        in_addr broadcast{};
        return ::inet_pton(AF_INET, b.c_str(), &broadcast) == 1 && same_address(broadcast, a);
    });
}

std::vector<std::string> local_broadcast_addresses()
{
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return found;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
            continue;
        sockaddr_in broadcast{};
        std::memcpy(&broadcast, i->ifa_broadaddr, sizeof broadcast);
        found.push_back(dotted(broadcast.sin_addr));
    }
    ::freeifaddrs(interfaces);
    return found;
}

std::string discover_panel(const std::string& identity, const DiscoveryEndpoints& endpoints,
                           const RemoteTimings& timings, const std::function<bool()>& cancelled)
{
    set_status("Trwa wyszukiwanie centrali w lokalnej sieci ...");                         // step 1
    const bool group = endpoints.group ? *endpoints.group : is_group_address(endpoints.address, local_broadcast_addresses());
    in_addr asked{};
    std::unique_ptr<UdpSocket> receiver;
    std::optional<in_addr> found;
    if (send_request(identity, endpoints) && ::inet_pton(AF_INET, endpoints.address.c_str(), &asked) == 1) {   // 3
        receiver = bind_receiver(endpoints);                                                // 4
        if (receiver) found = receive_answer(receiver->fd(), asked, group, timings, cancelled);   // 5, 6
    }
    if (cancelled()) return {};
    if (found) {                                                                            // step 7
        const std::string address = dotted(*found);
        set_status(text("IDS_803") + address);
        info_beep();
        bool waited = false;
        if (group) {
            waited = pause_watching_answers(receiver->fd(), *found, timings, cancelled);
            receiver.reset();
        } else {
            receiver.reset();
            waited = pause_with_messages(timings.found_wait, timings, cancelled);
        }
        if (!waited) return {};
        return address;
    }
    receiver.reset();
    set_status(text("IDS_804"));                                                            // step 8
    return ask_for_address();
}
