/*
 * Reads one string value from a file's version resource, using the first language and code page in
 * its translation table.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "module/platform_module_ports.h"

namespace pvex {

bool ReadFileVersionValue(const std::string& file, const std::string& key, std::string* value) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data())) return false;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      translation == nullptr || length < sizeof(Translation)) {
    return false;
  }
  char query[256];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04hX%04hX\\%s", translation->language,
                translation->codePage, key.c_str());
  char* text = nullptr;
  // A key the table lacks still returns true with an empty value; only a file without version
  // information or without a translation entry gives false.
  value->clear();
  if (VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&text), &length) && text != nullptr) {
    *value = std::string(text, strnlen(text, length));
  }
  return true;
}

}  // namespace pvex
