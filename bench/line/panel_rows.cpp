// panel_rows.cpp - the configuration read and write over the cable and over S-frames, their
// limits, and the communication task's CPU time per byte.
#include <algorithm>
#include <string>

#include "image/config_image.h"
#include "line/line_bench.h"
#include "line/panel_rig.h"
#include "line/thread_cpu.h"
#include "line/wire_limits.h"
#include "link/link_timings.h"
#include "panel/comm_timings.h"
#include "panel/panel_command.h"
#include "support/pacing_relay.h"
#include "support/panel_emulator.h"

namespace {

using namespace std::chrono_literals;

// Message lengths in bytes, in the order the command's messages go: a read is its 7-byte request,
// the 4-byte status word and the whole image; a write is its 5-byte request, the image or the
// difference list, and the status word.
constexpr std::size_t read_request = 7, write_request = 5, status_word = 4, whole_image = image_size;
// A difference list costs 3 bytes per changed byte, so 66 triples are 198 bytes; whole() uses this
// bound to predict which command code a write goes out as.
constexpr std::size_t diff_limit = 66;   // triples in a difference list; more are written whole

// Both the measured nanoseconds and the configured millisecond timings become double seconds for
// the table.
double seconds(std::chrono::nanoseconds t) { return std::chrono::duration<double>(t).count(); }
double seconds(std::chrono::milliseconds t) { return std::chrono::duration<double>(t).count(); }

struct WriteCase {
    const char* name;
    std::size_t changed;   // 0: the panel's image is unknown, so the write is whole
};
// Every run goes through these cases in order; with diff_limit at 66 the 100- and 10000-byte cases
// go out whole, so only the 1-byte case is sent as a difference.
constexpr WriteCase write_cases[] = {
    {"whole write", 0},
    {"write of 1 changed byte", 1},
    {"write of 100 changed bytes", 100},
    {"write of 10000 changed bytes", 10000},
};

// True when the panel gets the whole image: changed 0 (image unknown) or changed 100 > 66 give
// true, changed 1 gives false.
bool whole(const WriteCase& c) { return c.changed == 0 || c.changed > diff_limit; }

std::string write_name(const WriteCase& c)
{
    // The whole-write case keeps its bare name; the others add how they were sent, e.g. "write of
    // 100 changed bytes (sent whole)".
    if (c.changed == 0) return c.name;
    return std::string(c.name) + (whole(c) ? " (sent whole)" : " (as a difference)");
}

void expect(bool holds, const std::string& what)
{
    // Any failed check ends the bench with a BenchFailure carrying `what`.
    if (!holds) throw BenchFailure{what};
}

bool has_code(const CommandRun& run, std::uint8_t code)
{
    // `codes` holds the requests the panel received between the two status frames.
    return std::find(run.codes.begin(), run.codes.end(), code) != run.codes.end();
}

CommandRun read_once(PanelRig& rig)
{
    // The reference image is forgotten at the status frame, before the command is queued; the read
    // counts as done only when the panel received the read request and reference_valid holds
    // afterwards.
    CommandRun run = rig.run(cmd_read_config, [] { forget_reference_image(); });
    expect(has_code(run, cmd_read_config) && reference_valid, "the configuration read failed");
    return run;
}

CommandRun write_once(PanelRig& rig, const WriteCase& c)
{
    // At the status frame, case 0 forgets the reference image so the write must go whole; the
    // others change `changed` bytes so the next pack differs from the panel's image in exactly
    // those bytes.
    CommandRun run = rig.run(cmd_write_config, [&c] {
        if (c.changed == 0)
            forget_reference_image();
        else
            change_configuration_bytes(c.changed);
    });
    // A whole write must arrive as cmd_write_config and a small change as cmd_write_config_diff;
    // finding only the other code fails the case.
    const std::uint8_t sent_as = whole(c) ? cmd_write_config : cmd_write_config_diff;
    expect(has_code(run, sent_as) && reference_valid, std::string("the ") + write_name(c) + " failed");
    return run;
}

std::chrono::nanoseconds median_ns(const std::vector<std::chrono::nanoseconds>& values)
{
    std::vector<double> v;
    // median_of works on doubles, so the counts are converted and the median is truncated back to
    // whole nanoseconds.
    for (const auto x : values) v.push_back(static_cast<double>(x.count()));
    return std::chrono::nanoseconds(static_cast<long long>(median_of(v)));
}

} // namespace

