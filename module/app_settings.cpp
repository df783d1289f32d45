/*
 * Reads integer settings from section "Settings" with the default that kSettingDefaults gives for
 * the name and reader pair, so an absent "AutoMatch" reads 1 for the page but 0 for detection;
 * every write goes straight to the store.
 */
#include "module/app_settings.h"

#include <cassert>
#include <cstring>

#include "platform/settings_store.h"

namespace pvex {

uint32_t ReadSetting(SettingsStore& store, const char* name, SettingsReader reader) {
  for (const SettingDefault& entry : kSettingDefaults) {
    if (entry.reader == reader && std::strcmp(entry.name, name) == 0) {
      return store.ReadInt(kSettingsSection, name, entry.defaultValue);
    }
  }
  // An unlisted name and reader pair stops debug builds here; other builds read the value with a
  // default of 0.
  assert(false && "a setting read by a reader that has no default for it");
  return store.ReadInt(kSettingsSection, name, 0);
}

void WriteSetting(SettingsStore& store, const char* name, uint32_t value) {
  store.WriteInt(kSettingsSection, name, value);
}

std::string ReadDefaultFile(SettingsStore& store) { return store.ReadText(kSettingsSection, "DefaultFile", ""); }

void WriteDefaultFile(SettingsStore& store, const std::string& path) {
  store.WriteText(kSettingsSection, "DefaultFile", path);
}

uint32_t ToggleHideOption(SettingsStore& store, const char* name, uint32_t current) {
  // Any nonzero value counts as set, so 5 becomes 0 and 0 becomes 1.
  const uint32_t toggled = current != 0 ? 0 : 1;
  WriteSetting(store, name, toggled);
  return toggled;
}

}  // namespace pvex
