/*
 * Keeps integer and text settings as registry values under HKEY_CURRENT_USER, in Software, maker,
 * application and then section. Each read opens the section key, queries one value and closes it,
 * and returns the caller's default when the key, the value or its type is missing or wrong. Writes
 * create the section key on demand and ignore every failure.
 */
#include <windows.h>

#include "platform/settings_store.h"

namespace pvex {
namespace {

class RegistrySettingsStore final : public SettingsStore {
 public:
  explicit RegistrySettingsStore(std::string root) : root_(std::move(root)) {}

  uint32_t ReadInt(const std::string& section, const std::string& name, uint32_t defaultValue) override {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // A value of another type or width yields the default.
    if (!Query(section, name, &type, reinterpret_cast<BYTE*>(&value), &size) || type != REG_DWORD ||
        size != sizeof value) {
      return defaultValue;
    }
    return value;
  }

  std::string ReadText(const std::string& section, const std::string& name, const std::string& defaultValue) override {
    DWORD type = 0;
    DWORD size = 0;
    // This first query, with no buffer, only learns the type and byte size.
    if (!Query(section, name, &type, nullptr, &size) || (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return defaultValue;
    }
    std::string text(size + 1, '\0');
    // If the value grew between the two queries, this read fails and the default is returned.
    if (!Query(section, name, &type, reinterpret_cast<BYTE*>(text.data()), &size)) return defaultValue;
    text.resize(size);
    // The stored size counts the terminating zero when there is one.
    const size_t zero = text.find('\0');
    // Cutting at the first zero also drops anything after an embedded zero: stored "ab\0" of size
    // 3 reads "ab".
    if (zero != std::string::npos) text.resize(zero);
    return text;
  }

  void WriteInt(const std::string& section, const std::string& name, uint32_t value) override {
    const DWORD word = value;
    Set(section, name, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
  }

  void WriteText(const std::string& section, const std::string& name, const std::string& value) override {
    // The size counts the terminating zero: "abc" is stored as 4 bytes.
    Set(section, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  }

 private:
  bool Query(const std::string& section, const std::string& name, DWORD* type, BYTE* data, DWORD* size) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (root_ + "\\" + section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, type, data, size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  }

  void Set(const std::string& section, const std::string& name, DWORD type, const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (root_ + "\\" + section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return;
    }
    RegSetValueExA(key, name.c_str(), 0, type, data, size);
    RegCloseKey(key);
  }

  std::string root_;
};

}  // namespace

std::unique_ptr<SettingsStore> CreatePlatformSettingsStore(const std::string& maker, const std::string& application) {
  // For example, maker "Maker" and application "App" give the root Software\Maker\App.
  return std::make_unique<RegistrySettingsStore>("Software\\" + maker + "\\" + application);
}

}  // namespace pvex
