#pragma once

// The File menu's commands and the save of "Save && Exit": file dialogs, the configuration's
// name and path, load and save. A save that fails is reported in a message box (the log says
// why), so that the user knows the file on the disk is not what the window shows. Main thread.

#include "configui/config_window_host.h"
#include "configui/ui_ports.h"

namespace pvex {

constexpr const char* kSaveErrorText =
    "The configuration file could not be saved.\nThe reason is written in pvex.log.";
constexpr const char* kSaveErrorCaption = "PVEX - File Save Error";

class FileCommands {
 public:
  FileCommands(ConfigWindowHost& host, WindowFrame& frame) : host_(host), frame_(frame) {}

  // "&Load...": asks for a file and loads it. True when it was loaded (the caller then
  // refreshes the devices and builds the tree).
  bool Load();
  // "&Save": asks for a file name first when the configuration has none. False when the
  // dialog was cancelled or the save failed.
  bool Save();
  // "S&ave as...".
  bool SaveAs();

 private:
  void TakePath(const std::string& path);
  bool SaveTo(const std::string& path);

  ConfigWindowHost& host_;
  WindowFrame& frame_;
};

}  // namespace pvex
