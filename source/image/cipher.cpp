// cipher.cpp - a byte-permutation stream cipher with two key schedules (16-byte key, then an
// 8-byte second key) over 768 rounds each; the index j runs on from one phase into the next.
// No state outside the call; engine code, any thread, no Qt.
#include "image/cipher.h"

#include <algorithm>
#include <string>

#include "platform/program_settings.h"

namespace {

struct CipherState {
    std::array<std::uint8_t, 256> s{};
    std::uint8_t j = 0;
};

template <std::size_t KeySize>
void schedule(CipherState& st, std::span<const std::uint8_t, KeySize> key)
{
    for (unsigned i = 0; i < 768; ++i) {
        const std::uint8_t si = st.s[i & 0xFF];
        st.j = st.s[static_cast<std::uint8_t>(st.j + si + key[i % KeySize])];
        std::swap(st.s[i & 0xFF], st.s[st.j]);
    }
}

void run(std::span<std::uint8_t> buffer, std::span<const std::uint8_t, 16> key,
         std::span<const std::uint8_t, 8> second_key)
{
    if (buffer.empty()) return;
    CipherState st;
    for (unsigned k = 0; k < 256; ++k) st.s[k] = static_cast<std::uint8_t>(k);
    schedule(st, key);
    schedule(st, second_key);
    for (std::size_t n = 0; n < buffer.size(); ++n) {
        const std::uint8_t sn = st.s[n & 0xFF];
        st.j = st.s[static_cast<std::uint8_t>(st.j + sn)];
        buffer[n] ^= st.s[static_cast<std::uint8_t>(st.s[st.s[st.j]] + 1)];
        std::swap(st.s[n & 0xFF], st.s[st.j]);
    }
}

} // namespace

void crypt_buffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t, 16> key)
{
    // A second key of the wrong length was reported at start-up; its bytes are used as they are,
    // padded with zero bytes, so the call still never reads outside the setting.
    std::array<std::uint8_t, 8> second{};
    const std::string& text = program_settings().cipher_second_key;
    std::copy_n(text.begin(), std::min(text.size(), second.size()), second.begin());
    run(buffer, key, second);
}

void crypt_buffer_ex(std::span<std::uint8_t> buffer, std::span<const std::uint8_t, 16> key,
                     std::uint64_t second_key_value)
{
    run(buffer, key, u64_to_bytes(second_key_value));
}

std::array<std::uint8_t, 8> u64_to_bytes(std::uint64_t value)
{
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}
