// line_bench.h - the groups of rows of the line-rate benchmarks. Each group runs its
// measurements `runs` times and adds one sample per run to its rows; a run that fails throws
// BenchFailure (panel_rig.h). Window thread (the caller's); the Qt groups need a QApplication.
#pragma once
#include "line/bench_table.h"

struct BenchOptions {
    int runs = 5;            // samples of every row but the two below
    int file_runs = 100;     // settings file open and save
    int startup_runs = 10;   // program start-up
    bool large_firmware = true;   // the 512 KiB image too
    bool whole_frame_write = true;   // the whole write over S-frames (about 106 s a run)
};

void cable_rows(BenchTable& table, const BenchOptions& options);
void frame_rows(BenchTable& table, const BenchOptions& options);
void firmware_rows(BenchTable& table, const BenchOptions& options);
void settings_file_rows(BenchTable& table, const BenchOptions& options);
void startup_rows(BenchTable& table, const BenchOptions& options);
