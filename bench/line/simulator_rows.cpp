// simulator_rows.cpp - one cycle of the simulator over the largest script the generator makes.
#include "line/line_bench.h"

void simulator_rows(BenchTable&, const BenchOptions&) {}
