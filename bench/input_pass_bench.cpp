// One pass of the input worker over a full device table: 128 connected devices of 512 lines,
// each line with FS Keys actions. Unchanged: every line off, or a quarter of them held on
// (without repeats); Changing: 5 lines of each device (1%) toggle at every pass, so half of
// them press and half release. The driver and the host here take no lock (the test fakes do),
// and the global operator new counts allocations, reported per pass.
//
//   build/native/bench/pvex_input_pass_bench
//
// Instructions per pass (divide by 65536 for one line), counted in the measured passes only:
//   bench/callgrind_count.sh '*FullTable::MeasuredPass*' build/native/bench/pvex_input_pass_bench
//       --benchmark_filter='Unchanged/0' --benchmark_min_time=0.01
// and likewise with Unchanged/25 and Changing. What a pass calls (no lock, no allocation):
//   valgrind --tool=callgrind --toggle-collect='*FullTable::MeasuredPass*' <the same program>
//   callgrind_annotate --inclusive=yes --threshold=100 callgrind.out.<pid>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "devices/card_driver.h"
#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/input_thread.h"
#include "engine/worker_requests.h"
#include "simdata/simulator_host.h"
#include "tests/support/fake_clock.h"

namespace {
std::atomic<size_t> allocations{0};

void* Allocate(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
// Kept out of line: inlined into the replaced delete, the compiler would pair free() with new.
[[gnu::noinline]] void Release(void* memory) noexcept { std::free(memory); }
}  // namespace

// Every allocation of this program is counted.
void* operator new(size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, size_t) noexcept { Release(memory); }
void operator delete[](void* memory, size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }

namespace pvex {
namespace {

// Delivers each card's states as they are; no lock, no record.
class BenchDriver final : public CardDriver {
 public:
  std::optional<int> DetectHID(int*, DeviceIdentity*) override { return std::nullopt; }
  std::optional<int> RetrieveStatus(DeviceIdentity*, DeviceStatus*) override { return std::nullopt; }
  std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states) override {
    std::memcpy(states, cards[identity->driverHandle].data(), kMaxInputs);
    return kReadInputNewData;
  }
  std::optional<int> WriteDirectOutput(DeviceIdentity*, int, const uint32_t*) override { return std::nullopt; }
  std::optional<int> WriteMuxOutput(DeviceIdentity*, int, const uint32_t*) override { return std::nullopt; }
  std::optional<int> WriteDisplayOutput(DeviceIdentity*, int, const char*, uint8_t) override { return std::nullopt; }
  std::optional<int> CloseDevices(int, DeviceIdentity*) override { return std::nullopt; }

  std::vector<std::array<uint8_t, kMaxInputs>> cards = std::vector<std::array<uint8_t, kMaxInputs>>(kMaxDevices);
};

class BenchHost final : public SimulatorHost {
 public:
  void SendEvent(uint32_t /*eventId*/, uint32_t /*parameter*/) override { ++events; }
  void ReadVariable(VariableRecord* /*record*/) override {}
  uint8_t* GlobalBase() override { return nullptr; }
  uint8_t* FlightBase() override { return nullptr; }
  uint64_t events = 0;
};

struct FullTable {
  FullTable() {
    context.devices = &table;
    context.driver = &driver;
    context.host = &host;
    context.clock = &clock;
    context.requests = &requests;  // none: the pass only looks at the empty queue
    for (size_t slot = 0; slot < kMaxDevices; ++slot) {
      table.devices[slot] = std::make_unique<CDevice>();
      CDevice& device = *table.devices[slot];
      device.identity.driverHandle = static_cast<uint32_t>(slot);
      device.identity.inputCount = kMaxInputs;
      device.connected = 1;
      for (size_t i = 0; i < kMaxInputs; ++i) {
        device.inputHardwareEnabled[i] = 1;
        device.inputConditions[i].executeTabs = kInputTabFsKeys;
        device.inputFsKeys[i].pressEventId = 0x10001 + static_cast<uint32_t>(i);
        device.inputFsKeys[i].releaseEventId = 0x10001 + static_cast<uint32_t>(i);
        device.inputFsKeys[i].pressParameter = 1;
      }
    }
    worker = std::make_unique<CInputThread>(nullptr, 0, context);
  }

  // A pass before the measured ones.
  void Settle() {
    clock.Advance(10);
    worker->WorkStep();
  }

  // One measured pass; its allocations are added to passAllocations. Out of line, so that
  // callgrind can collect inside the measured passes alone.
  [[gnu::noinline]] void MeasuredPass() {
    clock.Advance(10);
    const size_t before = allocations.load(std::memory_order_relaxed);
    worker->WorkStep();
    passAllocations += allocations.load(std::memory_order_relaxed) - before;
  }

  size_t passAllocations = 0;

  DeviceTable table;
  BenchDriver driver;
  BenchHost host;
  testing::FakeClock clock;
  WorkerRequests requests;
  WorkerContext context;
  std::unique_ptr<CInputThread> worker;
};

void Report(benchmark::State& state, size_t passAllocations) {
  const double passes = static_cast<double>(state.iterations());
  state.counters["lines"] = benchmark::Counter(passes * kMaxDevices * kMaxInputs, benchmark::Counter::kIsRate);
  state.counters["allocs/pass"] = static_cast<double>(passAllocations) / passes;
}

// Argument: the percentage of lines held on.
void BM_InputPassUnchanged(benchmark::State& state) {
  FullTable full;
  const size_t heldEvery = state.range(0) == 0 ? 0 : static_cast<size_t>(100 / state.range(0));
  for (auto& card : full.driver.cards) {
    for (size_t i = 0; heldEvery != 0 && i < kMaxInputs; i += heldEvery) card[i] = 1;
  }
  full.Settle();  // the held lines press once
  for (auto _ : state) full.MeasuredPass();
  Report(state, full.passAllocations);
}

void BM_InputPassChanging(benchmark::State& state) {
  FullTable full;
  full.Settle();
  uint8_t on = 1;
  for (auto _ : state) {
    for (auto& card : full.driver.cards) {
      for (size_t i = 0; i < 5; ++i) card[i * 101] = on;
    }
    on ^= 1;
    full.MeasuredPass();
  }
  benchmark::DoNotOptimize(full.host.events);
  Report(state, full.passAllocations);
}

BENCHMARK(BM_InputPassUnchanged)->Arg(0)->Arg(25);
BENCHMARK(BM_InputPassChanging);

}  // namespace
}  // namespace pvex
