// lan_discovery.h - finding the panel's internet module on the local network: one UDP datagram
// with the board identity to the discovery address, then a datagram that comes back names the
// panel by its sender. No reply format exists, so only the sender can be checked: asked at a
// unicast address, only that address counts and any other sender is logged and ignored; asked
// at a broadcast address, the first host that answers is taken, and a second host answering
// during the pause after it is named beside it in the message window. The address is shown
// before anything goes to it. When none answers, the user types the address (an IPv4 literal
// only, so no name is looked up).
// Window thread: the waits are short slices with window messages processed in between.
// POSIX sockets; every socket is closed on every path.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "remote/remote_timings.h"

inline constexpr std::size_t discovery_datagram_size = 256;

// Bytes 0..15 the identity (its first 16 characters), the rest zero.
std::array<std::uint8_t, discovery_datagram_size> discovery_datagram(const std::string& identity);

// poll for readability: 1 ready, 0 time-out, -1 error (errno set).
int wait_socket_readable(int socket, long seconds, long microseconds);

struct DiscoveryEndpoints {
    std::string address;         // where the datagram goes (IPv4 literal)
    int port = 0;
    std::string reply_address;   // what is bound for the answer (IPv4 literal)
    int reply_port = 0;
    // Several hosts may answer `address`. Nothing: is_group_address decides on this computer's
    // interfaces (a test on loopback sets it).
    std::optional<bool> group = std::nullopt;
};

// Whether `address` (an IPv4 literal) may reach more than one host: the limited broadcast
// 255.255.255.255, a multicast address, or one of `local_broadcasts`, the broadcast addresses of
// this computer's interfaces. A directed broadcast is the all-ones host part of a subnet, and
// only the subnets the computer is on have a known mask; one to a distant subnet cannot be told
// from a host's address, so it counts as unicast (routers do not forward those by default).
// No suffix rule: x.y.z.255 is an ordinary host in a /23, and x.y.255.255 a broadcast in a /16.
bool is_group_address(const std::string& address, const std::vector<std::string>& local_broadcasts);
// The broadcast addresses of this computer's IPv4 interfaces that have one (getifaddrs).
std::vector<std::string> local_broadcast_addresses();

// The panel's address, or empty when the search was cancelled (`cancelled` is asked at every
// slice) or the user cancelled the address dialog.
std::string discover_panel(const std::string& identity, const DiscoveryEndpoints& endpoints,
                           const RemoteTimings& timings, const std::function<bool()>& cancelled);
