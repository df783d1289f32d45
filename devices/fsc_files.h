#pragma once

// Loading and saving the device table as a configuration file (extension fsc): the
// operations behind the default-file load at start, the window's "&Load...", "&Save",
// "S&ave as..." and "Save && Exit".
//
// Main thread only. Load pauses the workers before it replaces the devices and leaves them
// paused: the detection that callers run next sets them running again. Save pauses them while
// it writes and sets them running again when it returns, also when the caller had paused them
// itself ("Save && Exit" deletes its removed devices before it saves).

#include <string>

#include "devices/device_table.h"
#include "devices/worker_control.h"

namespace pvex {

class Clock;
class ConfigurationFileSystem;
class KeyNameSource;
class LogFile;
class MessageBoxes;

// The configuration window as the file operations see it.
class ConfigurationView {
 public:
  virtual ~ConfigurationView() = default;
  virtual bool Exists() = 0;
  virtual void StopRefreshTimer() = 0;
  // The first pane of the status bar.
  virtual void SetStatusText(const std::string& text) = 0;
};

struct FscFileServices {
  DeviceTable* table = nullptr;              // required
  WorkerControl* workers = nullptr;          // required
  LogFile* log = nullptr;                    // required
  MessageBoxes* boxes = nullptr;             // required
  Clock* clock = nullptr;                    // null: the system clock (the waits of Load and Save)
  KeyNameSource* keyNames = nullptr;         // null: events of obsolete files lose their ids
  ConfigurationView* view = nullptr;         // null: no window
  ConfigurationFileSystem* files = nullptr;  // null: the platform's files
  std::string boxCaption = "pvex";           // the application's name, the caption of its boxes
};

class FscFiles {
 public:
  explicit FscFiles(FscFileServices services) : services_(std::move(services)) {}

  // Replaces the table's devices with the file's, one per record until a record cannot be
  // read (the end of the file, damage, a record too large for a device, at most 128). False,
  // with the table untouched and configPath "NONE", when the file cannot be opened or its
  // first record has an unknown schema; true otherwise, even when no device could be read.
  bool Load(const std::string& path);

  // Writes every device with settings, in slot order, to a new file that replaces the old one
  // only when complete. False, with the old file as it was, when the new one cannot be created,
  // written or put in place; a complete new file that could not replace the old one is kept
  // beside it, and the log line says where. A device that cannot be stored is left out (logged)
  // and the others are saved.
  bool Save(const std::string& path);

 private:
  void LogLoadError(const std::string& message);
  void LogSaveError(const std::string& message);
  ConfigurationFileSystem& files();
  Clock& clock();

  FscFileServices services_;
};

}  // namespace pvex
