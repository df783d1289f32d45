#include "platform/module_file.h"

namespace pvex {

std::string FolderOfPath(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) {
    // A drive without folder ("C:name") keeps its drive.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return std::string();
  }
  return path.substr(0, separator + 1);
}

}  // namespace pvex
