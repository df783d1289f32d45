// The input and send-keys workers on their own threads, over the real clock: a card's input
// turns into the configured simulator events and keystrokes, from the workers' threads.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/input_thread.h"
#include "engine/send_keys_thread.h"
#include "platform/clock.h"
#include "platform/native_thread.h"
#include "tests/support/fake_driver.h"
#include "tests/support/recording_host.h"
#include "tests/support/recording_keyboard.h"
#include "tests/support/recording_log.h"
#include "tests/support/test_devices.h"
#include "tests/support/thread_noting_host.h"
#include "tests/support/wait_until.h"

namespace pvex {
namespace {

using Event = testing::RecordingHost::SentEvent;

TEST(InputWorkersThreadsTest, AToggledInputSendsItsEventsAndKeysFromTheWorkers) {
  DeviceTable table;
  CDevice& device = testing::AddConnectedDevice(table, 0, /*lines=*/4);
  device.inputConditions[1].executeTabs = kInputTabFsKeys;
  FsKeysSettings& fsKeys = device.inputFsKeys[1];
  fsKeys.pressEventId = 0x1002C;
  fsKeys.pressParameter = 1;
  fsKeys.releaseEventId = 0x1002C;
  fsKeys.releaseParameter = 0;
  // Keys 'A' and 'B' appear in the keyboard text by code, 65 and 66, with v for down and ^ for up.
  device.inputSendKeys[1].pressMacro[0].key = 'A';
  device.inputSendKeys[1].releaseMacro[0].key = 'B';

  testing::FakeCardDriver driver;
  testing::ThreadNotingHost host;
  testing::RecordingKeyboard keyboard(&SystemClock());
  testing::RecordingLog log;
  WorkerContext context;
  context.devices = &table;
  context.driver = &driver;
  context.host = &host;
  context.clock = &SystemClock();
  context.log = &log;
  context.keyboard = &keyboard;

  CInputThread input(nullptr, 0, context);
  CSendKeysThread sendKeys(nullptr, 0, context);
  // Each worker is started and then run, and its thread id is read only after that.
  input.Start();
  sendKeys.Start();
  input.Run();
  sendKeys.Run();
  const uint32_t inputThread = input.threadId();

  driver.SetInput(0, 1, 1);
  // A press gives one event and two strokes, down and up of 'A'; the release adds the same for
  // 'B'.
  EXPECT_TRUE(testing::WaitUntil([&] { return host.recorded.events().size() >= 1 && keyboard.strokes().size() >= 2; }));
  driver.SetInput(0, 1, 0);
  EXPECT_TRUE(testing::WaitUntil([&] { return host.recorded.events().size() >= 2 && keyboard.strokes().size() >= 4; }));

  uint32_t exitCode = 0;
  // The send-keys worker is stopped first, then the input worker.
  EXPECT_TRUE(sendKeys.Stop(&exitCode, -1));
  EXPECT_TRUE(input.Stop(&exitCode, -1));

  EXPECT_EQ(host.recorded.events(), (std::vector<Event>{{0x1002C, 1}, {0x1002C, 0}}));
  // Both events come from the input worker's thread, which is not the test's own.
  EXPECT_EQ(host.threads(), (std::vector<uint32_t>{inputThread, inputThread}));
  EXPECT_NE(inputThread, CurrentThreadId());
  EXPECT_EQ(keyboard.text(), "v65 ^65 v66 ^66");
  for (const testing::RecordingKeyboard::Stroke& stroke : keyboard.strokes()) {
    // Every keystroke is made off the test's thread.
    EXPECT_NE(stroke.thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace pvex
