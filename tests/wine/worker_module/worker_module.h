#pragma once

// A module for the integration tests of one worker: it binds the cards of "qxmodules\qxusb"
// into a device table, gives card 0 its settings in code (the configuration files are not read
// here) and runs one real worker over the panel table the host stored and the real offset map.
// worker_module_entries.cpp exports the module's four entries; each test module defines the
// two functions below, usually with RunWorkerModule.

#include <memory>
#include <string>

#include "devices/device_table.h"
#include "devices/driver_library.h"
#include "engine/worker_context.h"
#include "platform/log_file.h"
#include "platform/module_file.h"
#include "simdata/module_interface.h"
#include "simdata/offset_map.h"
#include "simdata/panel_table_host.h"

extern "C" pvex::ModuleImportTable ImportTable;

namespace pvex::workermodule {

// Called by module_init and module_deinit on the host's main thread.
void StartModule();
void StopModule();

// The worker's host, cards and table. `name` starts every log line; `giveSettings` makes card
// 0's settings before the worker starts.
template <typename Worker>
class WorkerModule {
 public:
  WorkerModule(std::string name, void (*giveSettings)(CDevice&))
      : name_(std::move(name)), giveSettings_(giveSettings) {}

  void Start() {
    log_.SetPath(FolderOfPath(OwnModulePath()) + "pvex.log");
    log_.Start(name_ + ": module_init\n");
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
      if (i == 0) giveSettings_(*device);
      table_.devices[i] = std::move(device);
    }
    log_.Append(name_ + ": " + std::to_string(count_) + " cards\n");
    context_.devices = &table_;
    context_.driver = &driver_;
    context_.host = &host_;
    context_.log = &log_;
    context_.offsets = &offsets_;
    worker_ = std::make_unique<Worker>(nullptr, 0, context_);
    worker_->Start();
    worker_->Run();
  }

  void Stop() {
    if (worker_ != nullptr) {
      uint32_t exitCode = 0;
      const bool stopped = worker_->Stop(&exitCode, 50);
      log_.Append(name_ + ": worker " + (stopped ? "stopped" : "did not stop") + "\n");
      worker_.reset();
    }
    driver_.CloseDevices(count_, table_.detectedIdentities);
    log_.Append(name_ + ": module_deinit\n");
  }

 private:
  std::string name_;
  void (*giveSettings_)(CDevice&);
  FileLog log_;
  PanelTableHost host_{&ImportTable};
  HostOffsetMap offsets_{host_};
  DriverLibrary driver_;
  DeviceTable table_;
  WorkerContext context_;
  std::unique_ptr<Worker> worker_;
  int count_ = 0;
};

}  // namespace pvex::workermodule
