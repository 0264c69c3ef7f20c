// main.cpp - lumexa_line_bench: runs the groups of the line-rate benchmarks and prints one table.
// It never fails on a time; the exit code is 1 only when a run failed (its group's rows then hold
// the runs before it) or the arguments are wrong. Progress goes to stderr, the table to stdout.
//
//   lumexa_line_bench [--runs N] [--only group,...] [--quick] [--program-folder DIR]
//
// Groups: cable, frames, firmware, files, startup. --quick makes 2 runs of each row, 10
// file operations and 3 start-ups, and leaves out the 512 KiB image and the whole write over
// S-frames. The program folder (default ../bin beside this program) holds LumexaGSMManager and
// its data.
#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "line/line_bench.h"
#include "line/panel_rig.h"
#include "platform/program_folder.h"

namespace {

struct Group {
    const char* name;
    void (*run)(BenchTable&, const BenchOptions&);
};

const Group groups[] = {
    {"cable", cable_rows},   {"frames", frame_rows},   {"firmware", firmware_rows},
    {"files", settings_file_rows}, {"startup", startup_rows},
};

int usage()
{
    std::cerr << "usage: lumexa_line_bench [--runs N] [--only group,...] [--quick] [--program-folder DIR]\n"
                 "groups: cable frames firmware files startup\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    BenchOptions options;
    std::set<std::string> only;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--runs" && has_value) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && has_value) {
            std::stringstream list(argv[++i]);
            for (std::string g; std::getline(list, g, ',');) only.insert(g);
        } else if (arg == "--quick") {
            options.runs = 2;
            options.file_runs = 10;
            options.startup_runs = 3;
            options.large_firmware = false;
            options.whole_frame_write = false;
        } else if (arg == "--program-folder" && has_value) {
            folder = argv[++i];
        } else {
            return usage();
        }
    }
    for (const std::string& g : only) {
        bool known = false;
        for (const Group& group : groups) known = known || g == group.name;
        if (!known) return usage();
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (folder.empty()) folder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "bin";
    set_program_folder(std::filesystem::weakly_canonical(folder));

    BenchTable table;
    int failures = 0;
    for (const Group& group : groups) {
        if (!only.empty() && !only.count(group.name)) continue;
        std::cerr << "lumexa_line_bench: " << group.name << " ..." << std::endl;
        try {
            group.run(table, options);
        } catch (const BenchFailure& f) {
            std::cerr << "lumexa_line_bench: " << group.name << " failed: " << f.what << std::endl;
            ++failures;
        } catch (const std::exception& e) {
            std::cerr << "lumexa_line_bench: " << group.name << " failed: " << e.what() << std::endl;
            ++failures;
        }
    }
    table.print(std::cout);
    return failures == 0 ? 0 : 1;
}
