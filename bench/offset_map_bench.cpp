// Cost of one offset request through the map, with the recording host standing in for the
// simulator (not recording, so its part is a map lookup under a lock):
//
//   BM_ReadOffsetGlobal    a GLOBAL-mapped offset: range check and copy
//   BM_ReadOffsetComputed  a computed engine offset: a token variable read and a conversion
//   BM_ReadOffsetUserArea  a module-owned area: no range check
//   BM_ReadOffsetUnmapped  an offset no row names: zeros
//   BM_WriteOffsetFlaps    0BDC: a latched GLOBAL write and its write effect (one event)
//
// Instructions per request, with callgrind:
//   valgrind --tool=callgrind --toggle-collect='pvex::HostOffsetMap::ProcessOffsetRequest*'
//       build/native/bench/pvex_offset_map_bench --benchmark_filter='BM_ReadOffsetGlobal$'
//       --benchmark_min_time=0.2
//   callgrind_annotate --tree=calling --inclusive=yes callgrind.out.<pid> |
//       grep -E 'ProcessOffsetRequest.*x\)|Is(Readable|Writable)Range.*x\)'
// The first line gives the instructions of all requests and their number ("(N x)"). Natively
// the range check of simulator memory is the POSIX implementation's (a system call for reads, a walk
// of /proc/self/maps for writes); its share is the IsReadableRange / IsWritableRange line.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "simdata/offset_ids.h"
#include "simdata/offset_map.h"
#include "tests/support/recording_host.h"

namespace pvex {
namespace {

void RequestOnce(benchmark::State& state, uint32_t kind, uint32_t offset, uint32_t size, uint64_t value) {
  testing::RecordingHost host;
  host.SetRecording(false);
  host.SetVariable(tokens::kEngine1ThrottleLeverPos, 8000.0);
  host.PutGlobal<uint16_t>(0x3280, 1);
  HostOffsetMap map(host);
  OffsetRequest request = {kind, offset, size, &value};
  for (auto _ : state) {
    map.ProcessOffsetRequest(&request);
    benchmark::DoNotOptimize(value);
  }
}

void BM_ReadOffsetGlobal(benchmark::State& state) { RequestOnce(state, kReadOffset, 0x0280, /*size=*/2, 0); }
void BM_ReadOffsetComputed(benchmark::State& state) { RequestOnce(state, kReadOffset, 0x088C, /*size=*/2, 0); }
void BM_ReadOffsetUserArea(benchmark::State& state) { RequestOnce(state, kReadOffset, 0x10000, /*size=*/8, 0); }
void BM_ReadOffsetUnmapped(benchmark::State& state) { RequestOnce(state, kReadOffset, 0x0BB5, /*size=*/8, 0); }
void BM_WriteOffsetFlaps(benchmark::State& state) { RequestOnce(state, kWriteOffset, 0x0BDC, /*size=*/2, 16383); }

BENCHMARK(BM_ReadOffsetGlobal);
BENCHMARK(BM_ReadOffsetComputed);
BENCHMARK(BM_ReadOffsetUserArea);
BENCHMARK(BM_ReadOffsetUnmapped);
BENCHMARK(BM_WriteOffsetFlaps);

}  // namespace
}  // namespace pvex