// Each run takes an idle cycle, a read and every write case on one cable rig; the CPU rows come
// after all runs because each subtracts the median of every idle cycle.
void cable_rows(BenchTable& table, const BenchOptions& options)
{
    const CommTimings timings;
    // wire_s is the time of one byte at the line's rate; a limit is the command's byte count times
    // this.
    const double wire_s = 1.0 / line_bytes_per_second;
    const double pause_s = seconds(timings.command_pause);
    // block_command_wire_bytes counts every byte of the listed messages in both directions, so the
    // limit covers framing, acknowledgements and ends as well as the data.
    const auto wire_of = [&](std::size_t request, std::size_t data, std::size_t reply) {
        return wire_s * static_cast<double>(block_command_wire_bytes({request, data, reply}));
    };
    table.note("cable: the pacing relay carries 11520 bytes/s each way between the serial port's pseudo-terminal "
               "and the panel emulator; a limit is every byte of the command's messages at that rate (blocks "
               "with their framing, the receiver's 'C', the acknowledgements, the ends and the status word)");
    table.note("from queueing: the command is queued as a status frame is shown, so the task's pause after the "
               "status poll (command_pause " + std::to_string(timings.command_pause.count()) +
               " ms, cable and direct LAN) comes first; it is part of the limit");
    table.note("the emulator asks for a request with 'C' every " + std::to_string(emulator_ask_interval.count()) +
               " ms while it waits (emulator_ask_interval); the purge after the request's end drops its first 'C', "
               "so a write's second message waits for the next one");

    // One rig serves every run, so each command starts from the panel image the previous one left.
    PanelRig rig(RigLink::cable);
    std::vector<std::chrono::nanoseconds> idle_cpu, idle_wall;
    std::vector<CommandRun> reads, whole_writes;
    for (int i = 0; i < options.runs; ++i) {
        const CommandRun idle = rig.idle_cycle();
        idle_cpu.push_back(idle.cpu);
        idle_wall.push_back(idle.wall);

        const CommandRun read = read_once(rig);
        // The transfer is timed from the request's first byte; from queueing also holds
        // command_pause, since the command is queued as the status frame shows and the task pauses
        // before it sends.
        const double read_limit = wire_of(read_request, status_word, whole_image);
        table.add("whole read, cable: transfer", "s", read_limit, seconds(read.exchange.end - read.exchange.start));
        table.add("whole read, cable: from queueing", "s", read_limit + pause_s, seconds(read.exchange.end - read.queued));
        reads.push_back(read);

        for (const WriteCase& c : write_cases) {
            const CommandRun write = write_once(rig, c);
            // The write's data message is the whole image or 3 bytes per changed byte, e.g. 1
            // changed byte gives a 3-byte message.
            const double limit = wire_of(write_request, whole(c) ? whole_image : 3 * c.changed, status_word);
            const std::string name = write_name(c) + ", cable";
            table.add(name + ": transfer", "s", limit, seconds(write.exchange.end - write.exchange.start));
            table.add(name + ": from queueing", "s", limit + pause_s, seconds(write.exchange.end - write.queued));
            // after_request is set only on blocks for a one-block request; the row has no limit
            // and only reports the wait.
            if (write.exchange.after_request)
                table.add(name + ": request's end to the next block", "ms", std::nullopt,
                          seconds(*write.exchange.after_request) * 1000);
            // Only whole writes go on to the per-sent-byte CPU rows.
            if (c.changed == 0) whole_writes.push_back(write);
        }
    }

    // The task's CPU over a command less that of a cycle without one: the command's own cost.
    const std::chrono::nanoseconds idle = median_ns(idle_cpu);
    // The command's own CPU divided by the bytes received, in µs; the max with 1 keeps an exchange
    // with no counted bytes from dividing by zero.
    for (const CommandRun& r : reads) {
        const double own_ns = static_cast<double>((r.cpu - idle).count());
        table.add_against_goal("comm task CPU per received byte, whole read, cable", "µs/B", 0.1,
                  own_ns / 1000.0 / static_cast<double>(std::max<std::size_t>(r.exchange.received, 1)));
        table.add_against_goal("comm task CPU share during a whole read, cable", "%", 1.0,
                  100.0 * own_ns / static_cast<double>((r.exchange.end - r.exchange.start).count()));
    }
    // What the prescribed pause when nothing waits costs here: the task's waits over the read, at
    // the CPU time of one such pause on this machine.
    const double pause_cpu_us =
        static_cast<double>(cpu_of_one_sleep(link_timings.com_poll_pause, 200).count()) / 1000.0;
    // The median of 200 sleeps of com_poll_pause, taken on this thread rather than the task's.
    table.add("CPU of one 1 ms pause (com_poll_pause) on this machine", "µs", std::nullopt, pause_cpu_us);
    // Waits times the CPU of one pause, per byte, estimates how much of the read's CPU per byte
    // the pauses take.
    for (const CommandRun& r : reads) {
        const double bytes = static_cast<double>(std::max<std::size_t>(r.exchange.received, 1));
        table.add("comm task waits per received byte, whole read, cable", "1/B", std::nullopt,
                  static_cast<double>(r.waits) / bytes);
        table.add("  of the CPU per received byte: the pauses (waits x pause CPU)", "µs/B", std::nullopt,
                  static_cast<double>(r.waits) * pause_cpu_us / bytes);
    }
    for (const CommandRun& w : whole_writes) {
        const double own_ns = static_cast<double>((w.cpu - idle).count());
        table.add_against_goal("comm task CPU per sent byte, whole write, cable", "µs/B", 0.5,
                  own_ns / 1000.0 / static_cast<double>(std::max<std::size_t>(w.exchange.sent, 1)));
    }
    // Each idle cycle's CPU over its wall time, one row per run, with no goal.
    for (std::size_t i = 0; i < idle_cpu.size(); ++i)
        table.add("comm task CPU share, link open and idle (status polls), cable", "%", std::nullopt,
                  100.0 * static_cast<double>(idle_cpu[i].count()) / static_cast<double>(idle_wall[i].count()));
    table.note("CPU: the communication task's thread CPU clock from the status frame before a command to the one "
               "after it, less the median of a cycle without a command (a status poll and the pause); its numbers "
               "are goals");
}

