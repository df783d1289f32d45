#pragma once

// The configuration files of the module: FscFiles (devices/fsc_files.h) on the application
// object's device table, workers, log, boxes, clock, key-name gauge and configuration window.
// Main thread only.

#include <string>

#include "module/module_ports.h"

namespace pvex {

class CModuleApp;
class ConfigurationFileSystem;

class FscConfigurationFiles final : public ConfigurationFiles {
 public:
  // app: finds the application object at every call (the object is made after this one, and
  // exists only while the library is loaded). files: null for the platform's files.
  explicit FscConfigurationFiles(CModuleApp* (*app)(), ConfigurationFileSystem* files = nullptr)
      : app_(app), files_(files) {}

  // The default-file load at start: Load.
  bool LoadDefault(const std::string& path) override { return Load(path); }
  // The file commands and "Save && Exit". False when there is no application object.
  bool Load(const std::string& path) override;
  bool Save(const std::string& path) override;

 private:
  CModuleApp* (*app_)();
  ConfigurationFileSystem* files_;
};

}  // namespace pvex
