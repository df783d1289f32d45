/*
 * Checks that the platform version source reads the fixed version and named string values from the
 * module's own file, and reports kNoResource for a plain file or a missing path while leaving the
 * outputs untouched. Resource strings are then loaded by number, both through LoadResourceString
 * and through ModuleStringResources, and must agree. Under Windows, every entry of the compiled
 * string table is also compared with the string that LoadStringA reads from the linked resource
 * script.
 */
#include "platform/version_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "module/resource_strings.h"
#include "module/version_check.h"
#include "platform/module_file.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace pvex {
namespace {

// The module's own file carries version 2.1.0.0 (the Windows tests link the module's resource
// script into their own file; POSIX answers with the build's values).
TEST(VersionResourceTest, OwnFileIs210) {
  VersionSource& source = PlatformVersionSource();
  const std::string own = OwnModulePath();
  FixedFileVersion fixed;
  ASSERT_EQ(source.ReadFixedVersion(own, &fixed), VersionLookup::kFound);
  // The major number sits in the high 16 bits and the minor in the low 16, so 2.1 reads as
  // 0x00020001; the zero least significant word gives the trailing .0.0.
  EXPECT_EQ(fixed.mostSignificant, 0x00020001u);
  EXPECT_EQ(fixed.leastSignificant, 0x00000000u);

  // Preset so that a found value must visibly overwrite it; the unknown name that follows reports
  // kNoEntry rather than kNoResource.
  std::string text = "unchanged";
  ASSERT_EQ(source.ReadStringValue(own, "FileVersion", &text), VersionLookup::kFound);
  EXPECT_EQ(text, "2, 1, 0, 0");
  EXPECT_EQ(source.ReadStringValue(own, "NoSuchValue", &text), VersionLookup::kNoEntry);

  // The version check reads the same.
  FixedFileVersion checked;
  // VersionCheck built over the platform ports must give the same two words as the direct read
  // above.
  ASSERT_TRUE(VersionCheck(PlatformVersionCheckPorts()).ReadOwnFileVersion(&checked));
  EXPECT_EQ(checked.mostSignificant, fixed.mostSignificant);
  EXPECT_EQ(checked.leastSignificant, fixed.leastSignificant);
}

TEST(VersionResourceTest, OtherFilesHaveNone) {
  const std::filesystem::path plain = std::filesystem::temp_directory_path() / "pvex_version_resource_test.txt";
  std::ofstream(plain) << "no version here";
  for (const std::string& path : {plain.string(), (plain.parent_path() / "pvex_missing.dll").string()}) {
    SCOPED_TRACE(path);
    // The 7s and "unchanged" show that a file without a version block writes nothing to the
    // outputs.
    FixedFileVersion fixed{7, 7};
    std::string text = "unchanged";
    EXPECT_EQ(PlatformVersionSource().ReadFixedVersion(path, &fixed), VersionLookup::kNoResource);
    EXPECT_EQ(PlatformVersionSource().ReadStringValue(path, "FileVersion", &text), VersionLookup::kNoResource);
    EXPECT_EQ(fixed.mostSignificant, 7u);
    EXPECT_EQ(text, "unchanged");
  }
  // Reached even after failed EXPECTs, since they do not end the test.
  std::filesystem::remove(plain);
}

TEST(ResourceStringsTest, TextsByNumber) {
  struct Case {
    uint32_t id;
    const char* text;
  } cases[] = {
      {32778, PVEX_UPDATE_URL},
      {61458, "New version %d.%x.%x is available online. Visit online update page?"},
      {61459, "No Updates available."},
      {61460, "Unable to check for updates."},
      {12345, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Id 12345 is not in the table and loads as an empty string both ways.
    EXPECT_EQ(LoadResourceString(c.id), c.text);
    EXPECT_EQ(ModuleStringResources().Load(c.id), c.text);
  }
  const std::string address = LoadResourceString(IDS_UPDATE_ADDRESS);
  EXPECT_TRUE(HasWebScheme(address));
  // The suffix "/pvex_update.txt" is 16 characters long, hence the offset of 16 from the end.
  EXPECT_EQ(address.substr(address.size() - 16), "/pvex_update.txt");
}

#if defined(_WIN32)
// The string table of the resource script holds what the code holds.
TEST(ResourceStringsTest, ResourceScriptMatchesTheTable) {
  for (const ResourceString& entry : kResourceStrings) {
    SCOPED_TRACE(entry.id);
    char text[1024] = {};
    const int length = LoadStringA(GetModuleHandleA(nullptr), entry.id, text, sizeof text);
    // LoadStringA returns the number of characters copied and 0 when the id has none, so only a
    // positive length is used.
    EXPECT_EQ(std::string(text, length > 0 ? static_cast<size_t>(length) : 0), entry.text);
  }
}
#endif

}  // namespace
}  // namespace pvex
