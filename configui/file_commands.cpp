/*
 * Runs the File commands through the host. Load and SaveAs ask the frame for a path and record it
 * in the device table first; Save reuses the recorded path unless it is "NONE"; each failed save
 * shows the error box.
 */
#include "configui/file_commands.h"

#include "devices/device_table.h"
#include "platform/message_boxes.h"

namespace pvex {

void FileCommands::TakePath(const std::string& path) {
  DeviceTable& table = host_.table();
  const size_t slash = path.find_last_of("\\/");
  // The name after the last slash or backslash, or the whole path when it has neither.
  table.configFileName = slash == std::string::npos ? path : path.substr(slash + 1);
  table.configPath = path;
}

bool FileCommands::Load() {
  const std::optional<std::string> path = frame_.AskOpenPath();
  if (!path) return false;
  TakePath(*path);
  return host_.LoadConfiguration(*path);
}

bool FileCommands::Save() {
  if (host_.table().configPath == "NONE") return SaveAs();
  return SaveTo(host_.table().configPath);
}

bool FileCommands::SaveAs() {
  const std::optional<std::string> path = frame_.AskSavePath();
  if (!path) return false;
  TakePath(*path);
  return SaveTo(*path);
}

bool FileCommands::SaveTo(const std::string& path) {
  if (host_.SaveConfiguration(path)) return true;
  host_.boxes().Show(kSaveErrorText, kSaveErrorCaption, kBoxOk | kBoxIconExclamation);
  return false;
}

}  // namespace pvex
