// Cost of one offset request through the map, with the recording host standing in for the
// simulator: a GLOBAL-mapped offset (range check and copy), a computed one (a token variable
// read, a conversion) and a user-area one (no range check).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "simdata/offset_ids.h"
#include "simdata/offset_map.h"
#include "tests/support/recording_host.h"

namespace pvex {
namespace {

void ReadOffsetOnce(benchmark::State& state, uint32_t offset, uint32_t size) {
  testing::RecordingHost host;
  host.SetRecording(false);
  host.SetVariable(tokens::kEngine1ThrottleLeverPos, 8000.0);
  host.PutGlobal<uint16_t>(0x3280, 1);
  HostOffsetMap map(host);
  uint64_t value = 0;
  OffsetRequest request = {kReadOffset, offset, size, &value};
  for (auto _ : state) {
    map.ProcessOffsetRequest(&request);
    benchmark::DoNotOptimize(value);
  }
}

void BM_ReadOffsetGlobal(benchmark::State& state) { ReadOffsetOnce(state, 0x0280, /*size=*/2); }
void BM_ReadOffsetComputed(benchmark::State& state) { ReadOffsetOnce(state, 0x088C, /*size=*/2); }
void BM_ReadOffsetUserArea(benchmark::State& state) { ReadOffsetOnce(state, 0x10000, /*size=*/8); }

BENCHMARK(BM_ReadOffsetGlobal);
BENCHMARK(BM_ReadOffsetComputed);
BENCHMARK(BM_ReadOffsetUserArea);

}  // namespace
}  // namespace pvex
