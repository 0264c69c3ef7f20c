// firmware_fixtures.h - where the updater tests find their firmware files, and a builder of small
// .flsh texts for the cases that no tool writes (damaged records, addresses off the image).
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(UPDATER_FIXTURE_DIR) / name;
}

inline std::filesystem::path golden_file()
{
    return std::filesystem::path(UPDATER_FIXTURE_SOURCE_DIR) / "golden.flsh";
}

// One Intel HEX record line, its count and checksum worked out.
inline std::string hex_record(std::uint16_t address, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<std::uint8_t>(-sum & 0xFF));
    std::string line = ":";
    char pair[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

inline std::string linear_base(std::uint16_t upper) { return hex_record(0, 0x04, {std::uint8_t(upper >> 8), std::uint8_t(upper & 0xFF)}); }

inline std::vector<std::uint8_t> counting_bytes(std::size_t count, std::uint8_t first = 0)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// The lines joined with LF, each one ended.
inline std::string flsh_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// `count` data records of `size` bytes from 0x1D000000 on, the EOF record and a trailer.
inline std::vector<std::string> record_lines(std::size_t count, std::size_t size)
{
    std::vector<std::string> lines{linear_base(0x1D00)};
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(hex_record(static_cast<std::uint16_t>(i * size), 0x00,
                                   counting_bytes(size, static_cast<std::uint8_t>(i * 7))));
    lines.push_back(":00000001FF");
    return lines;
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
