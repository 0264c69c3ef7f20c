// bridge_handshake.h - the bridge handshake's one computation, shared by the client and the
// server: the 16-byte answer to a challenge for an identifier. It is what the panel and the
// bridge service speak, not a proof of anything: the identifier is public and the constant ships
// with every copy of the program.
#pragma once
#include <array>
#include <cstdint>
#include <span>

inline constexpr std::size_t bridge_identifier_size = 16;
inline constexpr std::size_t bridge_challenge_size = 8;
using BridgeIdentifier = std::array<std::uint8_t, bridge_identifier_size>;
using BridgeAnswer = std::array<std::uint8_t, bridge_identifier_size>;

// E = the identifier enciphered under itself and `constant`; the answer is E enciphered under
// E and `challenge`.
BridgeAnswer bridge_answer(std::span<const std::uint8_t, bridge_identifier_size> identifier, std::uint64_t challenge,
                           std::uint64_t constant);

// The challenge's 8 bytes as received, the first byte lowest.
std::uint64_t challenge_from_bytes(std::span<const std::uint8_t, bridge_challenge_size> bytes);
