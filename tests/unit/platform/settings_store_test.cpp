/*
 * Checks that the platform settings store keeps integers and texts in a form a new store instance
 * reads back with the same kind. It also checks how IniText finds values by section and name and
 * rewrites them in place, and how FileLog behaves when its file cannot be written and when Start
 * and Append are mixed.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini_file.h"
#include "platform/log_file.h"

namespace pvex {
namespace {

// The platform's own store: the registry under Wine, an INI file natively (in a file of the test).
TEST(SettingsStoreTest, ValuesSurviveAStoreAndKeepTheirKind) {
#if !defined(_WIN32)
  const std::string file = ::testing::TempDir() + "pvex_settings_test.ini";
  std::remove(file.c_str());
  // On POSIX the store's file is taken from PVEX_SETTINGS_FILE; deleting it first makes the first
  // reads below return their defaults.
  setenv("PVEX_SETTINGS_FILE", file.c_str(), 1);
#endif
  const std::string application = "pvex-settings-test";
  {
    // The first store lives only within this block, so the second store reads what the first one
    // left behind.
    auto store = CreatePlatformSettingsStore("Tarvo", application);
    EXPECT_EQ(store->ReadInt("Settings", "LoadDefault", 3), 3u);
    EXPECT_EQ(store->ReadText("Settings", "DefaultFile", "none"), "none");
    store->WriteInt("Settings", "LoadDefault", 1);
    store->WriteText("Settings", "DefaultFile", "C:\\FS\\Modules\\orla.fsc");
    // The largest 32-bit value must come back unchanged, with no loss of sign.
    store->WriteInt("Settings", "HideItems", 0xFFFFFFFF);
  }
  auto store = CreatePlatformSettingsStore("Tarvo", application);
  EXPECT_EQ(store->ReadInt("Settings", "LoadDefault", 3), 1u);
  EXPECT_EQ(store->ReadText("Settings", "DefaultFile", ""), "C:\\FS\\Modules\\orla.fsc");
  EXPECT_EQ(store->ReadInt("Settings", "HideItems", 0), 0xFFFFFFFFu);
  // A text is not an integer and an integer is not a text: each reads as its default.
  EXPECT_EQ(store->ReadInt("Settings", "DefaultFile", 7), 7u);
#if defined(_WIN32)
  // Only on Windows is an integer read as text expected to give the default.
  EXPECT_EQ(store->ReadText("Settings", "LoadDefault", "x"), "x");
#endif
}

TEST(IniTextTest, ValuesAreFoundBySectionAndNameAndReplacedInPlace) {
  // Section and name are matched regardless of case and of the spaces around the name, yet the
  // value keeps its leading space; a line with no '=' is kept as it stands.
  IniText ini("; comment\n[Other]\nLoadDefault=9\n[settings]\n loaddefault = 1\nbroken line\n");
  EXPECT_EQ(ini.Get("Settings", "LoadDefault"), " 1");
  EXPECT_EQ(ini.Get("Other", "LoadDefault"), "9");
  EXPECT_FALSE(ini.Get("Settings", "Missing").has_value());
  ini.Set("Settings", "LoadDefault", "0");
  ini.Set("Settings", "AutoMatch", "1");
  ini.Set("New", "X", "y");
  // A replaced line keeps the file's spelling of the name, a new name goes at the end of its
  // section after any other lines, and a new section goes at the end of the text.
  EXPECT_EQ(ini.ToText(),
            "; comment\n[Other]\nLoadDefault=9\n[settings]\nloaddefault=0\nbroken line\nAutoMatch=1\n[New]\nX=y\n");
}

TEST(FileLogTest, ALogThatCannotBeWrittenIsSkippedQuietly) {
  // The folder does not exist: every call below, and Append on a log with no name, must return
  // without failing the test.
  FileLog log("/this/folder/does/not/exist/pvex.log");
  log.Start("\nQX PVEX application construction OK!\n");
  log.Append("entry\n");
  log.AppendBatch({"a\n", "b\n"});
  FileLog unnamed;
  unnamed.Append("entry\n");
  SUCCEED();
}

TEST(FileLogTest, StartEmptiesTheFileAndAppendsAddToIt) {
  const std::string path = ::testing::TempDir() + "pvex_log_test.log";
  FileLog log(path);
  // Start empties the file, so this line written before it does not appear in the text read back.
  log.Append("old run\n");
  log.Start("first\n");
  log.Append("second\n");
  log.AppendBatch({"third\n", "fourth\n"});
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[256] = {};
  const size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  std::string text(buffer, length);
#if defined(_WIN32)
  // On Windows each newline is written to the file as CR LF.
  EXPECT_EQ(text, "first\r\nsecond\r\nthird\r\nfourth\r\n");
#else
  EXPECT_EQ(text, "first\nsecond\nthird\nfourth\n");
#endif
}

}  // namespace
}  // namespace pvex
