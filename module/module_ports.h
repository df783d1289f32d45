#pragma once

// The ports of the application object beyond the platform's own: the configuration files, the
// configuration window and the message hooks. Production implementations are wired in
// module/dll/production_module.cpp; tests use fakes.

#include <string>

namespace pvex {

class ConfigurationFiles {
 public:
  virtual ~ConfigurationFiles() = default;
  // The default-file load at start: pauses the workers and replaces the device table with the
  // file's devices (the workers stay paused until detection resumes them). True on success.
  virtual bool LoadDefault(const std::string& path) = 0;
  // The window's file commands: Load leaves the workers paused (the refresh that follows
  // resumes them); Save pauses and resumes them itself. True on success.
  virtual bool Load(const std::string& /*path*/) { return false; }
  virtual bool Save(const std::string& /*path*/) { return false; }
};

class ConfigWindow {
 public:
  virtual ~ConfigWindow() = default;
  // Creates the window hidden (module_init); false with the platform's error text on failure.
  virtual bool Create(std::string* errorText) = 0;
  virtual bool Exists() = 0;
  // Shows the window (restored if minimised) and brings it to the top.
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  // The module stops (module_deinit): momentary states end, key recording's keyboard hook
  // first, so that nothing of the window goes on acting on the user's keyboard.
  virtual void OnModuleStop() {}
  // Around a refresh of the device list: before it the selection is cleared, the application
  // settings page shown and the refresh timer stopped; after it the tree is built again.
  virtual void BeforeDeviceRefresh() {}
  virtual void AfterDeviceRefresh() {}
  // Loading a configuration file stops the window's refresh timer before it replaces the
  // devices; the refresh that follows a load starts it again.
  virtual void StopRefreshTimer() {}
  // The first pane of the status bar ("Interface file : %s" after a save).
  virtual void SetStatusText(const std::string& /*text*/) {}
  // A keyboard message on its way from the simulator's message loop: true when the window
  // handled it as dialog navigation (Tab, arrows, Enter, Esc), so that the loop must drop it.
  // The simulator's loop knows nothing of the window, so the message hook asks here.
  virtual bool PreTranslateMessage(void* /*message*/) { return false; }
};

// The menu hook and the command hook on the simulator's main thread.
class MessageHooks {
 public:
  virtual ~MessageHooks() = default;
  virtual void Install() = 0;  // the menu hook, then the command hook
  virtual void Remove() = 0;   // in the same order
};

}  // namespace pvex
