// The integration test module of the input worker (worker_module/worker_module.h): input line 2
// of card 0 sends GEAR_DOWN with 1 when it turns on and GEAR_UP with 0 when it turns off. As the
// worker is the module's only thread, every event that reaches the host from a thread other
// than its main thread comes from the input worker.

#include "engine/input_thread.h"
#include "tests/wine/worker_module/worker_module.h"

namespace pvex::workermodule {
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

WorkerModule<CInputThread>& Module() {
  static WorkerModule<CInputThread> module("input module", &GiveSettings);
  return module;
}

}  // namespace

void StartModule() { Module().Start(); }
void StopModule() { Module().Stop(); }

}  // namespace pvex::workermodule
