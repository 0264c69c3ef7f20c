// lan_discovery.h - finding the panel's internet module on the local network: one UDP datagram
// with the board identity to the discovery address, then the first datagram that comes back
// names the panel by its sender. No reply format exists, so the answer is not checked: the
// first host that answers is taken (its address is shown before anything goes to it). When none
// answers, the user types the address (an IPv4 literal only, so no name is looked up).
// Window thread: the waits are short slices with window messages processed in between.
// POSIX sockets; every socket is closed on every path.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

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
};

// The panel's address, or empty when the search was cancelled (`cancelled` is asked at every
// slice) or the user cancelled the address dialog.
std::string discover_panel(const std::string& identity, const DiscoveryEndpoints& endpoints,
                           const RemoteTimings& timings, const std::function<bool()>& cancelled);
