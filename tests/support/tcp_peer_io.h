// tcp_peer_io.h - plain socket steps for the emulated TCP peers of the tests, written on POSIX
// calls apart from the program's transport, so a fault there is not mirrored: connect to a
// loopback port, send (whole or a byte at a time), read with a deadline, and look for a hang-up.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

using PeerBytes = std::vector<std::uint8_t>;

// A port of 127.0.0.1 that was free a moment ago (bound to port 0, then closed).
int free_loopback_port();

// A UDP port of 127.0.0.1 that was free a moment ago.
int free_loopback_udp_port();

// A blocking connect to 127.0.0.1:port; -1 when it fails (errno tells why).
int connect_loopback(int port);

// Writes every byte; with `trickle` one byte per send, `gap` apart. False when the peer has gone.
bool send_bytes(int fd, const PeerBytes& bytes, bool trickle = false,
                std::chrono::milliseconds gap = std::chrono::milliseconds(5));

enum class PeerRead { done, timeout, closed };
// Appends up to `count` bytes to `out` until they are all there, the peer closes or `limit`
// passes.
PeerRead receive_bytes(int fd, std::size_t count, PeerBytes& out, std::chrono::milliseconds limit);
// Everything that arrives until the peer closes or nothing comes for `quiet`.
PeerBytes receive_until_quiet(int fd, std::chrono::milliseconds quiet, bool* closed = nullptr);

// The peer has closed or reset the connection (a poll without waiting, nothing read).
bool peer_hung_up(int fd);
// Waits (real time, bounded) until the peer has hung up.
bool wait_peer_hung_up(int fd, std::chrono::milliseconds limit);

// Waits (real time, bounded, in short steps) until `holds` is true; false when `limit` passed.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds limit = std::chrono::seconds(10));

// The number of open descriptors of this process (/proc/self/fd).
int open_descriptor_count();
