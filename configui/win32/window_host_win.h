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

class ModuleWindowHost final : public ConfigWindowHost {
 public:
  explicit ModuleWindowHost(CModuleApp& app) : app_(app) {}
  void SetOwner(HWND owner) { boxes_.SetOwner(owner); }

  DeviceTable& table() override;
  WorkerControl& workers() override;
  SettingsStore& settings() override;
  MessageBoxes& boxes() override { return boxes_; }
  Clock& clock() override;
  void RefreshDevices() override;
  bool LoadConfiguration(const std::string& path) override;
  bool SaveConfiguration(const std::string& path) override;
  void CheckForUpdates() override;
  void OpenHelpFile() override;

 private:
  CModuleApp& app_;
  OwnedMessageBoxes boxes_;
};

}  // namespace pvex
