#pragma once

// The common file dialogs with the filters written as "Name (*.x)|*.x|...||". They never
// change the process's current folder (the simulator resolves its own files against it).

#include <windows.h>

#include <optional>
#include <string>

namespace pvex {

// A file-open dialog (read-only box hidden); the full path, or nullopt when cancelled.
std::optional<std::string> AskFileToOpen(HWND owner, const std::string& filter, const std::string& defaultExtension);
// A save dialog that asks before overwriting; the full path, or nullopt.
std::optional<std::string> AskFileToSave(HWND owner, const std::string& filter, const std::string& defaultExtension);

}  // namespace pvex
