/*
 * Runs the module application end to end with fakes for the log, settings, boxes, clock, card
 * driver, window and hooks. The test writes a one-device .fsc file next to the module path and
 * checks that InitInstance loads it as the default file. It then checks that ModuleInit binds that
 * device to the matching fake card. FscConfigurationFiles reaches the application only through
 * TheApp, which reads g_app, so Save and Load work while g_app is set. Load fails after g_app is
 * cleared.
 */
#include "module/configuration_files_fsc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_serialize.h"
#include "module/module_app.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_driver.h"
#include "tests/support/memory_settings.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"

namespace pvex {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Window stands in for the configuration window and records timer stops and status-bar texts for
// the assertions.
class Window final : public ConfigWindow {
 public:
  // Assigns true to exists and returns it, so Create always reports success.
  bool Create(std::string*) override { return exists = true; }
  bool Exists() override { return exists; }
  void Show() override {}
  void Destroy() override { exists = false; }
  void StopRefreshTimer() override { ++timerStops; }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  bool exists = false;
  int timerStops = 0;
  std::vector<std::string> statusTexts;
};

// Hooks has empty Install and Remove, so the app can install and remove message hooks without
// effect.
class Hooks final : public MessageHooks {
 public:
  void Install() override {}
  void Remove() override {}
};

// The card and its stored settings.
testing::FakeCardDriver::Card PanelCard() {
  testing::FakeCardDriver::Card card;
  std::strcpy(card.identity.deviceName, "Panel");
  std::strcpy(card.identity.modelName, "PV-1");
  // Copying four bytes includes the terminating NUL of "123". This serial is what lets the stored
  // device and the card match by serial.
  std::memcpy(card.identity.serialNumber, "123", 4);
  card.identity.typeCode = 1;
  card.identity.modelCode = 2;
  card.identity.inputCount = 8;
  return card;
}

// The pointer starts null and is set only while the app object lives, so the final Load can prove
// that FscConfigurationFiles refuses to work without an application.
CModuleApp* g_app = nullptr;
CModuleApp* TheApp() { return g_app; }

TEST(ConfigurationFilesFscTest, TheDefaultFileLoadedAtStartIsBoundToItsCardByDetection) {
  const fs::path folder = fs::temp_directory_path() / "pvex_default_file_test";
  // The folder is emptied first so no file left from an earlier run affects the load.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The file name sits in the same folder as modulePath below, and configPath is expected to equal
  // it after start-up.
  const std::string defaultFile = (folder / "orla.fsc").string();
  {
    auto device = std::make_unique<CDevice>();
    device->identity = PanelCard().identity;
    device->inputFsKeys[5].pressEventId = 0x10220;
    MemoryFile file;
    // One device record whose input 5 has a press event id; its bytes are written to disk
    // unchanged.
    WriteDeviceRecord(file, *device);
    FILE* out = std::fopen(defaultFile.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.bytes().data(), 1, file.bytes().size(), out);
    std::fclose(out);
  }

  testing::RecordingLog log;
  testing::MemorySettings settings;
  testing::RecordingBoxes boxes;
  testing::FakeClock clock;
  testing::FakeCardDriver driver;
  driver.cards.push_back(PanelCard());
  Window window;
  Hooks hooks;
  FscConfigurationFiles files(&TheApp);
  ModuleServices services;
  services.modulePath = (folder / "pvex.dll").string();
  services.log = &log;
  services.settings = &settings;
  services.boxes = &boxes;
  services.clock = &clock;
  services.files = &files;
  services.window = &window;
  services.hooks = &hooks;
  services.driver = &driver;
  auto app = std::make_unique<CModuleApp>(std::move(services));
  g_app = app.get();

  // The window has not been created yet, so loading at start must not stop its timer.
  app->InitInstance();
  EXPECT_EQ(app->deviceTable.configPath, defaultFile);
  ASSERT_NE(app->deviceTable.device(0), nullptr);
  EXPECT_EQ(app->deviceTable.device(0)->inputFsKeys[5].pressEventId, 0x10220u);
  EXPECT_EQ(window.timerStops, 0) << "no window yet";

  // The card carries the stored serial 123, so it takes device 0 and no device appears in slot 1.
  app->ModuleInit();
  EXPECT_EQ(app->deviceTable.device(0)->connected, 1u);
  EXPECT_EQ(app->deviceTable.device(1), nullptr) << "the card took the loaded device";
  const std::vector<std::string> entries = log.entries();
  // Reading stops with an end-of-file error after the single record. The test pins that message
  // between the SendKeys thread line and the detection lines.
  const auto eof =
      std::find(entries.begin(), entries.end(),
                "\nThe fsc file could not be opened because of this error:\nThe end of the file was reached.\n");
  ASSERT_NE(eof, entries.end());
  EXPECT_EQ(*(eof - 1), "SendKeys TRD started.\n");
  EXPECT_EQ(*(eof + 1), "Devices detected: 1\n");
  EXPECT_EQ(*(eof + 2), "Matching device Panel found.\n");

  // With the window made, the file commands reach its timer and status bar.
  EXPECT_TRUE(files.Save(defaultFile));
  EXPECT_EQ(window.statusTexts, std::vector<std::string>{"Interface file : " + defaultFile});
  // Loading stops the refresh timer once.
  EXPECT_TRUE(files.Load(defaultFile));
  EXPECT_EQ(window.timerStops, 1);
  app->RunWorkers();

  app->ModuleDeinit();
  app->ExitInstance();
  // After the app is destroyed and g_app is cleared, TheApp returns null.
  app.reset();
  g_app = nullptr;
  EXPECT_FALSE(files.Load(defaultFile)) << "no application object";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace pvex
