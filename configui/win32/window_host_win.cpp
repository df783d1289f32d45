/*
 * Connects the configuration window to the module's application object: the table, workers and
 * settings come straight from it, and the file, clock and version check services are looked up in
 * its service set on each call. Message boxes are owned by the window set through SetOwner while
 * that window still exists. The silent version check posts a registered message to the same
 * window, which then calls DeliverSilentVersionCheck.
 */
#include "configui/win32/window_host_win.h"

#include "module/module_app.h"
#include "module/silent_version_check.h"
#include "module/version_check.h"
#include "platform/clock.h"
#include "platform/shell.h"

namespace pvex {

int OwnedMessageBoxes::Show(const std::string& text, const std::string& caption, uint32_t style) {
  // A handle that no longer names a window gives an unowned box instead.
  return MessageBoxA(owner_ != nullptr && IsWindow(owner_) ? owner_ : nullptr, text.c_str(), caption.c_str(), style);
}

DeviceTable& ModuleWindowHost::table() { return app_.deviceTable; }
WorkerControl& ModuleWindowHost::workers() { return app_; }
WorkerRequests& ModuleWindowHost::workerRequests() { return app_.workerRequests; }
SettingsStore& ModuleWindowHost::settings() { return *app_.services().settings; }

Clock& ModuleWindowHost::clock() {
  Clock* clock = app_.services().clock;
  // Without a clock service the system clock is used.
  return clock != nullptr ? *clock : SystemClock();
}

void ModuleWindowHost::RefreshDevices() { app_.Refresh(); }

bool ModuleWindowHost::LoadConfiguration(const std::string& path) {
  ConfigurationFiles* files = app_.services().files;
  // False when there is no files service, the same as a failed load.
  return files != nullptr && files->Load(path);
}

bool ModuleWindowHost::SaveConfiguration(const std::string& path) {
  ConfigurationFiles* files = app_.services().files;
  return files != nullptr && files->Save(path);
}

void ModuleWindowHost::CheckForUpdates() { RunOnDemandVersionCheck(); }

void ModuleWindowHost::OpenHelpFile() {
  // A missing help file or a failing shell is not reported.
  (void)PlatformShell().Open("pvex.hlp", app_.moduleFolder + "qxmodules", kShowDefault);
}

void ModuleWindowHost::StartSilentVersionCheck() {
  SilentVersionCheck* check = app_.services().silentVersionCheck;
  // Without a check service or an owner window nothing starts, so no answer can be posted.
  if (check == nullptr || owner_ == nullptr) return;
  // Runs on the check's thread: it only posts. A window gone meanwhile takes the message with
  // it.
  const HWND window = owner_;
  const UINT message = SilentVersionCheckMessage();
  (void)check->Start([window, message] { PostMessageA(window, message, 0, 0); });
}

void ModuleWindowHost::DeliverSilentVersionCheck() {
  if (SilentVersionCheck* check = app_.services().silentVersionCheck) check->Deliver();
}

void ModuleWindowHost::OpenWebPage(const std::string& address) {
  if (const std::optional<std::string> page = OpenableUpdatePage(address)) {
    VersionCheck(PlatformVersionCheckPorts()).OpenPage(*page, kShowNormal);
  }
}

const std::string& ModuleWindowHost::versionString() const { return app_.versionString; }

UINT SilentVersionCheckMessage() {
  // Registered once, on the first call; the same text gives the same number in every process of
  // the session.
  static const UINT message = RegisterWindowMessageA("pvex silent version check answer");
  return message;
}

}  // namespace pvex
