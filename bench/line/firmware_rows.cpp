// firmware_rows.cpp - programming a random image through the updater's engine and serial port
// (CComPortLink on a pseudo-terminal) against the emulated bootloader behind the pacing relay.
// The limit is every byte of the programming frames and their replies, as they went over the
// wire (escapes and CRC included), at the line's rate.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "line/flsh_image.h"
#include "line/line_bench.h"
#include "line/panel_rig.h"
#include "support/emulated_bootloader.h"
#include "support/pacing_relay.h"
#include "support/pseudo_terminal.h"
#include "support/recording_boot_events.h"
#include "updater/core/boot_engine.h"
#include "updater/core/boot_frame.h"
#include "updater/core/com_port_link.h"

namespace {

using namespace std::chrono_literals;

// Bytes of every programming frame the device took and of the reply to each; a frame sent again
// after a lost reply is counted once, as the line needed it once.
std::size_t framing_bytes(const std::vector<EmulatedBootloader::ReceivedFrame>& frames)
{
    const std::size_t reply = encode_boot_frame(std::vector<std::uint8_t>{BOOT_CMD_PROGRAM}).size();
    std::size_t total = 0;
    const std::vector<std::uint8_t>* previous = nullptr;
    for (const auto& f : frames) {
        if (f.code != BOOT_CMD_PROGRAM) continue;
        if (!previous || *previous != f.wire) total += f.wire.size() + reply;
        previous = &f.wire;
    }
    return total;
}

struct Programmed {
    double seconds;
    std::size_t framing;
    double updater_reaction_ms;   // a reply's end to the next chunk's first byte, per chunk
    double device_reaction_ms;    // a chunk's end to its reply's first byte, per chunk
};

Programmed program_once(const std::vector<std::uint8_t>& image, const std::filesystem::path& file)
{
    PseudoTerminal pty;
    PacingRelay relay(pty.master());
    EmulatedBootloader device(relay.device_link(), steady_updater_clock());
    device.start();
    CBootEngine engine(std::make_unique<CComPortLink>());
    if (!engine.OpenLink(pty.slave_path(), com_port_default_baud).opened()) throw BenchFailure{"the serial port did not open"};
    if (!engine.LoadFile(file).loaded()) throw BenchFailure{"the generated firmware file was refused"};
    RecordingBootEvents events;
    relay.trace().start();
    engine.StartWorker(&events);
    const auto started = std::chrono::steady_clock::now();
    engine.BuildCommand(BOOT_CMD_PROGRAM, BootArmings{}.program.tries, BootArmings{}.program.timeout_ms);
    const bool ended = events.wait_for_end(BOOT_CMD_PROGRAM, 30min);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    engine.StopWorker();
    device.stop();
    if (!ended || events.response_codes() != std::vector<std::uint8_t>{BOOT_CMD_PROGRAM})
        throw BenchFailure{"programming did not complete"};
    if (!device.flash_equals(image)) throw BenchFailure{"the device's flash differs from the image"};
    // The line stood idle only while one side had the whole of the other's frame and had not
    // answered yet: the device after a chunk, the updater after a reply.
    const std::vector<WireEvent> line = relay.trace().events();
    std::chrono::nanoseconds updater_idle{0}, device_idle{0};
    std::size_t turns = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i].direction == line[i - 1].direction) continue;
        const auto idle = line[i].at - line[i - 1].at - relay.byte_time();
        (line[i].direction == LineDirection::to_peer ? updater_idle : device_idle) += std::max<std::chrono::nanoseconds>(idle, 0ns);
        turns += line[i].direction == LineDirection::to_peer;
    }
    const double per_turn = 1000.0 / static_cast<double>(std::max<std::size_t>(turns, 1));
    return {taken.count(), framing_bytes(device.frames()),
            std::chrono::duration<double>(updater_idle).count() * per_turn,
            std::chrono::duration<double>(device_idle).count() * per_turn};
}

} // namespace

void firmware_rows(BenchTable& table, const BenchOptions& options)
{
    table.note("firmware: the updater's engine and serial port against the emulated bootloader behind the pacing "
               "relay, timed from arming the first chunk to the report of the last reply; the limit is the bytes "
               "of every programming frame and its reply on the wire (escapes and CRC included) at 11520 bytes/s");
    std::vector<std::size_t> sizes = {64 * 1024};
    if (options.large_firmware) sizes.push_back(512 * 1024);
    for (const std::size_t size : sizes) {
        const std::vector<std::uint8_t> image = random_firmware(size);
        const auto file = std::filesystem::temp_directory_path() /
                          ("line_bench_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".flsh");
        write_bench_flsh(image, file);
        const std::string name = "firmware programming " + std::to_string(size / 1024) + " KiB, updater serial port";
        try {
            for (int i = 0; i < options.runs; ++i) {
                const Programmed p = program_once(image, file);
                table.add(name, "s", static_cast<double>(p.framing) / line_bytes_per_second, p.seconds);
                table.add(name + ": the updater's answer to a reply", "ms", std::nullopt, p.updater_reaction_ms);
                table.add(name + ": the device's answer to a chunk", "ms", std::nullopt, p.device_reaction_ms);
            }
        } catch (...) {
            std::filesystem::remove(file);
            throw;
        }
        std::filesystem::remove(file);
    }
}
