/*
 * Builds a fresh FscFiles for each Load or Save from the application object found at that call,
 * wires in its device table, log, boxes, clock, key-name library and window, and runs the one
 * operation. Without an application object nothing is built and the call returns false.
 */
#include "module/configuration_files_fsc.h"

#include "devices/fsc_files.h"
#include "module/module_app.h"

namespace pvex {
namespace {

// The configuration window as the file operations see it; a window that was never made does
// not exist.
class WindowView final : public ConfigurationView {
 public:
  explicit WindowView(ConfigWindow* window) : window_(window) {}
  // A null window, one never made, reports that no window exists instead of being dereferenced.
  bool Exists() override { return window_ != nullptr && window_->Exists(); }
  void StopRefreshTimer() override {
    if (window_ != nullptr) window_->StopRefreshTimer();
  }
  void SetStatusText(const std::string& text) override {
    if (window_ != nullptr) window_->SetStatusText(text);
  }

 private:
  ConfigWindow* window_;
};

template <class Operation>
bool WithFiles(CModuleApp* app, ConfigurationFileSystem* files, Operation operation) {
  if (app == nullptr) return false;
  const ModuleServices& services = app->services();
  WindowView view(services.window);
  FscFileServices fsc;
  fsc.table = &app->deviceTable;
  fsc.workers = app;
  fsc.log = services.log;
  fsc.boxes = services.boxes;
  fsc.clock = services.clock;
  fsc.keyNames = &app->keyNameLibrary;
  // The view lives in this stack frame, so fscFiles must not outlast the operation that uses it.
  fsc.view = &view;
  fsc.files = files;
  FscFiles fscFiles(std::move(fsc));
  return operation(fscFiles);
}

}  // namespace

bool FscConfigurationFiles::Load(const std::string& path) {
  return WithFiles(app_(), files_, [&](FscFiles& files) { return files.Load(path); });
}

bool FscConfigurationFiles::Save(const std::string& path) {
  return WithFiles(app_(), files_, [&](FscFiles& files) { return files.Save(path); });
}

}  // namespace pvex
