/*
 * Answers version lookups from values compiled into the build, and only for the file that
 * OwnModulePath names. Every other path, and an empty one, gets kNoResource; of the string values
 * only FileVersion is known.
 */
#include "platform/module_file.h"
#include "platform/version_resource.h"
#include "pvex_version_values.h"

namespace pvex {
namespace {

// The build's values stand for the version resource that a Windows build links into its file.
class BuildVersionSource final : public VersionSource {
 public:
  VersionLookup ReadFixedVersion(const std::string& filePath, FixedFileVersion* version) override {
    if (!IsOwnFile(filePath)) return VersionLookup::kNoResource;
    version->mostSignificant = (uint32_t{PVEX_VERSION_MAJOR} << 16) | uint32_t{PVEX_VERSION_MINOR};
    version->leastSignificant = (uint32_t{PVEX_VERSION_BUILD} << 16) | uint32_t{PVEX_VERSION_REVISION};
    return VersionLookup::kFound;
  }

  VersionLookup ReadStringValue(const std::string& filePath, const std::string& key, std::string* value) override {
    if (!IsOwnFile(filePath)) return VersionLookup::kNoResource;
    if (key != "FileVersion") return VersionLookup::kNoEntry;
    *value = PVEX_FILE_VERSION_TEXT;
    return VersionLookup::kFound;
  }

 private:
  static bool IsOwnFile(const std::string& filePath) { return !filePath.empty() && filePath == OwnModulePath(); }
};

}  // namespace

VersionSource& PlatformVersionSource() {
  static BuildVersionSource source;
  return source;
}

}  // namespace pvex
