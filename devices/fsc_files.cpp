#include "devices/fsc_files.h"

#include <new>

#include "devices/configuration_file.h"
#include "devices/device_serialize.h"
#include "platform/clock.h"
#include "platform/log_file.h"
#include "platform/message_boxes.h"

namespace pvex {

namespace {

constexpr size_t kMessageTextLimit = 255;
constexpr uint32_t kSettleMs = 100;  // after the pause, before the devices are replaced
constexpr const char* kNoMemoryText = "There is not enough memory for another device.";

// Pauses the workers for the lifetime of the object.
class PausedWorkers {
 public:
  explicit PausedWorkers(WorkerControl& workers) : workers_(workers) { workers_.PauseWorkers(); }
  ~PausedWorkers() { workers_.RunWorkers(); }
  PausedWorkers(const PausedWorkers&) = delete;
  PausedWorkers& operator=(const PausedWorkers&) = delete;

 private:
  WorkerControl& workers_;
};

}  // namespace

ConfigurationFileSystem& FscFiles::files() {
  return services_.files != nullptr ? *services_.files : PlatformConfigurationFileSystem();
}

Clock& FscFiles::clock() { return services_.clock != nullptr ? *services_.clock : SystemClock(); }

void FscFiles::LogLoadError(const std::string& message) {
  services_.log->Append("\nThe fsc file could not be opened because of this error:\n" +
                        message.substr(0, kMessageTextLimit) + "\n");
}

// The whole message: it may name the file the new configuration was kept in.
void FscFiles::LogSaveError(const std::string& message) {
  services_.log->Append("\nThe fsc file could not be saved because of this error:\n" + message + "\n");
}

bool FscFiles::Load(const std::string& path) {
  DeviceTable& table = *services_.table;
  FileErrorInfo error;
  std::unique_ptr<ArchiveFile> file = files().OpenForReading(path, &error);
  if (!file) {
    services_.boxes->Show("Cannot open default fsc file.", "PVEX - File Load Error", kBoxOk | kBoxIconExclamation);
    services_.log->Append("\nError opening default fsc file : Exception " +
                          std::to_string(static_cast<int>(error.cause)) + "\n");
    table.configPath = "NONE";
    return false;
  }

  // The first record's schema decides before anything is touched. A refused file does not stay
  // the current one either: a later save would overwrite it with the devices of another file.
  try {
    CArchive archive(*file, CArchive::kLoad);
    (void)ReadSchema(archive, services_.log);
    file->Seek(0);
  } catch (const ArchiveError& e) {
    LogLoadError(e.message());
    table.configPath = "NONE";
    return false;
  } catch (const FileError& e) {
    LogLoadError(e.message());
    table.configPath = "NONE";
    return false;
  }

  if (services_.view != nullptr && services_.view->Exists()) services_.view->StopRefreshTimer();
  services_.workers->PauseWorkers();
  clock().SleepMs(kSettleMs);
  table.DeleteAll();

  SerializeServices serialize;
  serialize.log = services_.log;
  serialize.boxes = services_.boxes;
  serialize.keyNames = services_.keyNames;
  serialize.boxCaption = services_.boxCaption;
  // Every load ends with a failed read: the end of the file, or the damage that ends it early.
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    std::unique_ptr<CDevice> device(new (std::nothrow) CDevice());
    if (!device) {
      LogLoadError(kNoMemoryText);
      break;
    }
    try {
      ReadDeviceRecord(*file, *device, serialize);
    } catch (const ArchiveError& e) {
      LogLoadError(e.message());
      break;
    } catch (const FileError& e) {
      LogLoadError(e.message());
      break;
    } catch (const std::bad_alloc&) {
      LogLoadError(kNoMemoryText);
      break;
    }
    table.devices[slot] = std::move(device);
    table.deviceOrder.push_back(slot);
  }
  return true;
}

bool FscFiles::Save(const std::string& path) {
  DeviceTable& table = *services_.table;
  FileErrorInfo error;
  std::unique_ptr<ReplacementFile> file = files().CreateReplacement(path, &error);
  if (!file) {
    services_.log->Append("\nERROR : " + std::to_string(static_cast<int>(error.cause)) + " - FSC save failed!\n");
    return false;
  }
  // The workers keep runtime fields next to the settings; pausing them gives the file one
  // consistent picture of every device and keeps the writer off memory a worker is changing.
  PausedWorkers paused(*services_.workers);
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    CDevice* device = table.device(slot);
    if (device == nullptr || !device->HasSettings()) continue;
    const uint64_t recordStart = file->Position();
    try {
      WriteDeviceRecord(*file, *device);
    } catch (const ArchiveError& e) {
      LogSaveError(e.message());
      // A device refused before any of it was written is left out; anything else would leave
      // a broken record in the file.
      if (file->Position() == recordStart) continue;
      file->Discard();
      return false;
    } catch (const FileError& e) {
      LogSaveError(e.message());
      file->Discard();
      return false;
    } catch (const std::bad_alloc&) {
      LogSaveError("There is not enough memory to save the file.");
      file->Discard();
      return false;
    }
  }
  try {
    file->Commit(clock());
  } catch (const FileError& e) {
    LogSaveError(e.message());
    return false;
  }
  if (services_.view != nullptr && services_.view->Exists()) {
    services_.view->SetStatusText("Interface file : " + table.configPath);
  }
  return true;
}

}  // namespace pvex
