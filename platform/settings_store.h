#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pvex {

// The user's application settings: integers and texts by section and value name. Every reader
// gives its own default (one value may have different defaults for different readers); writes
// happen at once and a failed write is not reported. Main thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual uint32_t ReadInt(const std::string& section, const std::string& name, uint32_t defaultValue) = 0;
  virtual std::string ReadText(const std::string& section, const std::string& name,
                               const std::string& defaultValue) = 0;
  virtual void WriteInt(const std::string& section, const std::string& name, uint32_t value) = 0;
  virtual void WriteText(const std::string& section, const std::string& name, const std::string& value) = 0;
};

// The settings of an application of a maker: on Windows the registry key
// HKEY_CURRENT_USER\Software\<maker>\<application>\<section> (integers as REG_DWORD, texts as
// REG_SZ); on POSIX an INI file, $PVEX_SETTINGS_FILE or else
// $XDG_CONFIG_HOME (or ~/.config)/<maker>/<application>.ini.
std::unique_ptr<SettingsStore> CreatePlatformSettingsStore(const std::string& maker, const std::string& application);

}  // namespace pvex
