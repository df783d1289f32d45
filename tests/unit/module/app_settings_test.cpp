/*
 * Checks how settings are read, written and toggled through an in-memory store. An absent value
 * reads as a default that depends on which reader asks, and a stored value overrides every
 * reader's default. Only writes and toggles put anything into the store.
 */
#include "module/app_settings.h"

#include <gtest/gtest.h>

#include "tests/support/memory_settings.h"

namespace pvex {
namespace {

// One name can have different defaults: LoadDefault reads 3 at start but 0 on the settings page,
// and AutoMatch reads 1 on the settings page but 0 in detection. An unknown name reads 0.
TEST(AppSettingsTest, AbsentValuesReadAsEachReadersDefault) {
  struct Case {
    const char* name;
    SettingsReader reader;
    uint32_t expected;
  } const cases[] = {
      {"LoadDefault", SettingsReader::kStart, 3},   {"LoadDefault", SettingsReader::kSettingsPage, 0},
      {"AutoCheck", SettingsReader::kSettingsPage, 1}, {"AutoMatch", SettingsReader::kSettingsPage, 1},
      {"AutoMatch", SettingsReader::kDetection, 0}, {"HideItems", SettingsReader::kDeviceTree, 0},
      {"NotFound", SettingsReader::kDetection, 0},
  };
  testing::MemorySettings store;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ReadSetting(store, test.name, test.reader), test.expected);
  }
  // An absent default file reads as an empty text.
  EXPECT_EQ(ReadDefaultFile(store), "");
  EXPECT_TRUE(store.writes.empty()) << "reading stores nothing";
}

TEST(AppSettingsTest, AStoredValueIsWhatEveryReaderSees) {
  testing::MemorySettings store;
  WriteSetting(store, "AutoMatch", 0);
  EXPECT_EQ(ReadSetting(store, "AutoMatch", SettingsReader::kSettingsPage), 0u);
  EXPECT_EQ(ReadSetting(store, "AutoMatch", SettingsReader::kDetection), 0u);
}

// ToggleHideOption both returns the new value and stores it, so after two toggles the store holds
// the last value returned, 0.
TEST(AppSettingsTest, TogglingAHideOptionTwiceLeavesItAtZero) {
  testing::MemorySettings store;
  uint32_t hideItems = ReadSetting(store, "HideItems", SettingsReader::kDeviceTree);
  hideItems = ToggleHideOption(store, "HideItems", hideItems);
  EXPECT_EQ(hideItems, 1u);
  hideItems = ToggleHideOption(store, "HideItems", hideItems);
  EXPECT_EQ(hideItems, 0u);
  EXPECT_EQ(std::get<uint32_t>(store.Get("HideItems")), 0u);
}

}  // namespace
}  // namespace pvex
