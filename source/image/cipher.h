// cipher.h - the stream cipher of settings files, TCP links to the panel and the bridge handshake.
// Enciphering and deciphering are the same call. All state lives in the call, so it runs on any
// thread at once. Key bytes count as unsigned. Used for nothing but those formats: it is not
// protection, only what the stored files and the panel speak.
#pragma once
#include <array>
#include <cstdint>
#include <span>

void crypt_buffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t, 16> key);   // second key: cipher_second_key setting
void crypt_buffer_ex(std::span<std::uint8_t> buffer, std::span<const std::uint8_t, 16> key, std::uint64_t second_key_value);
std::array<std::uint8_t, 8> u64_to_bytes(std::uint64_t value);
