#pragma once

#include <string>

namespace pvex {

enum class PathKind { kMissing, kFile, kFolder };

// What a path names (GetFileAttributes on Windows, stat on POSIX); kMissing also when it
// cannot be looked at.
PathKind GetPathKind(const std::string& path);

}  // namespace pvex
