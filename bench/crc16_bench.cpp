// crc16_bench.cpp - CRC over a whole configuration image.
#include <benchmark/benchmark.h>

#include <vector>

#include "image/crc16.h"

static void BM_Crc16WholeImage(benchmark::State& state)
{
    // Both the buffer length and the bytes-processed count use 52412, so the reported rate is
    // bytes of this buffer per second.
    const std::vector<std::uint8_t> image(52412, 0x5A);
    // DoNotOptimize keeps each CRC result alive, so the call is not dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(crc16(image));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 52412);
}
BENCHMARK(BM_Crc16WholeImage);
