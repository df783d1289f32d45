#include "module/module_app.h"

#include <algorithm>

#include "devices/detection.h"
#include "module/app_settings.h"
#include "module/menu_hook.h"
#include "module/silent_version_check.h"
#include "platform/clock.h"
#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "platform/module_file.h"
#include "platform/settings_store.h"
#include "simdata/simulator_host.h"

namespace pvex {
namespace {

constexpr const char* kDefaultFileName = "orla.fsc";
constexpr uint32_t kLoadDefaultNeverStored = 3;

// A worker that does not end within this time after its stop is ended by force, so that a hung
// work step cannot hold up the simulator's exit for ever.
constexpr uint32_t kStopGraceMs = 5000;

}  // namespace

CModuleApp::CModuleApp(ModuleServices services) : services_(std::move(services)), context_(services_.engine) {
  context_.devices = &deviceTable;
  context_.driver = &driver();
  context_.host = services_.host;
  context_.clock = services_.clock;
  context_.log = services_.log;
  context_.requests = &workerRequests;
  // Both libraries are loaded at once by their relative names; a failure is only recorded.
  if (services_.driver == nullptr) driverLibrary.Load(services_.driverLibraryName);
  keyNameLibrary.Load(services_.keyNameLibraryName);
  services_.log->Start("\nQX PVEX application construction OK!\n");
}

CModuleApp::~CModuleApp() {
  EndWorkersLeftRunning();
  keyNameLibrary.holder().Release();
  driverLibrary.holder().Release();
}

bool CModuleApp::InitInstance() {
  services_.hooks->Install();
  moduleFolder = FolderOfPath(services_.modulePath);
  std::string version;
  if (services_.readVersionValue && services_.readVersionValue(services_.modulePath, "FileVersion", &version)) {
    std::replace(version.begin(), version.end(), ',', '.');
    versionString = version;
  }
  deviceTable.configPath = "NONE";
  deviceTable.DeleteAll();
  services_.log->AppendBatch({"QX PVEX initialization!\n", "QX PVEX Version " + versionString + "\n\n",
                              "Log File Started.\n"});
  StartInputThread();
  StartOutputThread();
  StartSendKeysThread();
  LoadDefaultConfiguration();
  return true;
}

void CModuleApp::LoadDefaultConfiguration() {
  SettingsStore& settings = *services_.settings;
  std::string path;
  if (ReadSetting(settings, "LoadDefault", SettingsReader::kStart) == kLoadDefaultNeverStored) {
    path = moduleFolder + kDefaultFileName;
    WriteDefaultFile(settings, path);
    WriteSetting(settings, "LoadDefault", 1);
  } else if (ReadSetting(settings, "LoadDefault", SettingsReader::kSettingsPage) != 0) {
    // Read again with the other reader's default, as the start does: only 0 means "do not load".
    path = ReadDefaultFile(settings);
    if (path.empty()) return;
  } else {
    return;
  }
  deviceTable.configPath = path;
  if (services_.files != nullptr) services_.files->LoadDefault(path);
}

void CModuleApp::ModuleInit() {
  if (services_.host != nullptr) services_.host->TakeModuleHandles();
  DetectAndMatch();
  // The window's application settings page is created with it and starts the silent version
  // check when "AutoCheck" is set; the check waits on a thread of its own.
  std::string errorText;
  if (!services_.window->Create(&errorText)) services_.log->Append(errorText + "\n");
  services_.log->Append("\nFS module initialization OK!\n");
}

void CModuleApp::ModuleDeinit() {
  services_.window->OnModuleStop();
  AbandonSilentVersionCheck();
  if (services_.releaseOffsetText) services_.releaseOffsetText();
  StopSendKeysThread();
  StopInputThread();
  StopOutputThread();
  (void)driver().CloseDevices(deviceTable.detectedCount, deviceTable.detectedIdentities);
  services_.log->Append("QX PVEX deinit OK!\n");
}

void CModuleApp::AbandonSilentVersionCheck() {
  SilentVersionCheck* check = services_.silentVersionCheck;
  if (check == nullptr) return;
  check->Abandon();
  // A check still waiting keeps the module loaded: if the simulator unloads it now, the unload
  // (ExitInstance) happens later on the check's thread. What belongs to the main thread goes
  // now, on it: the hooks and the window (its window procedure is the module's code).
  if (check->StillHoldsModule()) {
    services_.hooks->Remove();
    services_.window->Destroy();
  }
}

int CModuleApp::ExitInstance() {
  if (services_.silentVersionCheck != nullptr) services_.silentVersionCheck->Abandon();
  services_.hooks->Remove();
  EndWorkersLeftRunning();
  deviceTable.DeleteAll();
  services_.window->Destroy();
  return 0;
}

void CModuleApp::EndWorkersLeftRunning() {
  // Without a module_deinit the workers still run at unload: pause them (waiting for a step in
  // progress) and end them before the devices they read are deleted.
  auto end = [](auto& worker) {
    if (!worker) return;
    try {
      worker->Pause();
    } catch (const CThreadException&) {
    }
    worker->Kill(0, /*noThrow=*/true);
    worker.reset();
  };
  end(sendKeysThread);
  end(inputThread);
  end(outputThread);
}

template <typename Worker>
void CModuleApp::StartWorker(std::unique_ptr<Worker>& worker, const char* startedLine) {
  worker = std::make_unique<Worker>(this, 0, context_);
  try {
    worker->Start();
    worker->Run();
  } catch (const CThreadException& exception) {
    if (!exception.GetErrorMessage().empty()) exception.ReportError(*services_.boxes);
  }
  services_.log->Append(startedLine);
}

template <typename Worker>
void CModuleApp::StopWorker(std::unique_ptr<Worker>& worker, const char* stoppedLine) {
  if (worker) {
    try {
      uint32_t exitCode = 0;
      worker->Stop(&exitCode, 10);
    } catch (const CThreadException& exception) {
      if (!exception.GetErrorMessage().empty()) exception.ReportError(*services_.boxes);
    }
    // Real time here, whatever clock the workers were given: this waits for a real thread. A
    // short sleep per check leaves the process lock to the ending thread.
    Clock& clock = SystemClock();
    const uint32_t start = clock.NowMs();
    while (worker->IsAlive()) {
      if (clock.NowMs() - start >= kStopGraceMs) {
        worker->Kill(0, /*noThrow=*/true);
        break;
      }
      clock.SleepMs(1);
    }
    worker.reset();
  }
  services_.log->Append(stoppedLine);
}

void CModuleApp::StartInputThread() { StartWorker(inputThread, "Input TRD started.\n"); }
void CModuleApp::StartOutputThread() { StartWorker(outputThread, "Output TRD started.\n"); }
void CModuleApp::StartSendKeysThread() { StartWorker(sendKeysThread, "SendKeys TRD started.\n"); }
void CModuleApp::StopInputThread() { StopWorker(inputThread, "Input TRD stopped.\n"); }
void CModuleApp::StopOutputThread() { StopWorker(outputThread, "Output TRD stopped.\n"); }
void CModuleApp::StopSendKeysThread() { StopWorker(sendKeysThread, "SendKeys TRD stopped.\n"); }

void CModuleApp::PauseWorkers() {
  auto pause = [this](auto& worker) {
    if (!worker) return;
    try {
      worker->Pause();
    } catch (const CThreadException& exception) {
      if (!exception.GetErrorMessage().empty()) exception.ReportError(*services_.boxes);
    }
  };
  pause(inputThread);
  pause(outputThread);
  pause(sendKeysThread);
}

void CModuleApp::RunWorkers() {
  auto run = [this](auto& worker) {
    if (!worker) return;
    try {
      worker->Run();
    } catch (const CThreadException& exception) {
      if (!exception.GetErrorMessage().empty()) exception.ReportError(*services_.boxes);
    }
  };
  run(inputThread);
  run(outputThread);
  run(sendKeysThread);
}

void CModuleApp::DetectAndMatch() {
  DetectionServices detection{deviceTable, driver(), *services_.log, *services_.settings, *services_.boxes, *this};
  pvex::DetectAndMatch(detection);
}

void CModuleApp::Refresh() {
  services_.window->BeforeDeviceRefresh();
  PauseWorkers();
  const std::optional<int> closed = driver().CloseDevices(deviceTable.detectedCount, deviceTable.detectedIdentities);
  if (closed.value_or(0) == 0) {
    services_.boxes->Show("An error occured while attempting to close device!", "Close Device Failed",
                          kBoxOk | kBoxIconExclamation);
  }
  deviceTable.detectedCount = 0;
  Clock& clock = services_.clock != nullptr ? *services_.clock : SystemClock();
  clock.SleepMs(500);
  DetectAndMatch();
  services_.window->AfterDeviceRefresh();
}

void CModuleApp::ShowConfigWindow() {
  if (services_.window->Exists()) services_.window->Show();
}

void CModuleApp::OnCommand(uintptr_t wParam) {
  if (IsConfigWindowCommand(wParam)) ShowConfigWindow();
}

}  // namespace pvex
