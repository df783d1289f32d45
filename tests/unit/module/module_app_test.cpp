/*
 * Drives CModuleApp through InitInstance, ModuleInit, ModuleDeinit and ExitInstance, with every
 * service in ModuleServices replaced by a recording fake. It checks the log lines, hook calls,
 * card closing, default configuration file and menu handling that each step produces. The fixture
 * owns the fakes and MakeApp wires them in, so a test reads their records after the calls.
 * MakeSilentCheck must run before MakeApp, or the app receives a null silent check. The check's
 * work runs inline, and checkThreadEnded_ decides whether its thread counts as still running.
 */
#include "module/module_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "module/silent_version_check.h"
#include "platform/clock.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_driver.h"
#include "tests/support/memory_settings.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/recording_shell.h"
#include "tests/support/version_check_fakes.h"

namespace pvex {
namespace {

// Create fails with an error text while failCreate is set. The counters record shows and module
// stops, and refreshes records the order of the two refresh calls.
class FakeWindow final : public ConfigWindow {
 public:
  bool Create(std::string* errorText) override {
    if (failCreate) {
      *errorText = "The window could not be made.";
      return false;
    }
    exists = true;
    return true;
  }
  bool Exists() override { return exists; }
  void Show() override { ++shows; }
  void Destroy() override { exists = false; }
  void OnModuleStop() override { ++moduleStops; }
  void BeforeDeviceRefresh() override { refreshes.push_back("before"); }
  void AfterDeviceRefresh() override { refreshes.push_back("after"); }
  bool failCreate = false;
  bool exists = false;
  int shows = 0;
  int moduleStops = 0;
  std::vector<std::string> refreshes;
};

// The real clock, with a record of the sleeps of 500 ms (the workers sleep too, in shorter steps).
class SleepRecordingClock final : public Clock {
 public:
  uint32_t NowMs() override { return SystemClock().NowMs(); }
  void SleepMs(uint32_t milliseconds) override {
    if (milliseconds == 500) ++longSleeps;
    SystemClock().SleepMs(milliseconds);
  }
  // Atomic because worker threads sleep through this clock while the test reads the count.
  std::atomic<int> longSleeps{0};
};

class FakeHooks final : public MessageHooks {
 public:
  void Install() override { calls.push_back("install"); }
  void Remove() override { calls.push_back("remove"); }
  std::vector<std::string> calls;
};

class FakeFiles final : public ConfigurationFiles {
 public:
  bool LoadDefault(const std::string& path) override {
    loaded.push_back(path);
    return true;
  }
  std::vector<std::string> loaded;
};

// Shares its flag with the fixture, so a test can change what HasEnded reports after the thread
// object has been handed out.
class TestThread final : public ModuleThread {
 public:
  explicit TestThread(std::shared_ptr<std::atomic<bool>> ended) : ended_(std::move(ended)) {}
  bool HasEnded() override { return *ended_; }

 private:
  std::shared_ptr<std::atomic<bool>> ended_;
};

class ModuleAppTest : public ::testing::Test {
 protected:
  // A null clock means the fixture's FakeClock. The refresh test passes a SleepRecordingClock
  // instead to count its long sleeps.
  std::unique_ptr<CModuleApp> MakeApp(Clock* clock = nullptr) {
    ModuleServices services;
    services.modulePath = "C:\\FS\\Modules\\pvex.dll";
    services.log = &log_;
    services.settings = &settings_;
    services.boxes = &boxes_;
    services.clock = clock != nullptr ? clock : &clock_;
    services.files = &files_;
    services.window = &window_;
    services.hooks = &hooks_;
    services.driver = &driver_;
    services.silentVersionCheck = silentCheck_.get();
    // Only the FileVersion key is answered, with "2, 1, 0, 0". The app logs it as "2. 1. 0. 0",
    // each comma turned into a period.
    services.readVersionValue = [](const std::string&, const std::string& key, std::string* value) {
      if (key != "FileVersion") return false;
      *value = "2, 1, 0, 0";
      return true;
    };
    return std::make_unique<CModuleApp>(std::move(services));
  }

