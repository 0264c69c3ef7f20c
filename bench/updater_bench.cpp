// updater_bench.cpp - programming a random image through the emulated bootloader over an in-memory
// pipe paced at 115200 baud, timed from the first chunk to the end of programming, beside the
// best time the line allows (T_min: every byte both ways at 10 bits, stop-and-wait per chunk).
// Run: build/bench/lumexa_bench --benchmark_filter=UpdaterProgramming/65536
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "image/crc16.h"
#include "support/byte_pipe.h"
#include "support/emulated_bootloader.h"
#include "support/fd_byte_link.h"
#include "support/pseudo_terminal.h"
#include "support/recording_boot_events.h"
#include "updater/core/boot_engine.h"
#include "updater/core/com_port_link.h"

namespace {
constexpr std::uint32_t line_baud = 115200;
constexpr double line_bytes_per_second = line_baud / 10.0;
constexpr std::size_t record_bytes = 16;

std::string hex_line(std::uint16_t address, std::uint8_t type, const std::uint8_t* data, std::size_t count)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address), type};
    bytes.insert(bytes.end(), data, data + count);
    unsigned sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<std::uint8_t>(-sum));
    std::string line = ":";
    char pair[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line + "\n";
}

// A .flsh of `image` from 0x9D000000 in 16-byte records with type-04 records at each 64 KiB.
std::filesystem::path write_flsh(const std::vector<std::uint8_t>& image)
{
    const auto path = std::filesystem::temp_directory_path() / ("updater_bench_" + std::to_string(::getpid()) + ".flsh");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t at = 0; at < image.size(); at += record_bytes) {
        if (at % 65536 == 0) {
            const std::uint16_t upper = static_cast<std::uint16_t>(0x9D00 + at / 65536);
            const std::uint8_t base[2] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
            out << hex_line(0, 0x04, base, 2);
        }
        out << hex_line(static_cast<std::uint16_t>(at), 0x00, &image[at], std::min(record_bytes, image.size() - at));
    }
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", crc16(image));
    out << ":00000001FF\n?BENCH\n+1\n=" << crc << "\n";
    return path;
}

// Bytes on the wire both ways for an image of n bytes, as the chunking of the format gives them.
double best_wire_bytes(std::size_t n, double p)
{
    const double k = record_bytes;
    const double records = std::ceil(n / k);
    const double bases = std::ceil(n / 65536.0);
    const double chunks = std::ceil((records + bases + 1) / 11.0);
    const double h = 1 + 1 / k + 6 / 256.0;
    return n * (1 + p) + records * (5 + h) + 10 * chunks + 8 * bases + 6;
}

struct BenchImage {
    std::filesystem::path file;
    double t_min = 0;
    double w = 0;
};

BenchImage make_image(std::size_t size)
{
    std::mt19937 random(12345);
    std::vector<std::uint8_t> image(size);
    std::size_t escaped = 0;
    for (std::uint8_t& b : image) {
        b = static_cast<std::uint8_t>(random());
        escaped += b == 0x01 || b == 0x04 || b == 0x10;
    }
    BenchImage made;
    made.file = write_flsh(image);
    made.w = best_wire_bytes(size, static_cast<double>(escaped) / static_cast<double>(size));
    made.t_min = made.w / line_bytes_per_second;
    return made;
}

// Programs the image through `engine` and the device behind it; fills the counters.
void program_once(benchmark::State& state, const BenchImage& image, CBootEngine& engine, EmulatedBootloader& device,
                  const std::function<double()>& exchanged)
{
    if (!engine.LoadFile(image.file).loaded()) {
        state.SkipWithError("the generated file was refused");
        return;
    }
    RecordingBootEvents events;
    engine.StartWorker(&events);
    const auto started = std::chrono::steady_clock::now();
    engine.BuildCommand(BOOT_CMD_PROGRAM, 3, 500);
    const bool ended = events.wait_for_end(BOOT_CMD_PROGRAM, std::chrono::minutes(10));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    engine.StopWorker();
    device.stop();
    if (!ended || events.response_codes() != std::vector<std::uint8_t>{BOOT_CMD_PROGRAM}) {
        state.SkipWithError("programming did not complete");
        return;
    }
    state.SetIterationTime(taken.count());
    state.counters["taken_s"] = taken.count();
    state.counters["T_min_s"] = image.t_min;
    state.counters["ratio"] = taken.count() / image.t_min;
    state.counters["chunks_per_s"] = static_cast<double>(device.chunks_answered()) / taken.count();
    if (exchanged)
        state.counters["bytes"] = exchanged();
    state.counters["W"] = image.w;
}

// Over an in-memory pipe that paces both directions.
void UpdaterProgramming(benchmark::State& state)
{
    const BenchImage image = make_image(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        BytePipe pipe = make_byte_pipe({link_read_bound, line_baud});
        BytePipeEnd* host = pipe.host.get();
        BytePipeEnd* device_end = pipe.device.get();
        EmulatedBootloader device(*pipe.device, steady_updater_clock());
        device.start();
        CBootEngine engine(std::move(pipe.host));
        program_once(state, image, engine, device,
                     [&] { return static_cast<double>(host->bytes_written() + device_end->bytes_written()); });
    }
    std::filesystem::remove(image.file);
}

// Through CComPortLink on a pseudo-terminal, the emulator pacing the line on the master side.
void UpdaterProgrammingPty(benchmark::State& state)
{
    const BenchImage image = make_image(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        PseudoTerminal pty;
        FdByteLink master(pty.master(), line_baud);
        EmulatedBootloader device(master, steady_updater_clock());
        device.start();
        CBootEngine engine(std::make_unique<CComPortLink>());
        if (!engine.OpenLink(pty.slave_path(), line_baud).opened()) {
            state.SkipWithError("the pseudo-terminal did not open");
            break;
        }
        program_once(state, image, engine, device, {});
    }
    std::filesystem::remove(image.file);
}
} // namespace

BENCHMARK(UpdaterProgramming)->Arg(4096)->Arg(65536)->Arg(524288)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(UpdaterProgrammingPty)->Arg(4096)->Arg(65536)->Arg(524288)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
