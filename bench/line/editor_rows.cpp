// editor_rows.cpp - the settings file opened and saved with the main window and all its pages
// built (in this process, offscreen), and the program's start-up to its main window shown with
// the memory it holds then (the program itself, started afresh for each run with the start-up
// probe preloaded). Window thread, inside a QApplication.
#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "editor/shell/main_window.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "image/program_values.h"
#include "image/settings_file.h"
#include "platform/atomic_file.h"
#include "line/line_bench.h"
#include "line/panel_rig.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "support/configuration_state.h"
#include "support/recording_reporter.h"
#include "support/scripted_chooser.h"

// The process's own environment, copied below to build the child's.
extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A double count of milliseconds, so timings below one millisecond keep their fraction.
double ms_since(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

struct WindowThreadScope {
    QtWindowThread thread;
    // Installs the window thread for one group and removes it in the destructor, also when a
    // BenchFailure unwinds the group.
    WindowThreadScope() { install_window_thread(&thread); }
    ~WindowThreadScope() { install_window_thread(nullptr); }
};

// What the probe wrote: the steady time the main window was shown at, and the resident bytes.
struct ProbeReport {
    // Arrives as the probe's steady-clock reading; start_program_once turns it into nanoseconds
    // since the spawn.
    long long shown_ns = 0;
    long long resident = 0;
};

ProbeReport start_program_once(const std::filesystem::path& program, const std::filesystem::path& probe)
{
    // report[0] stays here for reading; the child receives report[1] by its number through
    // LUMEXA_STARTUP_PROBE_FD.
    int report[2];
    if (::pipe(report) != 0) throw BenchFailure{"no pipe for the start-up probe"};
    std::vector<std::string> env_text;
    // Inherited LD_PRELOAD, QT_QPA_PLATFORM and probe descriptor entries are left out, so the
    // values appended below are the only ones the child sees.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("LUMEXA_STARTUP_PROBE_FD=", 0) == 0)
            continue;
        env_text.push_back(entry);
    }
    env_text.push_back("LD_PRELOAD=" + probe.string());
    env_text.push_back("QT_QPA_PLATFORM=offscreen");
    env_text.push_back("LUMEXA_STARTUP_PROBE_FD=" + std::to_string(report[1]));
    std::vector<char*> env;
    // env holds pointers into env_text's strings, so env_text must stay alive until posix_spawn
    // has returned.
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes its copy of the read end; the write end stays open across exec because
    // pipe() sets no close-on-exec flag.
    posix_spawn_file_actions_addclose(&actions, report[0]);
    pid_t child = 0;
    // Timing starts just before posix_spawn, so the start-up figure includes creating the process.
    const auto started = SteadyClock::now();
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    if (spawned != 0) {
        ::close(report[0]);
        throw BenchFailure{"the program did not start: " + std::string(std::strerror(spawned))};
    }
    std::string text;
    char chunk[256];
    const auto limit = started + std::chrono::seconds(30);
    // Reads until end of file, a read error or 30 s after the spawn; a poll that times out after
    // 100 ms only re-checks the deadline.
    while (SteadyClock::now() < limit) {
        pollfd p{report[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(report[0], chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    int status = 0;
    // A child still running once reading stops is killed and then reaped, so no process is left
    // behind between runs.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ProbeReport r;
    // The text must start with two decimal integers separated by white space; anything else,
    // including an empty report, counts as the window never shown.
    if (std::sscanf(text.c_str(), "%lld %lld", &r.shown_ns, &r.resident) != 2)
        throw BenchFailure{"the program's main window was not shown"};
    // Both readings come from the steady clock, so subtracting the spawn time gives the start-up:
    // 1,230,000,000 − 1,000,000,000 = 230,000,000 ns, or 0.23 s.
    r.shown_ns -= std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    return r;
}

} // namespace

void settings_file_rows(BenchTable& table, const BenchOptions& options)
{
    WindowThreadScope window_thread;
    ConfigurationState state;
    RecordingReporter reporter;
    MainWindow window;
    // The process id in the name keeps two bench processes running at once from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("line_bench_" + std::to_string(::getpid()) + ".tvq");
    std::string name = file.string();
    ScriptedChooser chooser;
    // One save before the loops creates the file that the first open reads.
    if (!save_settings_file(chooser, name, false)) throw BenchFailure{"the settings file was not saved"};

    for (int i = 0; i < options.file_runs; ++i) {
        chooser.answer(file.string());
        const auto start = SteadyClock::now();
        const SettingsFileRead read = open_settings_file(chooser, name);
        const double open_ms = ms_since(start);
        // Any result other than read ends the group by throwing; samples added by earlier runs
        // stay in the table.
        if (read != SettingsFileRead::read) throw BenchFailure{"the settings file was not read"};
        table.add_against_goal("settings file open: read, decipher, unpack, show on every page", "ms", 5.0, open_ms);
    }
    for (int i = 0; i < options.file_runs; ++i) {
        const auto start = SteadyClock::now();
        const bool saved = save_settings_file(chooser, name, false);
        const double save_ms = ms_since(start);
        if (!saved) throw BenchFailure{"the settings file was not saved"};
        table.add_against_goal("settings file save: collect, pack, encipher, write", "ms", 5.0, save_ms);
    }
    // Where the time goes: the parts of the two commands alone.
    const auto key = settings_file_key();
    if (!key) throw BenchFailure{"no settings-file key"};
    // Each part is timed alone on the same state; these rows have no limit, so the table shows
    // their values and no ratio.
    for (int i = 0; i < options.file_runs; ++i) {
        auto start = SteadyClock::now();
        show_config();
        table.add("  of the open: show on every page", "ms", std::nullopt, ms_since(start));
        start = SteadyClock::now();
        collect_config();
        table.add("  of the save: collect every page", "ms", std::nullopt, ms_since(start));
        start = SteadyClock::now();
        const std::vector<std::uint8_t> bytes = settings_file_bytes(config_image, board_id, *key);
        table.add("  of the save: encipher", "ms", std::nullopt, ms_since(start));
        start = SteadyClock::now();
        // 0600 gives read and write permission to the file's owner only.
        if (!write_file_atomically(file, bytes, 0600)) throw BenchFailure{"the settings file was not written"};
        table.add("  of the save: write through a temporary file (two fsyncs)", "ms", std::nullopt, ms_since(start));
    }
    std::filesystem::remove(file);
    table.note("settings file: the main window with every page built, offscreen, the file in the system's temporary "
               "folder; its numbers are goals");
}

void startup_rows(BenchTable& table, const BenchOptions& options)
{
    const std::filesystem::path program = program_folder() / "LumexaGSMManager";
    const std::filesystem::path probe = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                                        "liblumexa_startup_probe.so";
    // Each run adds one sample to each of the two rows, so both end with startup_runs samples.
    for (int i = 0; i < options.startup_runs; ++i) {
        const ProbeReport r = start_program_once(program, probe);
        // Nanoseconds become seconds against a 0.3 s goal, and resident bytes become MB of 10^6
        // bytes against a 60 MB goal: 52,400,000 bytes shows as 52.4 MB.
        table.add_against_goal("start-up to the main window shown, offscreen", "s", 0.3, static_cast<double>(r.shown_ns) / 1e9);
        table.add_against_goal("resident memory with the main window shown", "MB", 60.0, static_cast<double>(r.resident) / 1e6);
    }
    table.note("start-up: LumexaGSMManager started afresh each run with a probe preloaded that reports the first "
               "pass of the event loop after the main window's show event; its numbers are goals");
}