  testing::RecordingLog log_;
  testing::MemorySettings settings_;
  testing::RecordingBoxes boxes_;
  testing::FakeClock clock_;
  testing::FakeCardDriver driver_;
  FakeWindow window_;
  FakeHooks hooks_;
  FakeFiles files_;
  // The silent version check, its work run at once on the test's thread; its thread "ends"
  // when the test says.
  void MakeSilentCheck() {
    silentCheck_ = std::make_unique<SilentVersionCheck>(
        VersionCheckPorts{http_, checkBoxes_, shell_, versions_, cursor_, classes_, strings_},
        [this](std::function<void()> work) -> std::unique_ptr<ModuleThread> {
          // The work runs on the calling thread before the thread object is returned, so by the
          // time Start returns the answer already waits for Deliver.
          work();
          return std::make_unique<TestThread>(checkThreadEnded_);
        });
  }
  testing::ScriptedHttpClient http_;
  testing::RecordingMessageBoxes checkBoxes_;
  testing::RecordingShell shell_;
  testing::FakeVersionSource versions_;
  testing::CountingCursor cursor_;
  testing::FakeClassesRoot classes_;
  testing::TestStrings strings_;
  // Starts true, so by default the check's thread counts as ended.
  std::shared_ptr<std::atomic<bool>> checkThreadEnded_ = std::make_shared<std::atomic<bool>>(true);
  std::unique_ptr<SilentVersionCheck> silentCheck_;
};

TEST_F(ModuleAppTest, AFirstRunLogsEveryMomentInOrder) {
  // One card, so detection logs one device and closing later passes a count of 1.
  driver_.cards.push_back(testing::FakeCardDriver::MakeCard("Panel", "PV-1", "123", 1, 2));
  auto app = MakeApp();
  app->InitInstance();
  app->ModuleInit();
  app->ModuleDeinit();
  app->ExitInstance();
  app.reset();

  const std::vector<std::string> expected = {
      "\nQX PVEX application construction OK!\n",
      "QX PVEX initialization!\n",
      "QX PVEX Version 2. 1. 0. 0\n\n",
      "Log File Started.\n",
      "Input TRD started.\n",
      "Output TRD started.\n",
      "SendKeys TRD started.\n",
      "Devices detected: 1\n",
      "RiruVorer device Panel found.\n",
      "\nFS module initialization OK!\n",
      "SendKeys TRD stopped.\n",
      "Input TRD stopped.\n",
      "Output TRD stopped.\n",
      "QX PVEX deinit OK!\n",
  };
  // The expected order has the workers start after the log file, then the device lines. On deinit
  // they stop as SendKeys, Input, Output, which is not the reverse of their start order.
  EXPECT_EQ(log_.entries(), expected);
  // The three initialisation lines go out in one write; the construction line starts the file.
  const auto writes = log_.writes();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[1].size(), 3u);
  // Hooks are installed once and removed once over the whole lifecycle.
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"install", "remove"}));
  EXPECT_EQ(driver_.closeCounts, std::vector<int>{1});
  // module_deinit ended the window's momentary states (key recording's keyboard hook).
  EXPECT_EQ(window_.moduleStops, 1);
}

TEST_F(ModuleAppTest, DeinitClosesTheCardsEvenWhenNoneWasDetected) {
  auto app = MakeApp();
  app->InitInstance();
  app->ModuleInit();
  app->ModuleDeinit();
  // CloseDevices is still called with no cards, and then with a count of 0.
  EXPECT_EQ(driver_.closeCounts, std::vector<int>{0});
  // moduleFolder is modulePath with the file name dropped and the trailing backslash kept.
  EXPECT_EQ(app->moduleFolder, "C:\\FS\\Modules\\");
}

struct LoadDefaultCase {
  const char* name;
  std::optional<uint32_t> loadDefault;
  std::optional<std::string> defaultFile;
  std::vector<std::string> loaded;
  std::string configPath;
};

