#pragma once

// The application's settings, section "Settings" of the user's profile, with the default of
// each reader. One value can have different defaults for different readers: "LoadDefault" reads
// 3 (never stored) at start but 0 on the Application Settings page, "AutoMatch" reads 1 on the
// page but 0 in detection, so that an absent value shows ticked while detection does not use it.
// Every write happens at once. Main thread only.

#include <cstdint>
#include <string>

namespace pvex {

class SettingsStore;

constexpr const char* kSettingsSection = "Settings";

// Which part of the module reads a value.
enum class SettingsReader { kStart, kSettingsPage, kDetection, kDeviceTree };

struct SettingDefault {
  const char* name;
  SettingsReader reader;
  uint32_t defaultValue;  // for the integer values
};

// Every integer value with the default of each of its readers.
inline constexpr SettingDefault kSettingDefaults[] = {
    {"LoadDefault", SettingsReader::kStart, 3},        {"LoadDefault", SettingsReader::kSettingsPage, 0},
    {"AutoCheck", SettingsReader::kSettingsPage, 1},    {"AutoMatch", SettingsReader::kSettingsPage, 1},
    {"AutoMatch", SettingsReader::kDetection, 0},      {"HideItems", SettingsReader::kDeviceTree, 0},
    {"HidePorts", SettingsReader::kDeviceTree, 0},     {"HideModes", SettingsReader::kDeviceTree, 0},
    {"NotFound", SettingsReader::kDetection, 0},
};

// The value as the reader sees it: stored, or that reader's default.
uint32_t ReadSetting(SettingsStore& store, const char* name, SettingsReader reader);
void WriteSetting(SettingsStore& store, const char* name, uint32_t value);

// "DefaultFile", empty when absent.
std::string ReadDefaultFile(SettingsStore& store);
void WriteDefaultFile(SettingsStore& store, const std::string& path);

// Flips a hide option of the device tree ("HideItems", "HidePorts", "HideModes"), stores it and
// returns the new value.
uint32_t ToggleHideOption(SettingsStore& store, const char* name, uint32_t current);

}  // namespace pvex
