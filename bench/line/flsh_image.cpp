/*
 * Builds a random firmware image and writes it as Intel HEX text, followed by the end record and
 * three trailing lines. random_firmware seeds a Mersenne Twister, so the same size and seed always
 * give the same bytes. write_bench_flsh walks the image in bench_record_bytes steps, putting an
 * extended linear address record before each 64 KiB block and one data record for each step, each
 * line formatted by hex_line; the CRC line covers the raw image.
 */
#include "line/flsh_image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "image/crc16.h"

namespace {

std::string hex_line(std::uint16_t address, std::uint8_t type, const std::uint8_t* data, std::size_t count)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address), type};
    bytes.insert(bytes.end(), data, data + count);
    unsigned sum = 0;
    for (const std::uint8_t b : bytes) sum += b;
    // The checksum is the two's complement of the byte sum: count 2, address 0, type 4 and data
    // 0x9D 0x00 sum to 0xA3, which gives 0x5D.
    bytes.push_back(static_cast<std::uint8_t>(-sum));
    std::string line = ":";
    char pair[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line + "\n";
}

} // namespace

std::vector<std::uint8_t> random_firmware(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image(size);
    for (std::uint8_t& b : image) b = static_cast<std::uint8_t>(random());
    return image;
}

void write_bench_flsh(const std::vector<std::uint8_t>& image, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t at = 0; at < image.size(); at += bench_record_bytes) {
        if (at % 65536 == 0) {
            // The upper 16 address bits start at 0x9D00 and rise by one for each 64 KiB, so offset
            // 0x10000 gets 0x9D01.
            const std::uint16_t upper = static_cast<std::uint16_t>(0x9D00 + at / 65536);
            const std::uint8_t base[2] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
            out << hex_line(0, 0x04, base, 2);
        }
        // The record address holds the low 16 bits of the offset; when the size is not a multiple
        // of 16, the last record is shorter.
        out << hex_line(static_cast<std::uint16_t>(at), 0x00, &image[at], std::min(bench_record_bytes, image.size() - at));
    }
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", crc16(image));
    out << ":00000001FF\n?BENCH\n+1\n=" << crc << "\n";
}
