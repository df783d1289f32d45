// The workers run at full pace while the main thread loads, refreshes and saves configuration
// files: the device table is replaced under them again and again. Meant for the ThreadSanitizer
// build, where a device touched by a work step after the main thread deleted it, or any
// unordered access between the main thread and a worker, is reported.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "module/configuration_files_fsc.h"
#include "module/module_app.h"
#include "platform/clock.h"
#include "simdata/offset_map.h"
#include "tests/support/fake_driver.h"
#include "tests/support/memory_settings.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_host.h"
#include "tests/support/recording_keyboard.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_media.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

CModuleApp* g_app = nullptr;
CModuleApp* TheApp() { return g_app; }

class NoWindow final : public ConfigWindow {
 public:
  bool Create(std::string*) override { return true; }
  bool Exists() override { return true; }
  void Show() override {}
  void Destroy() override {}
};

class NoHooks final : public MessageHooks {
 public:
  void Install() override {}
  void Remove() override {}
};

constexpr uint16_t kLines = 64;

// Cards of one type and model with different model names, so that each binds to its own device.
testing::FakeCardDriver::Card StressCard(const std::string& name, const std::string& serial, uint32_t handle) {
  testing::FakeCardDriver::Card card = testing::FakeCardDriver::MakeCard(name, "PV-64 " + name, serial, 1, 2);
  card.identity.driverHandle = handle;
  card.identity.inputCount = kLines;
  card.identity.directOutputCount = 15;
  card.identity.muxOutputCount = 56;
  card.identity.portCount = 3;
  card.status.portPresent[0] = card.status.portPresent[1] = card.status.portPresent[2] = 1;
  card.status.portIsInput[0] = 1;
  card.status.portMode[2] = 1;
  for (size_t i = 0; i < kLines; ++i) card.status.inputAvailable[i] = 1;
  return card;
}

// Settings that make every worker busy: events, offsets and key macros on the inputs, token and
// offset lamps, a display port.
void Configure(CDevice& device) {
  for (size_t i = 0; i < kLines; ++i) {
    device.inputConditions[i].executeTabs = kInputTabFsKeys | kInputTabOffsets;
    device.inputFsKeys[i].pressEventId = 0x10220;
    device.inputFsKeys[i].releaseEventId = 0x1021F;
    device.inputFsKeys[i].repeatEnabled = i % 2;
    device.inputOffsets[i].pressOffset = 0x10000 + static_cast<uint32_t>(i);
    device.inputOffsets[i].pressAction = 2;
    device.inputOffsets[i].pressIncrement = 1;
    device.inputSendKeys[i].pressMacro[0].key = 'A';
  }
  for (size_t j = 15; j < 30; ++j) {
    device.directOutputConditions[j].executeTabs = kOutputTabToken;
    device.directOutputTokens[j].tokenId = 61;
    device.directOutputTokens[j].mode = 1;
    device.directOutputTokens[j].compareValue = 50;
  }
  device.portConditions[2].overrideSegments = 1;
  device.portConditions[2].executeTabs = kOutputTabToken;
  device.portDisplays[2].values[0].tokenId = 61;
  device.portDisplays[2].values[0].integerDigits = 3;
  device.portDisplays[2].values[0].maximum = 999;
}

TEST(WorkerStressTest, TheTableIsReplacedUnderRunningWorkers) {
  testing::TempFolder folder("pvex_stress");
  testing::RecordingLog log;
  testing::MemorySettings settings;
  settings.Set("LoadDefault", 0u);
  testing::RecordingBoxes boxes;
  testing::RecordingHost host;
  host.SetRecording(false);
  host.SetVariable(61, 120.0);
  HostOffsetMap offsets(host);
  testing::RecordingKeyboard keyboard;
  testing::RecordingMedia media;
  testing::RecordingShell shell;
  testing::FakeCardDriver driver;
  driver.cards = {StressCard("Left", "001", 0), StressCard("Right", "002", 1)};
  NoWindow window;
  NoHooks hooks;
  FscConfigurationFiles files(&TheApp);

  ModuleServices services;
  services.modulePath = folder.Path("Modules/pvex.dll");
  services.log = &log;
  services.settings = &settings;
  services.boxes = &boxes;
  services.clock = &SystemClock();
  services.host = &host;
  services.files = &files;
  services.window = &window;
  services.hooks = &hooks;
  services.driver = &driver;
  services.engine.offsets = &offsets;
  services.engine.keyboard = &keyboard;
  services.engine.media = &media;
  services.engine.shell = &shell;
  auto app = std::make_unique<CModuleApp>(std::move(services));
  g_app = app.get();
  app->InitInstance();
  app->ModuleInit();

  // The cards got new devices; give them settings and keep them in a file.
  app->PauseWorkers();
  for (const size_t slot : app->deviceTable.deviceOrder) Configure(*app->deviceTable.device(slot));
  app->RunWorkers();
  const std::string path = folder.Path("stress.fsc");
  ASSERT_TRUE(files.Save(path));

  std::atomic<bool> done{false};
  std::thread toggler([&] {
    for (uint8_t round = 0; !done; ++round) {
      for (size_t card = 0; card < 2; ++card) {
        for (size_t line = 0; line < kLines; line += 3) driver.SetInput(card, line, (round + line) % 2);
      }
      host.SetVariable(61, round % 2 ? 20.0 : 120.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(files.Load(path));
    app->Refresh();  // closes, waits 500 ms, detects and binds again, resumes the workers
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(files.Save(path));
  }
  done = true;
  toggler.join();

  EXPECT_EQ(app->deviceTable.deviceOrder.size(), 2u);
  for (const size_t slot : app->deviceTable.deviceOrder) EXPECT_EQ(app->deviceTable.device(slot)->connected, 1u);
  app->ModuleDeinit();
  app->ExitInstance();
  app.reset();
  g_app = nullptr;
}

}  // namespace
}  // namespace pvex
