// lan_discovery.cpp - the discovery datagram, its answer and the address dialog.
#include "remote/lan_discovery.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Waits in slices with window messages between them: 1 ready, 0 time-out or cancelled, -1 error.
int wait_in_slices(int fd, const RemoteTimings& timings, const std::function<bool()>& cancelled)
{
    const auto slice = std::max(timings.discovery_slice, std::chrono::milliseconds(1));
    for (auto waited = std::chrono::milliseconds(0); waited < timings.discovery_wait; waited += slice) {
        if (cancelled()) return 0;
        const auto step = std::min(slice, timings.discovery_wait - waited);
        const int ready = wait_socket_readable(fd, 0, static_cast<long>(step.count()) * microseconds_per_ms);
        if (ready != 0) return ready;
        process_window_messages();
    }
    return 0;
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

// Steps 4 to 6: the answer's sender, or nothing (logged).
std::optional<std::string> receive_answer(const DiscoveryEndpoints& endpoints, const RemoteTimings& timings,
                                          const std::function<bool()>& cancelled)
{
    UdpSocket receiver;
    if (!receiver.valid()) {
        log_message("Unable to create a socket.\n");
        return std::nullopt;
    }
    const std::optional<sockaddr_in> local = ipv4_endpoint(endpoints.reply_address, endpoints.reply_port);
    if (!local || ::bind(receiver.fd(), reinterpret_cast<const sockaddr*>(&*local), sizeof *local) < 0) {
        log_message("Procedura bindowania nieudana.\n");
        return std::nullopt;
    }
    const int ready = wait_in_slices(receiver.fd(), timings, cancelled);
    if (ready < 0) {
        log_message(fill_text("Server: Some error encountered with code number: %ld", {number(errno)}));
        return std::nullopt;
    }
    if (ready == 0) return std::nullopt;
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(timings.largest_datagram, 1));
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t received = ::recvfrom(receiver.fd(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (received <= 0) {
        log_message(fill_text("Server: Connection closed with error code: %ld", {number(received < 0 ? errno : 0)}));
        return std::nullopt;
    }
    char dotted[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &sender.sin_addr, dotted, sizeof dotted)) return std::nullopt;
    return std::string(dotted);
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

std::string discover_panel(const std::string& identity, const DiscoveryEndpoints& endpoints,
                           const RemoteTimings& timings, const std::function<bool()>& cancelled)
{
    set_status("Trwa wyszukiwanie centrali w lokalnej sieci ...");                         // step 1
    std::optional<std::string> found;
    if (send_request(identity, endpoints)) found = receive_answer(endpoints, timings, cancelled);   // 3..6
    if (cancelled()) return {};
    if (found) {                                                                            // step 7
        set_status(text("IDS_803") + *found);
        info_beep();
        if (!pause_with_messages(timings.found_wait, timings, cancelled)) return {};
        return *found;
    }
    set_status(text("IDS_804"));                                                            // step 8
    return ask_for_address();
}
