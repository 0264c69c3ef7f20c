// flsh_image.h - a firmware file for the updater benchmarks: a random image from 0x9D000000 in
// 16-byte data records, an extended linear address record at each 64 KiB, the end record and the
// version, product and CRC lines. Files are written to the system's temporary folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr std::size_t bench_record_bytes = 16;

std::vector<std::uint8_t> random_firmware(std::size_t size, unsigned seed = 12345);
// The .flsh text for `image`, written to `path`.
void write_bench_flsh(const std::vector<std::uint8_t>& image, const std::filesystem::path& path);
