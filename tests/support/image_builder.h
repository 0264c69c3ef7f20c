// image_builder.h - configuration images written byte by byte from the format's tables, not by
// pack: the program's own directory or any foreign one (order, offsets, sizes, raw label bytes),
// the format byte, the entry count, the length and the CRC fix-up. Header-only: it needs the link
// library, which only the tests of that layer link.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "image/config_image.h"
#include "image/crc16.h"

// The program's directory as the format lists it: label, data offset, size.
struct DirectoryRow {
    std::string_view label;
    std::uint16_t data_offset;
    std::uint16_t size;
};
inline constexpr std::array<DirectoryRow, 28> own_directory = {{
    {"INPUT", 0, 8064},      {"OUT", 8072, 7168},     {"TEST", 15248, 44},      {"TIMES", 15300, 14},
    {"STREFY", 15322, 176},  {"COUNT", 15506, 18},    {"SMTP", 15532, 174},     {"COMM", 15714, 41},
    {"OPT", 15763, 260},     {"GPRSCFG", 16031, 176}, {"TIMR", 16215, 648},     {"TEL", 16871, 136},
    {"EMAIL", 17015, 248},   {"NAPIS", 17271, 1612},  {"DEV", 18891, 200},      {"ANINP", 19099, 224},
    {"WIRE", 19331, 1152},   {"LOGBIN", 20491, 11936}, {"LOGTXT", 32435, 4096}, {"M_QMV1", 36539, 2920},
    {"M_QMV2", 39467, 2920}, {"M_QMV3", 42395, 2920}, {"M_QMV4", 45323, 2920},  {"M_KV4", 48251, 298},
    {"EVNT", 48557, 1280},   {"QXCFG", 49845, 362},   {"KEM1", 50215, 68},      {"WIFI", 50291, 87},
}};

class ImageBuilder {
public:
    ImageBuilder() : bytes_(image_size, 0) {}

    // Length 52412, the given format, the own directory with its 28 entries.
    static ImageBuilder own(std::int8_t format = 18)
    {
        ImageBuilder b;
        b.length(image_size).format(format).entry_count(28);
        for (std::size_t i = 0; i < own_directory.size(); ++i)
            b.entry(i, own_directory[i].label, own_directory[i].data_offset, own_directory[i].size);
        return b;
    }

    ImageBuilder& length(std::uint32_t l) { return put_le(0, l, 4); }
    ImageBuilder& format(std::int8_t f) { return put(4, static_cast<std::uint8_t>(f)); }
    ImageBuilder& versions(std::uint8_t software, std::uint8_t hardware) { put(5, software); return put(9, hardware); }
    ImageBuilder& entry_count(int n) { return put(52406, static_cast<std::uint8_t>(n)); }
    ImageBuilder& crc(std::uint16_t c) { return put_le(52408, c, 2); }

    // Entry i with a label of up to 8 raw bytes (shorter labels are NUL-padded).
    ImageBuilder& entry(std::size_t i, std::string_view label, std::uint16_t data_offset, std::uint16_t size)
    {
        const std::size_t at = 14 + 14 * i;
        std::memset(bytes_.data() + at, 0, 8);
        std::memcpy(bytes_.data() + at, label.data(), std::min<std::size_t>(label.size(), 8));
        put_le(at + 8, data_offset, 2);
        return put_le(at + 10, size, 2);
    }
    // Fills `count` bytes of the data area from `data_offset`.
    ImageBuilder& fill_data(std::size_t data_offset, std::size_t count, std::uint8_t value)
    {
        std::memset(bytes_.data() + 406 + data_offset, value, count);
        return *this;
    }
    ImageBuilder& fill(std::size_t offset, std::size_t count, std::uint8_t value)
    {
        std::memset(bytes_.data() + offset, value, count);
        return *this;
    }
    // The CRC over the first L - 4 bytes, L from the length field.
    ImageBuilder& fix_crc()
    {
        std::uint32_t l = 0;
        std::memcpy(&l, bytes_.data(), 4);
        const std::size_t covered = l > 4 && l <= image_size ? l - 4 : 0;
        return crc(::crc16({bytes_.data(), covered}));
    }

    ConfigImage image() const
    {
        ConfigImage image;
        std::memcpy(&image, bytes_.data(), image_size);
        return image;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    ImageBuilder& put(std::size_t at, std::uint8_t v)
    {
        bytes_[at] = v;
        return *this;
    }
    ImageBuilder& put_le(std::size_t at, std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }

    std::vector<std::uint8_t> bytes_;
};

// The bytes of a section of config_image by its label, where own_directory places it; empty for a
// label the directory lacks.
inline std::vector<std::uint8_t> image_section(std::string_view label)
{
    for (const DirectoryRow& row : own_directory)
        if (row.label == label) {
            const auto* start = reinterpret_cast<const std::uint8_t*>(&config_image) + 406 + row.data_offset;
            return {start, start + row.size};
        }
    return {};
}

inline std::vector<std::uint8_t> bytes_of_image(const ConfigImage& image)
{
    const auto b = bytes_of(image);
    return {b.begin(), b.end()};
}
