/*
 * Reads a file's version resource: either the fixed binary file version, or one string value from
 * the string table of the first listed language and code page. Each lookup loads the whole block
 * afresh. It returns kNoResource when the file has no block and kNoEntry when the block lacks the
 * item.
 */
#include <windows.h>

#include <vector>

#include "platform/string_format.h"
#include "platform/version_resource.h"

namespace pvex {
namespace {

// The file's whole version information block; empty when it has none.
std::vector<char> ReadBlock(const std::string& filePath) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(filePath.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(filePath.c_str(), 0, size, block.data())) return {};
  return block;
}

class WindowsVersionSource final : public VersionSource {
 public:
  VersionLookup ReadFixedVersion(const std::string& filePath, FixedFileVersion* version) override {
    std::vector<char> block = ReadBlock(filePath);
    if (block.empty()) return VersionLookup::kNoResource;
    void* data = nullptr;
    UINT size = 0;
    // The root path gives the VS_FIXEDFILEINFO record; a short one counts as missing.
    if (!VerQueryValueA(block.data(), "\\", &data, &size) || size < sizeof(VS_FIXEDFILEINFO)) {
      return VersionLookup::kNoEntry;
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
    // MS holds major and minor, LS build and revision, 16 bits each.
    version->mostSignificant = fixed->dwFileVersionMS;
    version->leastSignificant = fixed->dwFileVersionLS;
    return VersionLookup::kFound;
  }

  VersionLookup ReadStringValue(const std::string& filePath, const std::string& key, std::string* value) override {
    std::vector<char> block = ReadBlock(filePath);
    if (block.empty()) return VersionLookup::kNoResource;
    void* data = nullptr;
    UINT size = 0;
    // The translation table holds pairs of 16-bit language and code page; only the first pair is
    // used, so at least 4 bytes are needed.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &size) || size < 4) {
      return VersionLookup::kNoEntry;
    }
    const auto* translation = static_cast<const WORD*>(data);
    // For example, language 0x0409, code page 0x04B0 and key ProductName give
    // \StringFileInfo\040904B0\ProductName.
    const std::string path =
        StringPrintf("\\StringFileInfo\\%04hX%04hX\\%s", translation[0], translation[1], key.c_str());
    if (!VerQueryValueA(block.data(), path.c_str(), &data, &size) || data == nullptr) return VersionLookup::kNoEntry;
    // The size counts characters and may include the terminating zero.
    const char* text = static_cast<const char*>(data);
    // Scanning stops at the first zero or at size, so a count with or without the terminator gives
    // the same text.
    size_t length = 0;
    while (length < size && text[length] != '\0') ++length;
    value->assign(text, length);
    return VersionLookup::kFound;
  }
};

}  // namespace

VersionSource& PlatformVersionSource() {
  static WindowsVersionSource source;
  return source;
}

}  // namespace pvex
