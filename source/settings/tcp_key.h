// tcp_key.h - the TCP/IP key of a configuration: 16 upper-case hexadecimal digits and a NUL,
// made from eight bytes of the system's secure random source. Engine code, any thread.
#pragma once
#include <cstddef>
#include <span>

constexpr std::size_t tcp_key_field_size = 17;   // 16 digits and the terminating NUL

// Writes a fresh key into dest. When the random source fails, dest is left unchanged and the
// result is false; no other generator is tried.
bool generate_tcp_key(std::span<char, tcp_key_field_size> dest);
