#pragma once

// CModuleApp: the one application object of the module and the fixed order of one run:
//   1. construction (library load): the driver and key-name libraries are loaded, the log starts;
//   2. InitInstance (library load): hooks, folders, settings, version, the three workers, the
//      default configuration;
//   3. ModuleInit (the simulator's module_init): module handles, detection, the configuration
//      window;
//   4. ModuleDeinit (module_deinit): the silent version check is abandoned, the workers stop,
//      the cards are closed;
//   5. ExitInstance and destruction (library unload).
// All five run on the simulator's main thread. On Windows 1, 2 and 5 run inside the library's
// load and unload, under the loader lock: nothing on those paths may wait for a worker thread
// to answer (a worker created there cannot run until the load returns).

#include <functional>
#include <memory>
#include <string>

#include "devices/device_table.h"
#include "devices/driver_library.h"
#include "devices/worker_control.h"
#include "engine/input_thread.h"
#include "engine/output_thread.h"
#include "engine/send_keys_thread.h"
#include "engine/worker_context.h"
#include "engine/worker_requests.h"
#include "module/module_ports.h"
#include "simdata/key_name_library.h"

namespace pvex {

class Clock;
class LogFile;
class MessageBoxes;
class SettingsStore;
class SilentVersionCheck;
class SimulatorHost;

// Reads a string value of a file's version resource through its first translation entry; false
// when the file has no version resource or no translation.
using VersionValueReader = std::function<bool(const std::string& file, const std::string& key, std::string* value)>;

struct ModuleServices {
  std::string modulePath;  // the module's own file
  LogFile* log = nullptr;
  SettingsStore* settings = nullptr;
  MessageBoxes* boxes = nullptr;
  Clock* clock = nullptr;
  SimulatorHost* host = nullptr;
  ConfigurationFiles* files = nullptr;
  ConfigWindow* window = nullptr;
  MessageHooks* hooks = nullptr;
  VersionValueReader readVersionValue;
  // Ports of the workers (null: absent).
  WorkerContext engine;
  // Releases the offset map's text copy at module stop (absent: nothing to release).
  std::function<void()> releaseOffsetText;
  // The silent software version check that the configuration window starts (absent: none).
  SilentVersionCheck* silentVersionCheck = nullptr;
  // The card driver; null means the application's own library holder for driverLibraryName.
  CardDriver* driver = nullptr;
  std::string driverLibraryName = kDriverLibraryName;
  std::string keyNameLibraryName = kKeyNameLibraryName;
};

class CModuleApp final : public WorkerControl {
 public:
  explicit CModuleApp(ModuleServices services);
  ~CModuleApp() override;
  CModuleApp(const CModuleApp&) = delete;
  CModuleApp& operator=(const CModuleApp&) = delete;

  bool InitInstance();
  void ModuleInit();
  void ModuleDeinit();
  int ExitInstance();

  void StartInputThread();
  void StartOutputThread();
  void StartSendKeysThread();
  void StopInputThread();
  void StopOutputThread();
  void StopSendKeysThread();

  void ShowConfigWindow();
  void LoadDefaultConfiguration();
  // The "Refresh device list" command.
  void Refresh();
  void DetectAndMatch();

  void PauseWorkers() override;
  void RunWorkers() override;

  // The message hooks' work: WM_INITMENU with the menu bar, WM_COMMAND's first parameter.
  void OnCommand(uintptr_t wParam);
  // A keyboard message of the main thread's loop that the configuration window takes.
  bool PreTranslateWindowMessage(void* message) { return services_.window->PreTranslateMessage(message); }

  DeviceTable deviceTable;
  std::string moduleFolder;
  std::string versionString;
  uint32_t hideItems = 0;
  uint32_t hidePorts = 0;
  uint32_t hideModes = 0;
  std::unique_ptr<CInputThread> inputThread;
  std::unique_ptr<COutputThread> outputThread;
  std::unique_ptr<CSendKeysThread> sendKeysThread;
  DriverLibrary driverLibrary;
  KeyNameLibrary keyNameLibrary;
  // The configuration window's requests to the workers, which reach them through their context.
  WorkerRequests workerRequests;

  CardDriver& driver() { return services_.driver != nullptr ? *services_.driver : driverLibrary; }
  const ModuleServices& services() const { return services_; }

 private:
  template <typename Worker>
  void StartWorker(std::unique_ptr<Worker>& worker, const char* startedLine);
  template <typename Worker>
  void StopWorker(std::unique_ptr<Worker>& worker, const char* stoppedLine);
  void EndWorkersLeftRunning();
  void AbandonSilentVersionCheck();

  ModuleServices services_;
  WorkerContext context_;
};

}  // namespace pvex
