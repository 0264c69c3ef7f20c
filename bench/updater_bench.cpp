// updater_bench.cpp - programming a random image through the emulated bootloader over an in-memory
// pipe paced at 115200 baud, timed from the first chunk to the end of programming, beside the
// best time the line allows (T_min: every byte both ways at 10 bits, stop-and-wait per chunk).
// Run: build/bench/lumexa_bench --benchmark_filter=UpdaterProgramming/65536
// scripts/bench.sh measures the same through the serial port against the exact framing bytes.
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
#include "line/flsh_image.h"
#include "support/pacing_relay.h"
#include "support/pseudo_terminal.h"
#include "support/recording_boot_events.h"
#include "updater/core/boot_engine.h"
#include "updater/core/com_port_link.h"

namespace {
constexpr std::uint32_t line_baud = 115200;
constexpr std::size_t record_bytes = bench_record_bytes;

// A .flsh of `image` in a file of its own.
std::filesystem::path write_flsh(const std::vector<std::uint8_t>& image)
{
    const auto path = std::filesystem::temp_directory_path() / ("updater_bench_" + std::to_string(::getpid()) + ".flsh");
    write_bench_flsh(image, path);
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
    const std::vector<std::uint8_t> image = random_firmware(size);
    std::size_t escaped = 0;
    for (const std::uint8_t b : image) escaped += b == 0x01 || b == 0x04 || b == 0x10;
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

// Through CComPortLink on a pseudo-terminal, behind the pacing relay.
void UpdaterProgrammingPty(benchmark::State& state)
{
    const BenchImage image = make_image(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        PseudoTerminal pty;
        PacingRelay relay(pty.master());
        EmulatedBootloader device(relay.device_link(), steady_updater_clock());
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
