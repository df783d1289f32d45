// One pass of the output worker over a full device table: 128 connected devices of 24 output
// ports each (12 direct, 12 multiplexed). The host is a lock-free table, so that the figures are
// the worker's own; the driver only counts writes.
//
//   BM_OutputPass              every lamp on a token variable (899 variables), nothing changes:
//                              no port is written
//   BM_OutputPassOneChange     one variable, behind one lamp, toggles every pass: one port written
//   BM_OutputPassUnconfigured  no output has any settings: nothing can light
//   BM_OutputPassOneDevice     one device whose every lamp has a variable of its own, so that
//                              each is read (a variable is read once per pass for all its lamps)
//
// Instructions per pass without the host calls (divide by outputsPerPass for one output):
//   bench/callgrind_count.sh --minus 'TableHost::ReadVariable' '*FullTable::Pass*'
//       build/native/bench/pvex_output_pass_bench --benchmark_filter='BM_OutputPass$' --benchmark_min_time=0.01
// and without the fault guard around them as well: --minus 'GuardedCall'. The guarded reads per
// pass are the calls of TableHost::ReadVariable in callgrind's output.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>

#include "devices/card_driver.h"
#include "devices/device_table.h"
#include "engine/output_thread.h"
#include "engine/worker_requests.h"
#include "simdata/simulator_host.h"
#include "tests/support/fake_clock.h"

namespace pvex {
namespace {

constexpr uint32_t kVariables = 900;
constexpr uint32_t kToggledToken = 950;  // read by device 0's first lamp only
constexpr size_t kDirectPorts = 12;
constexpr size_t kPorts = 24;
constexpr size_t kOutputsPerDevice =
    kDirectPorts * kDirectOutputsPerPort + (kPorts - kDirectPorts) * kMuxOutputsPerPort;

// Token variables from a plain array: 32-bit integers (type 1).
class TableHost final : public SimulatorHost {
 public:
  void SendEvent(uint32_t, uint32_t) override {}
  void ReadVariable(VariableRecord* record) override {
    record->type = 1;
    const int32_t value = record->id < kSize ? values[record->id] : 0;
    std::memcpy(record->value, &value, sizeof value);
  }
  uint8_t* GlobalBase() override { return nullptr; }
  uint8_t* FlightBase() override { return nullptr; }

  static constexpr uint32_t kSize = 1024;
  int32_t values[kSize] = {};
};

class CountingDriver final : public CardDriver {
 public:
  std::optional<int> DetectHID(int*, DeviceIdentity*) override { return 1; }
  std::optional<int> RetrieveStatus(DeviceIdentity*, DeviceStatus*) override { return 1; }
  std::optional<int> ReadInputData(DeviceIdentity*, uint8_t*) override { return kReadInputNewData; }
  std::optional<int> WriteDirectOutput(DeviceIdentity*, int, const uint32_t*) override { return Count(); }
  std::optional<int> WriteMuxOutput(DeviceIdentity*, int, const uint32_t*) override { return Count(); }
  std::optional<int> WriteDisplayOutput(DeviceIdentity*, int, const char*, uint8_t) override { return Count(); }
  std::optional<int> CloseDevices(int, DeviceIdentity*) override { return 1; }

  uint64_t writes = 0;

 private:
  int Count() {
    ++writes;
    return 0;
  }
};

void SetTokenSource(OutputConditions& conditions, TokenOutputSettings& token, uint32_t tokenId) {
  conditions.executeTabs = kOutputTabToken;
  token.tokenId = tokenId;
  token.mode = 0;  // bit mask: lit while bit 0 is set
  token.mask = 1;
}

struct FullTable {
  FullTable(bool configured, size_t deviceCount) : devices(deviceCount) {
    for (uint32_t id = 0; id < kVariables; ++id) host.values[id] = static_cast<int32_t>(id);
    for (size_t d = 0; d < deviceCount; ++d) {
      auto device = std::make_unique<CDevice>();
      device->identity.portCount = kPorts;
      device->connected = 1;
      uint32_t next = 0;
      for (size_t p = 0; p < kPorts; ++p) {
        const bool direct = p < kDirectPorts;
        device->status.portPresent[p] = 1;
        device->status.portIsInput[p] = 0;
        device->status.portMode[p] = direct ? 0 : 1;
        const size_t count = direct ? kDirectOutputsPerPort : kMuxOutputsPerPort;
        for (size_t k = 0; k < count; ++k) {
          const size_t j = p * count + k;
          const uint32_t id = 1 + (next++ % (kVariables - 1));
          if (!configured) continue;
          if (direct) {
            SetTokenSource(device->directOutputConditions[j], device->directOutputTokens[j], id);
          } else {
            SetTokenSource(device->muxOutputConditions[j], device->muxOutputTokens[j], id);
          }
        }
      }
      table.devices[d] = std::move(device);
    }
    if (configured) table.devices[0]->directOutputTokens[0].tokenId = kToggledToken;
    clock.Advance(10);
    worker.WorkStep();  // the first pass writes every port
  }

  // The measured passes (callgrind collects inside this function only).
  __attribute__((noinline)) void Pass() {
    clock.Advance(10);
    worker.WorkStep();
  }

  size_t devices;
  DeviceTable table;
  TableHost host;
  CountingDriver driver;
  testing::FakeClock clock;
  WorkerRequests requests;  // none: the step only looks at the empty queue
  WorkerContext context{.devices = &table, .driver = &driver, .host = &host, .clock = &clock, .requests = &requests};
  COutputThread worker{nullptr, 0, context};  // takes its clock from the context
};

void RunPasses(benchmark::State& state, FullTable* full, bool toggle) {
  const uint64_t writesBefore = full->driver.writes;
  for (auto _ : state) {
    if (toggle) full->host.values[kToggledToken] ^= 1;
    full->Pass();
  }
  const double passes = static_cast<double>(state.iterations());
  const double outputs = static_cast<double>(full->devices * kOutputsPerDevice);
  state.counters["outputsPerPass"] = outputs;
  state.counters["writesPerPass"] = static_cast<double>(full->driver.writes - writesBefore) / passes;
  state.counters["nsPerOutput"] =
      benchmark::Counter(passes * outputs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each full table is about 130 MB, built once.
FullTable* Configured() {
  static FullTable* full = new FullTable(/*configured=*/true, kMaxDevices);
  return full;
}
FullTable* Unconfigured() {
  static FullTable* full = new FullTable(/*configured=*/false, kMaxDevices);
  return full;
}
FullTable* OneDevice() {
  static FullTable* full = new FullTable(/*configured=*/true, /*devices=*/1);
  return full;
}

void BM_OutputPass(benchmark::State& state) { RunPasses(state, Configured(), /*toggle=*/false); }
void BM_OutputPassOneChange(benchmark::State& state) { RunPasses(state, Configured(), /*toggle=*/true); }
void BM_OutputPassUnconfigured(benchmark::State& state) { RunPasses(state, Unconfigured(), /*toggle=*/false); }
void BM_OutputPassOneDevice(benchmark::State& state) { RunPasses(state, OneDevice(), /*toggle=*/false); }

BENCHMARK(BM_OutputPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputPassOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputPassUnconfigured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputPassOneDevice)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pvex
