// The real gauge library loaded by the module's binding, as the simulator's folder holds it:
// natively dist/qxmodules/moxen.so, under Wine dist/qxmodules/moxen.dll.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/module_file.h"
#include "simdata/catalogue.h"
#include "simdata/key_name_library.h"

namespace pvex {
namespace {

// The build folder: the parent of the folder that holds this test program.
std::string BuildFolder() {
  std::string folder = FolderOfPath(OwnModulePath());
  folder.pop_back();
  return FolderOfPath(folder);
}

// Runs each test with `folder` of the build tree as the current folder, as the simulator runs
// with its own folder current, and restores the previous one afterwards.
class KeyNameGaugeTest : public ::testing::Test {
 protected:
  void Enter(const std::string& folder) { std::filesystem::current_path(BuildFolder() + folder); }
  void TearDown() override { std::filesystem::current_path(previous_); }

  KeyNameLibrary library_;

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(KeyNameGaugeTest, AnswersFromItsOwnTableAgainstTheCallersCatalogue) {
  Enter("dist");
  library_.Load();
  ASSERT_NE(library_.holder().handle(), nullptr) << "moxen not found below " << BuildFolder() << "dist";
  EXPECT_EQ(library_.lookupState(), BindingState::kNotLookedUp);

  struct Case {
    uint32_t id;
    uint32_t count;
    const char* expected;
  } const kCases[] = {
      {0, kEventCatalogueSize, ""},
      {0x10043, kEventCatalogueSize, "FLAPS_4"},  // the first of its two names
      {0x10344, kEventCatalogueSize, "COM_RADIO_SWAP"},
      {0x100C5, kEventCatalogueSize, "ABORT"},
      {0x103B3, kEventCatalogueSize, ""},  // TOGGLE_PUSHBACK here, PUSHBACK_SET in the catalogue
      {0x10395, kEventCatalogueSize, ""},  // renamed since the older table
      {0x10458, kEventCatalogueSize, ""},  // newer than the older table
      {0x10000, kEventCatalogueSize, ""},
      {0x10043, 0, ""},
      {0x100C5, 0, ""},
      {0x100C5, 1, ""},  // only the empty entry is searched
      {0x100C5, 2, "ABORT"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(library_.GetKeyName(c.id, kEventCatalogue, c.count), c.expected) << std::hex << c.id << " " << c.count;
  }
  EXPECT_EQ(library_.lookupState(), BindingState::kBound);

  // The gauge records are there and all zeros.
  for (const char* record : {"Linkage", "ImportTable"}) {
    const auto* bytes = static_cast<const unsigned char*>(FindProcedure(library_.holder().handle(), record));
    ASSERT_NE(bytes, nullptr) << record;
    const size_t size = std::strcmp(record, "Linkage") == 0 ? 8 * sizeof(uint32_t) : 2 * 2 * sizeof(void*);
    for (size_t i = 0; i < size; ++i) EXPECT_EQ(bytes[i], 0) << record << " byte " << i;
  }
}

TEST_F(KeyNameGaugeTest, MissingLibraryOrLookupGivesTheEmptyName) {
  struct Case {
    const char* folder;
    const char* library;
  } const kCases[] = {
      {"dist", "qxmodules\\absent"},
      {"testdata", "qxmodules\\without_lookup"},
  };
  for (const Case& c : kCases) {
    Enter(c.folder);
    KeyNameLibrary library;
    library.Load(c.library);
    EXPECT_EQ(library.GetKeyName(0x10043, kEventCatalogue, kEventCatalogueSize), "") << c.library;
    EXPECT_EQ(library.lookupState(), BindingState::kMissing) << c.library;
    EXPECT_EQ(library.GetKeyName(0x10043, kEventCatalogue, kEventCatalogueSize), "") << c.library;
  }
  EXPECT_EQ(KeyNameLibrary().GetKeyName(0x10043, kEventCatalogue, kEventCatalogueSize), "") << "never loaded";
}

}  // namespace
}  // namespace pvex
