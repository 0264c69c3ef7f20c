// sha256.h - SHA-256 of a byte range as lower-case hex, for comparing whole images and files
// against the digests written down in tests.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);
