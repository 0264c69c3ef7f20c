// settings_file_builder.h - settings files assembled from their parts for the reader's tests:
// any magic, a board identity, an image enciphered under a chosen key, and a truncation.
// Header-only (needs the image room's cipher).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/cipher.h"
#include "image/config_image.h"

struct SettingsFileParts {
    std::string_view magic = "Lumex";
    std::array<std::uint8_t, 8> board{};
    ConfigImage image{};
    std::string_view key = "K7W2N5Q8D4LMVBHX";   // the first 16 bytes count
    std::size_t keep = 5 + 8 + image_size;        // bytes kept of the whole file
};

inline std::string build_settings_file(const SettingsFileParts& p)
{
    std::vector<std::uint8_t> image(image_size);
    std::memcpy(image.data(), &p.image, image_size);
    std::array<std::uint8_t, 16> key{};
    std::copy_n(p.key.begin(), std::min<std::size_t>(16, p.key.size()), key.begin());
    crypt_buffer(image, key);
    std::string file(p.magic);
    file.append(reinterpret_cast<const char*>(p.board.data()), p.board.size());
    file.append(reinterpret_cast<const char*>(image.data()), image.size());
    file.resize(std::min(file.size(), p.keep));
    return file;
}
