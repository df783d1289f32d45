// One pass of the send-keys worker over a full device table: 128 connected devices of 512 lines,
// every line with a one-stroke press and release macro (no delays). Unchanged: every line off,
// or a quarter of them held on (their press macro played before the measured passes);
// Changing: 5 lines of each device (1%) toggle at every pass, so half of them play their press
// macro and half their release macro. The keyboard only counts strokes.
//
//   build/native/bench/pvex_send_keys_pass_bench
//
// Instructions per pass (divide by 65536 for one line), counted in the measured passes only:
//   bench/callgrind_count.sh '*FullTable::MeasuredPass*' build/native/bench/pvex_send_keys_pass_bench
//       --benchmark_filter='Unchanged/0' --benchmark_min_time=0.01
// and likewise with Unchanged/25 and Changing.

#include <benchmark/benchmark.h>

#include <memory>

#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/send_keys_thread.h"
#include "platform/keyboard.h"
#include "tests/support/fake_clock.h"

namespace pvex {
namespace {

class CountingKeyboard final : public Keyboard {
 public:
  void KeyDown(uint8_t) override { ++strokes; }
  void KeyUp(uint8_t) override { ++strokes; }
  bool IsToggled(uint8_t) override { return false; }
  uint64_t strokes = 0;
};

struct FullTable {
  FullTable() {
    context.devices = &table;
    context.clock = &clock;
    context.keyboard = &keyboard;
    for (size_t slot = 0; slot < kMaxDevices; ++slot) {
      table.devices[slot] = std::make_unique<CDevice>();
      CDevice& device = *table.devices[slot];
      device.identity.inputCount = kMaxInputs;
      device.connected = 1;
      for (size_t i = 0; i < kMaxInputs; ++i) {
        device.inputHardwareEnabled[i] = 1;
        device.inputSendKeys[i].pressMacro[0].key = 'A';
        device.inputSendKeys[i].releaseMacro[0].key = 'B';
      }
    }
    worker = std::make_unique<CSendKeysThread>(nullptr, 0, context);
  }

  void SetState(size_t line, uint8_t state) {
    for (auto& device : table.devices) device->inputState[line] = state;
  }

  // A pass before the measured ones.
  void Settle() {
    clock.Advance(10);
    worker->WorkStep();
  }

  // One measured pass. Out of line, so that callgrind can collect inside the measured passes
  // alone.
  [[gnu::noinline]] void MeasuredPass() {
    clock.Advance(10);
    worker->WorkStep();
  }

  DeviceTable table;
  CountingKeyboard keyboard;
  testing::FakeClock clock;
  WorkerContext context;
  std::unique_ptr<CSendKeysThread> worker;
};

void Report(benchmark::State& state) {
  const double passes = static_cast<double>(state.iterations());
  state.counters["lines"] = benchmark::Counter(passes * kMaxDevices * kMaxInputs, benchmark::Counter::kIsRate);
}

// Argument: the percentage of lines held on.
void BM_SendKeysPassUnchanged(benchmark::State& state) {
  FullTable full;
  const size_t heldEvery = state.range(0) == 0 ? 0 : static_cast<size_t>(100 / state.range(0));
  for (size_t i = 0; heldEvery != 0 && i < kMaxInputs; i += heldEvery) full.SetState(i, 1);
  full.Settle();  // the held lines play their press macro once
  for (auto _ : state) full.MeasuredPass();
  Report(state);
}

void BM_SendKeysPassChanging(benchmark::State& state) {
  FullTable full;
  full.Settle();
  uint8_t on = 1;
  for (auto _ : state) {
    for (size_t i = 0; i < 5; ++i) full.SetState(i * 101, on);
    on ^= 1;
    full.MeasuredPass();
  }
  benchmark::DoNotOptimize(full.keyboard.strokes);
  Report(state);
}

BENCHMARK(BM_SendKeysPassUnchanged)->Arg(0)->Arg(25);
BENCHMARK(BM_SendKeysPassChanging);

}  // namespace
}  // namespace pvex
