/*
 * Reads the unnamed default value of a key under HKEY_CLASSES_ROOT as text, through the single
 * static instance returned by PlatformClassesRoot.
 */
#include <windows.h>

#include "platform/classes_root.h"

namespace pvex {
namespace {

class RegistryClassesRoot final : public ClassesRoot {
 public:
  bool ReadDefaultValue(const std::string& key, std::string* value) override {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only learns the type and byte size; values that are not strings are refused.
    bool read = RegQueryValueExA(opened, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ);
    std::string text(size, '\0');
    // An empty value skips the second read and comes back as an empty string with success.
    if (read && size > 0) {
      read = RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
             ERROR_SUCCESS;
    }
    // The key is closed before either outcome is reported.
    RegCloseKey(opened);
    if (!read) return false;
    // The stored size may or may not count a terminating zero.
    text.resize(size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    *value = std::move(text);
    return true;
  }
};

}  // namespace

ClassesRoot& PlatformClassesRoot() {
  static RegistryClassesRoot root;
  return root;
}

}  // namespace pvex
