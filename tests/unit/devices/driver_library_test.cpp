// The driver binding against real libraries of the build tree, loaded by relative name from the
// current folder as the simulator's folder would be: standins/qxmodules/qxusb (the virtual
// driver, all seven procedures) and testdata/qxmodules/without_lookup (a library without them).

#include "devices/driver_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/module_file.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

// The build folder: the parent of the folder that holds this test program. Taken once, before
// a test changes the current folder (the program's path may be relative to the first one).
const std::string& BuildFolder() {
  static const std::string build = [] {
    std::string folder = FolderOfPath(OwnModulePath());
    folder.pop_back();
    return FolderOfPath(folder);
  }();
  return build;
}

// The file a library name without extension resolves to on this platform.
std::string LibraryFile(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#else
  return name + ".so";
#endif
}

class DriverLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { (void)BuildFolder(); }
  void Enter(const std::string& folder) { std::filesystem::current_path(BuildFolder() + folder); }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Calls every procedure once; true when none of them was made.
  static bool NoCallMade(DriverLibrary& driver) {
    int count = 7;
    DeviceIdentity identity{};
    DeviceStatus status{};
    uint8_t states[kMaxInputs] = {};
    const uint32_t words[kMuxOutputsPerPort] = {};
    const bool none = !driver.DetectHID(&count, &identity) && !driver.RetrieveStatus(&identity, &status) &&
                      !driver.ReadInputData(&identity, states) && !driver.WriteDirectOutput(&identity, 0, words) &&
                      !driver.WriteMuxOutput(&identity, 0, words) &&
                      !driver.WriteDisplayOutput(&identity, 0, "1", 10) && !driver.CloseDevices(0, &identity);
    return none && count == 7;  // an unbound DetectHID leaves the count to the caller
  }

  testing::TempFolder temp_;  // outlives TearDown, which leaves it as the current folder

  static void ExpectEveryState(DriverLibrary& driver, BindingState expected) {
    for (size_t p = 0; p < DriverLibrary::kProcedureCount; ++p) EXPECT_EQ(driver.holder().StateOf(p), expected) << p;
  }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(DriverLibraryTest, ProceduresAreBoundOneByOneAtFirstUse) {
  Enter("standins");
  DriverLibrary driver;
  driver.Load();
  ASSERT_NE(driver.holder().handle(), nullptr) << "qxusb not found below " << BuildFolder() << "standins";
  EXPECT_EQ(driver.holder().lastLoadError(), 0u);
  ExpectEveryState(driver, BindingState::kNotLookedUp);

  EXPECT_EQ(driver.CloseDevices(0, nullptr), 1);
  EXPECT_EQ(driver.holder().StateOf(DriverLibrary::kCloseDevices), BindingState::kBound);
  EXPECT_EQ(driver.holder().StateOf(DriverLibrary::kDetectHID), BindingState::kNotLookedUp);
}

TEST_F(DriverLibraryTest, AMissingLibraryOrProcedureMakesNoCall) {
  struct Case {
    const char* folder;
    const char* library;
    bool loads;
  } const kCases[] = {
      {"standins", "qxmodules\\absent", false},
      {"testdata", "qxmodules\\without_lookup", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.library);
    Enter(c.folder);
    DriverLibrary driver;
    driver.Load(c.library);
    EXPECT_EQ(driver.holder().handle() != nullptr, c.loads);
    EXPECT_EQ(driver.holder().lastLoadError() != 0, !c.loads);
    EXPECT_TRUE(NoCallMade(driver));
    ExpectEveryState(driver, BindingState::kMissing);
    EXPECT_TRUE(NoCallMade(driver));  // a missing procedure stays missing
  }
}

TEST_F(DriverLibraryTest, ARecordedLoadErrorIsNotRetriedAtLookup) {
  std::filesystem::current_path(temp_.path());
  DriverLibrary driver;
  driver.Load("qxmodules\\late");
  ASSERT_NE(driver.holder().lastLoadError(), 0u);
  // The library turns up after the failed load; the holder does not try again.
  std::filesystem::create_directories(temp_.path() / "qxmodules");
  std::filesystem::copy_file(BuildFolder() + "testdata/qxmodules/" + LibraryFile("without_lookup"),
                             temp_.path() / "qxmodules" / LibraryFile("late"));
  EXPECT_TRUE(NoCallMade(driver));
  EXPECT_EQ(driver.holder().handle(), nullptr);
  ExpectEveryState(driver, BindingState::kMissing);
}

}  // namespace
}  // namespace pvex
