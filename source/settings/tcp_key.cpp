// tcp_key.cpp - formatting eight secure random bytes as the TCP/IP key.
#include "settings/tcp_key.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/random_source.h"

bool generate_tcp_key(std::span<char, tcp_key_field_size> dest)
{
    std::array<std::uint8_t, 8> bytes{};
    if (!random_source().fill(bytes)) return false;
    // Fixed digits instead of printf keep the result independent of the locale.
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, tcp_key_field_size> key{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        key[2 * i] = digits[bytes[i] >> 4];
        key[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    key[16] = '\0';
    std::copy(key.begin(), key.end(), dest.begin());
    bytes.fill(0);
    return true;
}
