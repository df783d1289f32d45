#pragma once

// The configuration window's host in the module: the application object's device table,
// workers, settings and operations, and message boxes owned by the window. Main thread only.

#include <windows.h>

#include "configui/config_window_host.h"
#include "platform/message_boxes.h"

namespace pvex {

class CModuleApp;

// Message boxes owned by a window, so that they stay in front of it and keep it modal.
class OwnedMessageBoxes final : public MessageBoxes {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  int Show(const std::string& text, const std::string& caption, uint32_t style) override;

 private:
  HWND owner_ = nullptr;
};

// The message that brings the silent version check's answer to the window. Registered, so
// that no other window mistakes it should it ever reach one.
UINT SilentVersionCheckMessage();

class ModuleWindowHost final : public ConfigWindowHost {
 public:
  explicit ModuleWindowHost(CModuleApp& app) : app_(app) {}
  // The window: it owns the boxes and receives the silent version check's answer.
  void SetOwner(HWND owner) {
    owner_ = owner;
    boxes_.SetOwner(owner);
  }
  // The silent version check's answer arrived (SilentVersionCheckMessage).
  void DeliverSilentVersionCheck();
  // The module's version text, for the About box.
  const std::string& versionString() const;

  DeviceTable& table() override;
  WorkerControl& workers() override;
  WorkerRequests& workerRequests() override;
  SettingsStore& settings() override;
  MessageBoxes& boxes() override { return boxes_; }
  Clock& clock() override;
  void RefreshDevices() override;
  bool LoadConfiguration(const std::string& path) override;
  bool SaveConfiguration(const std::string& path) override;
  void CheckForUpdates() override;
  void OpenHelpFile() override;
  void StartSilentVersionCheck() override;
  void OpenWebPage(const std::string& address) override;

 private:
  CModuleApp& app_;
  HWND owner_ = nullptr;
  OwnedMessageBoxes boxes_;
};

}  // namespace pvex
