// A module for the integration test of the input worker: it exports the module's four entries
// and, in module_init, binds the cards of "qxmodules\qxusb" into a device table, gives card 0
// its settings in code (the configuration files are not read here), and runs the real input
// worker alone over the panel table the host stored: input line 2 sends GEAR_DOWN with 1 when
// it turns on and GEAR_UP with 0 when it turns off. As it is the module's only thread, every
// event that reaches the host from a thread other than its main thread comes from the input
// worker. module_deinit stops the worker and closes the cards.

#include <memory>
#include <string>

#include "devices/device_table.h"
#include "devices/driver_library.h"
#include "engine/input_thread.h"
#include "platform/log_file.h"
#include "platform/module_file.h"
#include "simdata/module_interface.h"
#include "simdata/panel_table_host.h"

#ifdef _WIN32
#define PVEX_MODULE_EXPORT
#else
#define PVEX_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
PVEX_MODULE_EXPORT void PVEX_STDCALL module_init();
PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit();

PVEX_MODULE_EXPORT pvex::ModuleLinkage Linkage = {pvex::kModuleId,
                                                  reinterpret_cast<pvex::LinkageWord>(&module_init),
                                                  reinterpret_cast<pvex::LinkageWord>(&module_deinit),
                                                  0,
                                                  0,
                                                  pvex::kSimulatorVersion,
                                                  0,
                                                  0};

PVEX_MODULE_EXPORT pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};
}  // extern "C"

namespace pvex::inputtest {
namespace {

constexpr size_t kLine = 2;
constexpr uint32_t kGearDown = 0x10220;
constexpr uint32_t kGearUp = 0x1021F;

void GiveSettings(CDevice& device) {
  device.inputConditions[kLine].executeTabs = kInputTabFsKeys;
  FsKeysSettings& keys = device.inputFsKeys[kLine];
  keys.pressEventId = kGearDown;
  keys.pressParameter = 1;
  keys.releaseEventId = kGearUp;
  keys.releaseParameter = 0;
}

class InputModule {
 public:
  void Start() {
    log_.SetPath(FolderOfPath(OwnModulePath()) + "pvex.log");
    log_.Start("input module: module_init\n");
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
    log_.Append("input module: " + std::to_string(count_) + " cards\n");
    context_.devices = &table_;
    context_.driver = &driver_;
    context_.host = &host_;
    context_.log = &log_;
    worker_ = std::make_unique<CInputThread>(nullptr, 0, context_);
    worker_->Start();
    worker_->Run();
  }

  void Stop() {
    if (worker_ != nullptr) {
      uint32_t exitCode = 0;
      const bool stopped = worker_->Stop(&exitCode, 50);
      log_.Append(std::string("input module: worker ") + (stopped ? "stopped" : "did not stop") + "\n");
      worker_.reset();
    }
    driver_.CloseDevices(count_, table_.detectedIdentities);
    log_.Append("input module: module_deinit\n");
  }

 private:
  FileLog log_;
  PanelTableHost host_{&ImportTable};
  DriverLibrary driver_;
  DeviceTable table_;
  WorkerContext context_;
  std::unique_ptr<CInputThread> worker_;
  int count_ = 0;
};

InputModule& Module() {
  static InputModule module;
  return module;
}

}  // namespace
}  // namespace pvex::inputtest

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_init() { pvex::inputtest::Module().Start(); }

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit() { pvex::inputtest::Module().Stop(); }
