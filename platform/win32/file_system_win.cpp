/*
 * Classifies a path by its attributes: missing when empty or unreadable, folder when the directory
 * bit is set, otherwise file.
 */
#include <windows.h>

#include "platform/file_system.h"

namespace pvex {

PathKind GetPathKind(const std::string& path) {
  if (path.empty()) return PathKind::kMissing;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
}

}  // namespace pvex
