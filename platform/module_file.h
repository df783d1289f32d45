#pragma once

#include <string>

namespace pvex {

// The full path of the library (or program) that contains this code.
std::string OwnModulePath();

// The drive and folder of a path, ending with its separator ("C:\\FS\\Modules\\"); empty if the
// path has no folder.
std::string FolderOfPath(const std::string& path);

}  // namespace pvex
