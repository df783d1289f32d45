// Load and save of a maximal configuration file: 128 devices with every count at its limit and
// every settings record set (tests/unit/devices/fsc_populated_device.h). Bytes per second are
// those of the file; reading the same file into memory is the yardstick.
//
//   build/native/bench/pvex_fsc_file_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/archive.h"
#include "devices/device_serialize.h"
#include "devices/fsc_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"
#include "tests/unit/devices/fsc_populated_device.h"

namespace pvex {
namespace {

class NoWorkers final : public WorkerControl {
 public:
  void PauseWorkers() override {}
  void RunWorkers() override {}
};

struct MaximalFile {
  MaximalFile() {
    path = (std::filesystem::temp_directory_path() / "pvex_fsc_bench.fsc").string();
    for (size_t slot = 0; slot < kMaxDevices; ++slot) {
      table->devices[slot] = std::make_unique<CDevice>();
      testing::PopulateDevice(*table->devices[slot], static_cast<uint32_t>(slot));
      table->deviceOrder.push_back(slot);
    }
    if (!Files().Save(path)) std::fprintf(stderr, "the benchmark file could not be saved\n");
    bytes = std::filesystem::file_size(path);
  }
  ~MaximalFile() { std::filesystem::remove(path); }

  FscFiles Files() {
    FscFileServices services;
    services.table = table.get();
    services.workers = &workers;
    services.log = &log;
    services.boxes = &boxes;
    services.clock = &clock;
    return FscFiles(std::move(services));
  }

  std::unique_ptr<DeviceTable> table = std::make_unique<DeviceTable>();
  NoWorkers workers;
  testing::RecordingLog log;
  testing::RecordingBoxes boxes;
  testing::FakeClock clock;
  std::string path;
  uint64_t bytes = 0;
};

MaximalFile& File() {
  static MaximalFile file;
  return file;
}

void BM_ReadFileIntoMemory(benchmark::State& state) {
  MaximalFile& file = File();
  std::vector<char> buffer(file.bytes);
  for (auto _ : state) {
    FILE* in = std::fopen(file.path.c_str(), "rb");
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole Load: the old devices deleted, 128 new ones made and read.
void BM_LoadMaximalFile(benchmark::State& state) {
  MaximalFile& file = File();
  for (auto _ : state) {
    file.log.Clear();
    if (!file.Files().Load(file.path) || file.table->deviceOrder.size() != kMaxDevices) {
      state.SkipWithError("the file did not load");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.counters["file_MiB"] = static_cast<double>(file.bytes) / (1024 * 1024);
}
BENCHMARK(BM_LoadMaximalFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// What Load spends beside reading: deleting 128 devices and making 128 new ones.
void BM_ReplaceDevices(benchmark::State& state) {
  std::vector<std::unique_ptr<CDevice>> devices(kMaxDevices);
  for (auto _ : state) {
    for (auto& device : devices) device.reset();
    for (auto& device : devices) device = std::make_unique<CDevice>();
    benchmark::DoNotOptimize(devices.data());
  }
}
BENCHMARK(BM_ReplaceDevices)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the records alone, from memory, into devices made beforehand (the same memory and
// devices each time: fresh pages are expensive on a virtual machine).
void BM_ReadRecordsFromMemory(benchmark::State& state) {
  MaximalFile& file = File();
  std::vector<uint8_t> bytes(file.bytes);
  FILE* in = std::fopen(file.path.c_str(), "rb");
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  std::fclose(in);
  bytes.resize(got);
  std::vector<std::unique_ptr<CDevice>> devices;
  for (size_t i = 0; i < kMaxDevices; ++i) devices.push_back(std::make_unique<CDevice>());
  MemoryFile memory(std::move(bytes));
  for (auto _ : state) {
    memory.Seek(0);
    for (auto& device : devices) ReadDeviceRecord(memory, *device, SerializeServices());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * memory.Length()));
}
BENCHMARK(BM_ReadRecordsFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole Save: written to a new file, put on the disk, put in place of the old one.
void BM_SaveMaximalFile(benchmark::State& state) {
  MaximalFile& file = File();
  for (auto _ : state) {
    if (!file.Files().Save(file.path)) {
      state.SkipWithError("the file was not saved");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_SaveMaximalFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing the records alone, into memory (the same memory each time).
void BM_WriteRecordsToMemory(benchmark::State& state) {
  MaximalFile& file = File();
  MemoryFile memory(std::vector<uint8_t>(file.bytes));
  for (auto _ : state) {
    memory.Seek(0);
    for (size_t slot = 0; slot < kMaxDevices; ++slot) WriteDeviceRecord(memory, *file.table->devices[slot]);
    benchmark::DoNotOptimize(memory.bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_WriteRecordsToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pvex
