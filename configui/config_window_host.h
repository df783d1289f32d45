#pragma once

// What the configuration window needs of the application object: the device table, the
// workers, the settings, message boxes and clock, and the operations that belong to the
// application (refresh, file load and save, version check, help). Production wiring in
// configui/win32; tests use a fake. Main thread only.

#include <string>

namespace pvex {

class Clock;
class DeviceTable;
class MessageBoxes;
class SettingsStore;
class WorkerControl;
struct WorkerRequests;

class ConfigWindowHost {
 public:
  virtual ~ConfigWindowHost() = default;
  virtual DeviceTable& table() = 0;
  virtual WorkerControl& workers() = 0;
  // The queues of the workers' requests: tests of inputs, cards to identify.
  virtual WorkerRequests& workerRequests() = 0;
  virtual SettingsStore& settings() = 0;
  virtual MessageBoxes& boxes() = 0;
  virtual Clock& clock() = 0;
  // "Refresh device list": closes the cards and detects them again. It calls the window's
  // BeforeDeviceRefresh and AfterDeviceRefresh around its work.
  virtual void RefreshDevices() = 0;
  // The file commands' work (they pause and resume the workers themselves).
  virtual bool LoadConfiguration(const std::string& path) = 0;
  virtual bool SaveConfiguration(const std::string& path) = 0;
  // The software version check that reports its result.
  virtual void CheckForUpdates() = 0;
  // Opens the help file "pvex.hlp" (a missing file fails silently).
  virtual void OpenHelpFile() = 0;
  // Starts the silent version check (module/silent_version_check.h); returns at once.
  virtual void StartSilentVersionCheck() = 0;
  // Opens a plain http:// or https:// address for the user; anything else and failures are
  // dropped silently.
  virtual void OpenWebPage(const std::string& address) = 0;
};

}  // namespace pvex
