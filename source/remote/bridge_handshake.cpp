// bridge_handshake.cpp - the answer of the bridge handshake.
#include "remote/bridge_handshake.h"

#include "image/cipher.h"

BridgeAnswer bridge_answer(std::span<const std::uint8_t, bridge_identifier_size> identifier, std::uint64_t challenge,
                           std::uint64_t constant)
{
    BridgeAnswer e;
    std::copy(identifier.begin(), identifier.end(), e.begin());
    // E starts as a copy of the identifier, and the answer starts as a copy of the finished E;
    // each copy is then passed to crypt_buffer_ex.
    crypt_buffer_ex(e, identifier, constant);
    BridgeAnswer answer = e;
    crypt_buffer_ex(answer, e, challenge);
    return answer;
}

std::uint64_t challenge_from_bytes(std::span<const std::uint8_t, bridge_challenge_size> bytes)
{
    std::uint64_t value = 0;
    // Walks from the last byte down, so bytes[0] ends up lowest: 01 02 followed by six zeros gives
    // 0x0201.
    for (std::size_t i = bridge_challenge_size; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}
