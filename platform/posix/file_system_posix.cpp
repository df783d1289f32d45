/*
 * Classifies a path by stat; anything existing but not a folder, such as a device, counts as a
 * file.
 */
#include <sys/stat.h>

#include "platform/file_system.h"

namespace pvex {

PathKind GetPathKind(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  return S_ISDIR(info.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

}  // namespace pvex