// The limits here hold no wire time, only the frame sender's pauses and, on a write,
// remote_write_pause; there is no command_pause to add from queueing.
void frame_rows(BenchTable& table, const BenchOptions& options)
{
    const CommTimings timings;
    const double remote_pause_s = seconds(timings.remote_write_pause);
    const auto pauses = [](std::size_t length) { return seconds(frame_send_pauses(length)); };
    table.note("S-frames: a bridge link over loopback TCP to the emulator, unpaced; a limit is the pauses the frame "
               "sender makes (frame_pause " + std::to_string(link_timings.frame_pause.count()) + " ms after every " +
               std::to_string(link_timings.frame_pacing_bytes) + " data bytes and after the CRC) and, on a write, "
               "remote_write_pause " + std::to_string(timings.remote_write_pause.count()) +
               " ms before the status word; there is no pause after a command");
    const std::string ask_ms = std::to_string(emulator_ask_interval.count()) + " ms";
    const std::string ask_wait = "+ up to " + ask_ms + " for the emulator's next 'C', not in the limit";
    table.note("from queueing, S-frames: the queued request waits for the emulator's next burst of 'C' (every " +
               ask_ms + ", emulator_ask_interval), which the limit does not hold: these rows may exceed it by up "
               "to that much, as noted beside them");

    PanelRig rig(RigLink::bridge);
    for (int i = 0; i < options.runs; ++i) {
        const CommandRun read = read_once(rig);
        // The read's limit is the sender's pauses for the 7-byte request frame alone.
        const double read_limit = pauses(read_request);
        table.add("whole read, S-frames: transfer", "s", read_limit, seconds(read.exchange.end - read.exchange.start));
        table.add("whole read, S-frames: from queueing", "s", read_limit, seconds(read.exchange.end - read.queued));
        // Fetches the row just added to attach the note on the emulator's 'C' interval, which the
        // limit leaves out.
        table.row("whole read, S-frames: from queueing", "s", read_limit).beside = ask_wait;
        for (const WriteCase& c : write_cases) {
            // The 100- and 10000-byte cases would go whole like case 0, so they are skipped; the
            // whole write runs only when options.whole_frame_write is set.
            if (c.changed != 0 && c.changed != 1) continue;   // a larger change is a whole write again
            if (c.changed == 0 && !options.whole_frame_write) continue;
            const CommandRun write = write_once(rig, c);
            // E.g. 1 changed byte: the pauses for a 5-byte frame, those for a 3-byte frame, then
            // remote_write_pause.
            const double limit = pauses(write_request) + pauses(whole(c) ? whole_image : 3 * c.changed) + remote_pause_s;
            const std::string name = write_name(c) + ", S-frames";
            table.add(name + ": transfer", "s", limit, seconds(write.exchange.end - write.exchange.start));
            table.add(name + ": from queueing", "s", limit, seconds(write.exchange.end - write.queued));
            table.row(name + ": from queueing", "s", limit).beside = ask_wait;
        }
    }
}
