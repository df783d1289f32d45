// A module for the integration test of the output worker: it exports the module's four entries
// and, in module_init, binds the cards of "qxmodules\qxusb" into a device table, gives card 0
// its settings in code (the configuration files are not read here), and runs the real output
// worker over the panel table the host stored and the real offset map:
//   - the first lamp of the first direct port lights while AUTOPILOT_ACTIVE (103) has bit 0 set;
//   - the first multiplexed port drives displays at level 6: AIRSPEED (61) with 4 + 2 digits,
//     then the COM frequency (23) as a BCD radio frequency with 3 + 2 digits.
// module_deinit stops the worker and closes the cards.

#include <memory>
#include <string>

#include "devices/device_table.h"
#include "devices/driver_library.h"
#include "engine/output_thread.h"
#include "platform/log_file.h"
#include "platform/module_file.h"
#include "simdata/module_interface.h"
#include "simdata/offset_map.h"
#include "simdata/panel_table_host.h"

#ifdef _WIN32
#define PVEX_MODULE_EXPORT
#else
#define PVEX_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
PVEX_MODULE_EXPORT void PVEX_STDCALL module_init();
PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit();

PVEX_MODULE_EXPORT pvex::ModuleLinkage Linkage = {
    pvex::kModuleId,
    reinterpret_cast<pvex::LinkageWord>(&module_init),
    reinterpret_cast<pvex::LinkageWord>(&module_deinit),
    0,
    0,
    pvex::kSimulatorVersion,
    0,
    0};

PVEX_MODULE_EXPORT pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};
}  // extern "C"

namespace pvex::outputtest {
namespace {

constexpr uint32_t kAutopilotActive = 103;
constexpr uint32_t kAirspeed = 61;
constexpr uint32_t kComFrequency = 23;

// The first present output port of a mode, or -1.
int FirstOutputPort(const CDevice& device, uint8_t mode) {
  for (size_t p = 0; p < device.portCount(); ++p) {
    if (device.status.portPresent[p] != 0 && device.status.portIsInput[p] == 0 && device.status.portMode[p] == mode) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

DisplayValue Display(uint32_t tokenId, uint8_t integerDigits, uint8_t decimalDigits) {
  DisplayValue value;
  value.tokenId = tokenId;
  value.integerDigits = integerDigits;
  value.decimalDigits = decimalDigits;
  value.maximum = 9999999;
  return value;
}

void GiveSettings(CDevice& device) {
  const int direct = FirstOutputPort(device, /*mode=*/0);
  if (direct >= 0) {
    const size_t j = static_cast<size_t>(direct) * kDirectOutputsPerPort;
    device.directOutputConditions[j].executeTabs = kOutputTabToken;
    device.directOutputTokens[j].tokenId = kAutopilotActive;
    device.directOutputTokens[j].mask = 1;
  }
  const int multiplexed = FirstOutputPort(device, /*mode=*/1);
  if (multiplexed >= 0) {
    const auto p = static_cast<size_t>(multiplexed);
    device.portConditions[p].overrideSegments = 1;
    device.portConditions[p].executeTabs = kOutputTabToken;
    device.portConditions[p].level = 6;
    device.portDisplays[p].values[0] = Display(kAirspeed, 4, 2);
    device.portDisplays[p].values[1] = Display(kComFrequency, 3, 2);
    device.portDisplays[p].values[1].bcd = 1;
    device.portDisplays[p].values[1].comms = 1;
  }
}

class OutputModule {
 public:
  void Start() {
    log_.SetPath(FolderOfPath(OwnModulePath()) + "pvex.log");
    log_.Start("output module: module_init\n");
    host_.TakeModuleHandles();
    driver_.Load();
    int count = 0;
    if (driver_.DetectHID(&count, table_.detectedIdentities).value_or(0) == 0) count = 0;
    count_ = count < 0 ? 0 : (count > static_cast<int>(kMaxDevices) ? static_cast<int>(kMaxDevices) : count);
    for (int i = 0; i < count_; ++i) {
      driver_.RetrieveStatus(&table_.detectedIdentities[i], &table_.detectedStatuses[i]);
      auto device = std::make_unique<CDevice>();
      device->CopyIdentity(table_.detectedIdentities[i]);
      device->CopyStatus(table_.detectedStatuses[i]);
      device->connected = 1;
      if (i == 0) GiveSettings(*device);
      table_.devices[i] = std::move(device);
    }
    log_.Append("output module: " + std::to_string(count_) + " cards\n");
    context_.devices = &table_;
    context_.driver = &driver_;
    context_.host = &host_;
    context_.log = &log_;
    context_.offsets = &offsets_;
    worker_ = std::make_unique<COutputThread>(nullptr, 0, context_);
    worker_->Start();
    worker_->Run();
  }

  void Stop() {
    if (worker_ != nullptr) {
      uint32_t exitCode = 0;
      const bool stopped = worker_->Stop(&exitCode, 50);
      log_.Append(std::string("output module: worker ") + (stopped ? "stopped" : "did not stop") + "\n");
      worker_.reset();
    }
    driver_.CloseDevices(count_, table_.detectedIdentities);
    log_.Append("output module: module_deinit\n");
  }

 private:
  FileLog log_;
  PanelTableHost host_{&ImportTable};
  HostOffsetMap offsets_{host_};
  DriverLibrary driver_;
  DeviceTable table_;
  WorkerContext context_;
  std::unique_ptr<COutputThread> worker_;
  int count_ = 0;
};

OutputModule& Module() {
  static OutputModule module;
  return module;
}

}  // namespace
}  // namespace pvex::outputtest

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_init() { pvex::outputtest::Module().Start(); }

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit() { pvex::outputtest::Module().Stop(); }