// With nothing stored, or with LoadDefault 3, the app loads orla.fsc from the module folder and
// then stores LoadDefault 1 and that path. LoadDefault 0, or 1 with an empty path, loads nothing
// and leaves configPath at "NONE". Any other value, such as 7, loads DefaultFile just as 1 does.
TEST_F(ModuleAppTest, TheDefaultFileFollowsTheStoredSettings) {
  const LoadDefaultCase cases[] = {
      {"never stored", std::nullopt, std::nullopt, {"C:\\FS\\Modules\\orla.fsc"}, "C:\\FS\\Modules\\orla.fsc"},
      {"3 resets the file", 3u, std::string("D:\\mine.fsc"), {"C:\\FS\\Modules\\orla.fsc"}, "C:\\FS\\Modules\\orla.fsc"},
      {"0 loads nothing", 0u, std::string("D:\\mine.fsc"), {}, "NONE"},
      {"1 loads the stored file", 1u, std::string("D:\\mine.fsc"), {"D:\\mine.fsc"}, "D:\\mine.fsc"},
      {"1 with no file", 1u, std::string(""), {}, "NONE"},
      {"other values act as 1", 7u, std::string("D:\\mine.fsc"), {"D:\\mine.fsc"}, "D:\\mine.fsc"},
  };
  for (const LoadDefaultCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case starts from an empty store and an empty load record, since the fixture's fakes
    // outlive each app.
    settings_ = testing::MemorySettings();
    files_.loaded.clear();
    if (test.loadDefault) settings_.Set("LoadDefault", *test.loadDefault);
    if (test.defaultFile) settings_.Set("DefaultFile", *test.defaultFile);
    auto app = MakeApp();
    app->InitInstance();
    EXPECT_EQ(files_.loaded, test.loaded);
    EXPECT_EQ(app->deviceTable.configPath, test.configPath);
    if (!test.loadDefault || *test.loadDefault == 3) {
      EXPECT_EQ(std::get<uint32_t>(settings_.Get("LoadDefault")), 1u);
      EXPECT_EQ(std::get<std::string>(settings_.Get("DefaultFile")), "C:\\FS\\Modules\\orla.fsc");
    }
    app->ModuleDeinit();
  }
}

TEST_F(ModuleAppTest, TheMenuCommandShowsTheWindowOnlyOnceItExists) {
  auto app = MakeApp();
  app->InitInstance();
  // Before ModuleInit there is no window, so the command shows nothing. Afterwards the command
  // with extra high bits shows it, and 2006 does not.
  app->OnCommand(2005);
  EXPECT_EQ(window_.shows, 0);
  app->ModuleInit();
  app->OnCommand(0x00010000 | 2005);
  app->OnCommand(2006);
  EXPECT_EQ(window_.shows, 1);
  app->ModuleDeinit();
}

TEST_F(ModuleAppTest, AWindowThatCannotBeCreatedIsLogged) {
  window_.failCreate = true;
  auto app = MakeApp();
  app->InitInstance();
  app->ModuleInit();
  const auto entries = log_.entries();
  ASSERT_GE(entries.size(), 2u);
  // The creation error is logged with a newline added, as the second-to-last line. Initialisation
  // still logs its success line after it.
  EXPECT_EQ(entries[entries.size() - 2], "The window could not be made.\n");
  EXPECT_EQ(entries.back(), "\nFS module initialization OK!\n");
  app->ModuleDeinit();
}

