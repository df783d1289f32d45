// The configuration window changes a line's settings through ChangeSettings while the input,
// send-keys and output workers run on their own threads: the files of the line's FS Keys and
// its macro step (texts on the heap) are replaced over and over while the card presses and
// releases the line. Meant for the ThreadSanitizer build, which reports any access of the main
// thread and a worker to one field without an order between them; everywhere it checks that
// the workers only ever used whole values that the main thread wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/settings_change.h"
#include "engine/input_thread.h"
#include "engine/output_thread.h"
#include "engine/send_keys_thread.h"
#include "platform/clock.h"
#include "tests/support/fake_driver.h"
#include "tests/support/recording_host.h"
#include "tests/support/recording_keyboard.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_devices.h"
#include "tests/support/wait_until.h"

namespace pvex {
namespace {

constexpr size_t kLine = 1;
constexpr uint32_t kPressId = 0x10204;
constexpr uint32_t kReleaseId = 0x10205;
constexpr uint32_t kTokenId = 61;

TEST(SettingsChangeWorkersTest, FilesAndMacroStepsChangeWhileTheLineIsPressedAndReleased) {
  testing::TempFolder folder;
  // Names far longer than a string keeps inside itself, so that each assignment allocates.
  const std::string name = "a file name long enough to live on the heap of the process ";
  const std::vector<std::string> files = {folder.File(name + "1.txt"), folder.File(name + "2.txt"),
                                          folder.File(name + "3.txt")};

  DeviceTable table;
  CDevice& device = testing::AddConnectedDevice(table, 0, /*lines=*/4);
  device.inputConditions[kLine].executeTabs = kInputTabFsKeys;
  FsKeysSettings& fsKeys = device.inputFsKeys[kLine];
  fsKeys.pressEventId = kPressId;
  fsKeys.releaseEventId = kReleaseId;
  fsKeys.pressFile = files[0];
  fsKeys.releaseFile = files[1];
  device.inputSendKeys[kLine].pressMacro[0].key = 'A';
  device.inputSendKeys[kLine].releaseMacro[0].key = 'B';
  // A lamp on a direct output port, whose source the main thread changes as well.
  device.identity.portCount = 1;
  device.status.portPresent[0] = 1;
  device.status.portIsInput[0] = 0;
  device.directOutputConditions[0].executeTabs = kOutputTabToken;
  device.directOutputTokens[0].tokenId = kTokenId;
  device.directOutputTokens[0].mask = 1;

  testing::FakeCardDriver driver;
  testing::RecordingHost host;
  host.SetIntVariable(kTokenId, 1);
  testing::RecordingKeyboard keyboard;
  testing::RecordingShell shell;
  testing::RecordingLog log;
  WorkerContext context;
  context.devices = &table;
  context.driver = &driver;
  context.host = &host;
  context.clock = &SystemClock();
  context.log = &log;
  context.keyboard = &keyboard;
  context.shell = &shell;

  CInputThread input(nullptr, 0, context);
  CSendKeysThread sendKeys(nullptr, 0, context);
  COutputThread output(nullptr, 0, context);
  for (CThreadDerived* worker : {static_cast<CThreadDerived*>(&input), static_cast<CThreadDerived*>(&sendKeys),
                                 static_cast<CThreadDerived*>(&output)}) {
    worker->Start();
    worker->Run();
  }

  // The line changes every 15 ms, so that the workers (every 10 ms) see most changes; the
  // settings change every millisecond in between.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  for (int change = 0; std::chrono::steady_clock::now() < end; ++change) {
    if (change % 15 == 0) driver.SetInput(0, kLine, static_cast<uint8_t>(change / 15 % 2));
    ChangeSettings(device, [&] {
      FsKeysSettings& keys = device.inputFsKeys[kLine];
      keys.pressFile = files[change % 3];
      keys.releaseFile = files[(change + 1) % 3];
      MacroStep& step = device.inputSendKeys[kLine].pressMacro[0];
      step.key = change % 2 == 0 ? 'A' : 'C';
      step.text = change % 2 == 0 ? name + "A" : name + "C";
      step.holdDelay = change % 2;
      device.directOutputConditions[0].lampTest = static_cast<uint8_t>(change % 2);
      device.directOutputTokens[0].tokenId = change % 2 == 0 ? kTokenId : kTokenId + 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  driver.SetInput(0, kLine, 0);
  EXPECT_TRUE(testing::WaitUntil([&] { return host.events().size() >= 2 && shell.opened().size() >= 2; }));

  uint32_t exitCode = 0;
  EXPECT_TRUE(sendKeys.Stop(&exitCode, -1));
  EXPECT_TRUE(input.Stop(&exitCode, -1));
  EXPECT_TRUE(output.Stop(&exitCode, -1));

  for (const testing::RecordingHost::SentEvent& event : host.events()) {
    EXPECT_TRUE(event.eventId == kPressId || event.eventId == kReleaseId) << event.eventId;
  }
  for (const testing::RecordingShell::Request& opened : shell.opened()) {
    EXPECT_NE(std::find(files.begin(), files.end(), opened.target), files.end()) << opened.target;
  }
  for (const testing::RecordingKeyboard::Stroke& stroke : keyboard.strokes()) {
    EXPECT_TRUE(stroke.key == 'A' || stroke.key == 'B' || stroke.key == 'C') << int(stroke.key);
  }
  EXPECT_FALSE(keyboard.strokes().empty());
  EXPECT_TRUE(keyboard.AllUp());
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace pvex
