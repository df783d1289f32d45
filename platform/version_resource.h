#pragma once

#include <cstdint>
#include <string>

namespace pvex {

// The fixed part of a version resource: mostSignificant holds major (high 16 bits) and minor,
// leastSignificant holds build (high 16 bits) and revision. 2.1.0.0 is {0x00020001, 0x00000000}.
struct FixedFileVersion {
  uint32_t mostSignificant = 0;
  uint32_t leastSignificant = 0;
};

enum class VersionLookup {
  kFound,
  kNoResource,  // the file has no version resource (or cannot be read)
  kNoEntry,     // it has one, but not the part asked for: no fixed part; for a string, no
                // translation entry or no value of that key under the first one
};

// Reads the version resources of module files. Windows: the file's version information block.
// POSIX: shared objects and programs carry no such block; the files of this build (the one
// OwnModulePath names) answer with the build's own values, every other file has none.
class VersionSource {
 public:
  virtual ~VersionSource() = default;
  virtual VersionLookup ReadFixedVersion(const std::string& filePath, FixedFileVersion* version) = 0;
  // The value of a string (such as "FileVersion") under the block's first translation entry
  // (language and code page from "\VarFileInfo\Translation").
  virtual VersionLookup ReadStringValue(const std::string& filePath, const std::string& key, std::string* value) = 0;
};

VersionSource& PlatformVersionSource();

}  // namespace pvex