TEST_F(ModuleAppTest, DeinitAbandonsTheSilentVersionCheck) {
  // A check still waiting keeps the module loaded, so that the unload may come later on the
  // check's thread: the hooks and the window, bound to the main thread, go at module_deinit.
  // After a check that has ended they wait for the unload, as usual.
  for (const bool stillWaiting : {true, false}) {
    SCOPED_TRACE(stillWaiting ? "still waiting" : "ended");
    hooks_.calls.clear();
    checkBoxes_.boxes.clear();
    *checkThreadEnded_ = !stillWaiting;
    // A reply that would offer an update, so the empty box list after Deliver shows the answer was
    // dropped.
    http_.reply = "3|0|0|http://pvex.example/";
    MakeSilentCheck();
    auto app = MakeApp();
    app->InitInstance();
    app->ModuleInit();
    // Start runs the fetch inline, as set up by MakeSilentCheck, so its answer is ready before
    // ModuleDeinit.
    ASSERT_TRUE(silentCheck_->Start([] {}));
    app->ModuleDeinit();
    EXPECT_EQ(window_.exists, !stillWaiting);
    EXPECT_EQ(hooks_.calls,
              stillWaiting ? (std::vector<std::string>{"install", "remove"}) : std::vector<std::string>{"install"});
    silentCheck_->Deliver();
    EXPECT_TRUE(checkBoxes_.boxes.empty()) << "the answer is dropped";
    EXPECT_FALSE(silentCheck_->Start([] {})) << "no check after module_deinit";
    app->ExitInstance();
    // In both cases the window is gone once ExitInstance returns.
    EXPECT_FALSE(window_.exists);
  }
}

TEST_F(ModuleAppTest, RefreshClosesTheCardsWaitsAndDetectsAgain) {
  struct Case {
    const char* name;
    bool closeBound;
    int closeResult;
    bool box;
  } const cases[] = {
      {"closed", true, 1, false},
      {"closing fails", true, 0, true},
      {"no CloseDevices", false, 1, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    driver_.cards.clear();
    driver_.closeCounts.clear();
    driver_.cards.push_back(testing::FakeCardDriver::MakeCard("Panel", "PV-1", "123", 1, 2));
    driver_.closeBound = test.closeBound;
    driver_.closeResult = test.closeResult;
    boxes_.shown.clear();
    // Each case gets a fresh window, so refreshes holds only this refresh's two calls.
    window_ = FakeWindow();
    // Declared before the app, so the app is destroyed first and does not outlive the clock.
    SleepRecordingClock clock;
    auto app = MakeApp(&clock);
    app->InitInstance();
    app->ModuleInit();
    // Cleared after start, so only the lines the refresh logs are compared.
    log_.Clear();

    app->Refresh();

    EXPECT_EQ(driver_.closeCounts, std::vector<int>{1}) << "closed with the count of the last detection";
    // A box appears when closing returns 0 or when the driver has no CloseDevices bound.
    if (test.box) {
      ASSERT_EQ(boxes_.shown.size(), 1u);
      EXPECT_EQ(boxes_.shown[0].text, "An error occured while attempting to close device!");
      EXPECT_EQ(boxes_.shown[0].caption, "Close Device Failed");
      EXPECT_EQ(boxes_.shown[0].style, kBoxOk | kBoxIconExclamation);
    } else {
      EXPECT_TRUE(boxes_.shown.empty());
    }
    // Exactly one 500 ms sleep, the wait between closing and detecting again. The workers' shorter
    // sleeps do not count.
    EXPECT_EQ(clock.longSleeps.load(), 1);
    // The card made its own device at start; the refresh replaces it with one, not two.
    EXPECT_EQ(log_.entries(), (std::vector<std::string>{"Devices detected: 1\n", "RiruVorer device Panel found.\n"}));
    EXPECT_EQ(app->deviceTable.deviceOrder.size(), 1u);
    EXPECT_EQ(window_.refreshes, (std::vector<std::string>{"before", "after"}));
    app->ModuleDeinit();
  }
}

// ExitInstance alone must end the worker threads, leaving inputThread null before the app is
// destroyed.
TEST_F(ModuleAppTest, UnloadingWithoutDeinitEndsTheWorkersFirst) {
  auto app = MakeApp();
  app->InitInstance();
  app->ModuleInit();
  app->ExitInstance();
  EXPECT_EQ(app->inputThread, nullptr);
  app.reset();
}

}  // namespace
}  // namespace pvex
