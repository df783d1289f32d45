/*
 * Drives CSendKeysThread over a device table with a fake clock and a recording keyboard, one
 * WorkStep per 10 ms Pass. A line's press macro plays when its inputState becomes 1 and its
 * release macro when it leaves 1. Each step toggles locks as needed, holds its modifiers, strokes
 * its key and sleeps its delays through the clock. Recorded text writes a key down as "v" and its
 * code and a key up as "^" and its code. The later tests run the worker on a real thread to check
 * that Pause and Stop end a playback and release held keys, and that settings changed through
 * ChangeSettings take effect.
 */
#include "engine/send_keys_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/device.h"
#include "devices/device_table.h"
#include "devices/settings_change.h"
#include "platform/keyboard.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_keyboard.h"
#include "tests/support/test_devices.h"

namespace pvex {
namespace {

constexpr uint8_t kKeyA = 'A';
constexpr uint8_t kKeyB = 'B';
constexpr uint8_t kKeyC = 'C';

struct Modifiers {
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
};

// Each modifier flag carries its key constant when wanted and 0 otherwise; the delays default to
// 0.
MacroStep Step(uint8_t key, Modifiers modifiers = {}, int32_t holdDelay = 0, int32_t macroDelay = 0) {
  MacroStep step;
  step.key = key;
  step.alt = modifiers.alt ? kKeyAlt : 0;
  step.shift = modifiers.shift ? kKeyShift : 0;
  step.ctrl = modifiers.ctrl ? kKeyCtrl : 0;
  step.holdDelay = holdDelay;
  step.macroDelay = macroDelay;
  return step;
}

class SendKeysThreadTest : public ::testing::Test {
 protected:
  // The keyboard reads the fake clock, so every stroke carries the time it was made.
  SendKeysThreadTest() : keyboard_(&clock_) {
    context_.devices = &table_;
    context_.clock = &clock_;
    context_.keyboard = &keyboard_;
    worker_ = std::make_unique<CSendKeysThread>(nullptr, 0, context_);
  }

  CDevice& AddDevice(size_t slot) { return testing::AddConnectedDevice(table_, slot, /*lines=*/8); }

  // Advances 10 ms before each WorkStep, as the worker's pass timing needs.
  void Pass() {
    clock_.Advance(10);
    worker_->WorkStep();
  }

  DeviceTable table_;
  testing::FakeClock clock_;
  testing::RecordingKeyboard keyboard_;
  WorkerContext context_;
  std::unique_ptr<CSendKeysThread> worker_;
};

// Shift is 16, alt 18 and ctrl 17 in these strings. Modifiers go down in the order alt, shift,
// ctrl and come up in that same order. A is held 50 ms and then waits 100 ms, so B goes down 150
// ms after A. Two full steps sleep 300 ms, and the release macro's 20 ms hold makes 320.
TEST_F(SendKeysThreadTest, AMacroTypesItsStrokesInOrderAndTime) {
  CDevice& device = AddDevice(0);
  SendKeysSettings& keys = device.inputSendKeys[2];
  keys.pressMacro[0] = Step(kKeyA, {.shift = true}, /*holdDelay=*/50, /*macroDelay=*/100);
  keys.pressMacro[1] = Step(0);  // empty steps are skipped
  keys.pressMacro[2] = Step(kKeyB, {.alt = true, .shift = true, .ctrl = true}, 50, 100);
  keys.releaseMacro[0] = Step(kKeyC, {}, /*holdDelay=*/20, /*macroDelay=*/0);

  device.inputState[2] = 1;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v16 v65 ^65 ^16 v18 v16 v17 v66 ^66 ^18 ^16 ^17");
  const std::vector<testing::RecordingKeyboard::Stroke> strokes = keyboard_.strokes();
  EXPECT_EQ(strokes[2].time - strokes[1].time, 50u);   // A held
  EXPECT_EQ(strokes[7].time - strokes[1].time, 150u);  // B typed 150 ms after A
  EXPECT_EQ(clock_.totalSlept(), 300u);

  keyboard_.Clear();
  // A line that stays on plays nothing more unless repeatWhileOn is set.
  Pass();  // held, no repeats wanted
  EXPECT_EQ(keyboard_.text(), "");
  device.inputState[2] = 0;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v67 ^67");
  EXPECT_EQ(clock_.totalSlept(), 320u);
}

// Without forced key-ups the press keys stay down and the hold delay is not slept. The release
// lifts them, A before ctrl, instead of playing the release macro.
TEST_F(SendKeysThreadTest, WithoutForcedKeyUpsThePressKeysStayDownUntilTheRelease) {
  CDevice& device = AddDevice(0);
  SendKeysSettings& keys = device.inputSendKeys[0];
  keys.forceKeysUp = 0;
  keys.pressMacro[0] = Step(kKeyA, {.ctrl = true}, /*holdDelay=*/500);
  keys.releaseMacro[0] = Step(kKeyB);
  device.inputState[0] = 1;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v17 v65");
  EXPECT_EQ(clock_.totalSlept(), 0u);  // no hold without the key up
  keyboard_.Clear();
  Pass();
  device.inputState[0] = 0;
  Pass();
  EXPECT_EQ(keyboard_.text(), "^65 ^17");  // the release macro is not played
}

// A step's lock field names the lock it wants on, and 0 means off. The lock is tapped only when
// its toggle state differs, and afterwards it matches the step.
TEST_F(SendKeysThreadTest, LocksAreTappedOnlyWhenTheyDifferFromTheStep) {
  struct Case {
    const char* name;
    bool capsOn;     // before the stroke
    bool stepWants;  // the step's capsLock
    const char* strokes;
  } const kCases[] = {
      {"wanted and on", true, true, "v65 ^65"},
      {"wanted and off", false, true, "v20 ^20 v65 ^65"},
      {"not wanted and on", true, false, "v20 ^20 v65 ^65"},
      {"not wanted and off", false, false, "v65 ^65"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.DeleteAll();
    keyboard_.Clear();
    keyboard_.SetToggled(kKeyCapsLock, c.capsOn);
    CDevice& device = AddDevice(0);
    MacroStep step = Step(kKeyA);
    step.capsLock = c.stepWants ? kKeyCapsLock : 0;
    device.inputSendKeys[0].pressMacro[0] = step;
    device.inputState[0] = 1;
    Pass();
    EXPECT_EQ(keyboard_.text(), c.strokes);
    EXPECT_EQ(keyboard_.IsToggled(kKeyCapsLock), c.stepWants);
  }

  // All three locks, in the order Caps, Num, Scroll, before the modifiers.
  table_.DeleteAll();
  keyboard_.Clear();
  keyboard_.SetToggled(kKeyCapsLock, false);
  CDevice& device = AddDevice(0);
  MacroStep step = Step(kKeyA, {.alt = true});
  step.capsLock = kKeyCapsLock;
  step.numLock = kKeyNumLock;
  step.scrollLock = kKeyScrollLock;
  device.inputSendKeys[0].pressMacro[0] = step;
  device.inputState[0] = 1;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v20 ^20 v144 ^144 v145 ^145 v18 v65 ^65 ^18");
}

// The states list gives inputState for each pass, and `typed` collects the key-down strokes as
// lowercase letters. Multiplier 8 with a 20 ms change interval plays the press macro eight times,
// and threshold 0 turns that off. An empty first press step means nothing is played even with a
// key in step 1. States 2 and 3 count as off and play the release macro.
TEST_F(SendKeysThreadTest, WhichLinesPlayAndHowOften) {
  struct Case {
    const char* name;
    void (*prepare)(CDevice&);
    std::vector<uint8_t> states;  // one per pass
    const char* strokes;
  } const kCases[] = {
      {"press and release", [](CDevice&) {}, {1, 1, 0, 0}, "a c"},
      {"repeat while on", [](CDevice& d) { d.inputSendKeys[0].repeatWhileOn = 1; }, {1, 1, 1, 0, 0}, "a a a c"},
      {"fast change with multiplier 8",
       [](CDevice& d) {
         d.inputConditions[0].multiplier = 8;
         d.inputChangeInterval[0] = 20;
       },
       {1, 0},
       "a a a a a a a a c"},
      {"threshold 0",
       [](CDevice& d) {
         d.inputConditions[0].multiplier = 8;
         d.inputConditions[0].fastRotaryThreshold = 0;
       },
       {1},
       "a"},
      {"pending removal is still served", [](CDevice& d) { d.pendingRemoval = 1; }, {1, 0}, "a c"},
      // Macros play whatever the "Send Keys Tab" switch holds, as they always have.
      {"the Send Keys tab is not consulted",
       [](CDevice& d) { d.inputConditions[0].executeTabs = kInputTabFsKeys; },
       {1, 0},
       "a c"},
      {"not connected", [](CDevice& d) { d.connected = 0; }, {1, 0}, ""},
      {"disabled line", [](CDevice& d) { d.inputItemDisabled[0] = 1; }, {1, 0}, ""},
      {"not on the hardware", [](CDevice& d) { d.inputHardwareEnabled[0] = 0; }, {1, 0}, ""},
      {"only the second press step has a key",
       [](CDevice& d) {
         d.inputSendKeys[0].pressMacro[1] = d.inputSendKeys[0].pressMacro[0];
         d.inputSendKeys[0].pressMacro[0] = MacroStep();
         d.inputSendKeys[0].releaseMacro[0] = MacroStep();
       },
       {1, 0},
       ""},
      {"any value but 1 is off", [](CDevice&) {}, {2, 1, 3}, "c a c"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.DeleteAll();
    CDevice& device = AddDevice(3);
    device.inputSendKeys[0].pressMacro[0] = Step(kKeyA);
    device.inputSendKeys[0].releaseMacro[0] = Step(kKeyC);
    c.prepare(device);
    std::string typed;
    for (uint8_t state : c.states) {
      keyboard_.Clear();
      device.inputState[0] = state;
      Pass();
      for (const testing::RecordingKeyboard::Stroke& stroke : keyboard_.strokes()) {
        if (!stroke.down) continue;
        typed += typed.empty() ? "" : " ";
        typed += static_cast<char>(stroke.key - 'A' + 'a');
      }
    }
    EXPECT_EQ(typed, c.strokes);
    // No case may leave a key down.
    EXPECT_TRUE(keyboard_.AllUp());
  }
}

TEST_F(SendKeysThreadTest, NegativeDelaysFromAFileDoNotWait) {
  CDevice& device = AddDevice(0);
  // Negative hold and macro delays type the key without sleeping at all.
  device.inputSendKeys[0].pressMacro[0] = Step(kKeyA, {}, /*holdDelay=*/-1, /*macroDelay=*/-1000);
  device.inputState[0] = 1;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v65 ^65");
  EXPECT_EQ(clock_.totalSlept(), 0u);
}

// A clock whose sleeps on the worker's thread last until a command waits for the worker.
class CommandWaitingClock final : public Clock {
 public:
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t milliseconds) override {
    // The clock advances even on the test's own thread. Sleeps there, or before a worker is
    // attached, return at once.
    now_ += milliseconds;
    if (std::this_thread::get_id() == creator_ || worker == nullptr) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the worker has a queued command, giving up after 10 s.
    while (worker.load()->QueuedCommandsForTesting().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::atomic<CThread*> worker{nullptr};

 private:
  std::atomic<uint32_t> now_{1000};
  // Recorded at construction, so the test thread that creates the clock is told apart from the
  // worker's thread.
  std::thread::id creator_ = std::this_thread::get_id();
};

TEST(SendKeysThreadPauseTest, APauseEndsAPlaybackAndLetsItsKeysUp) {
  CommandWaitingClock clock;
  testing::RecordingKeyboard keyboard;
  DeviceTable table;
  CDevice& device = testing::AddConnectedDevice(table, 0, /*lines=*/1);
  SendKeysSettings& keys = device.inputSendKeys[0];
  keys.forceKeysUp = 0;  // keys stay down between the steps
  // The 1000 ms delay after A keeps the worker inside SleepMs until Pause queues its command. B
  // and C are never typed.
  keys.pressMacro[0] = Step(kKeyA, {.ctrl = true}, 0, /*macroDelay=*/1000);
  keys.pressMacro[1] = Step(kKeyB, {.shift = true}, 0, 1000);
  keys.pressMacro[2] = Step(kKeyC);
  device.inputState[0] = 1;
  WorkerContext context;
  context.devices = &table;
  context.clock = &clock;
  context.keyboard = &keyboard;

  CSendKeysThread worker(nullptr, 0, context);
  clock.worker = &worker;
  worker.Start();
  worker.Run();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for the first stroke, so the Pause lands while the playback is under way.
  while (keyboard.strokes().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.Pause();  // returns once the playback has ended
  EXPECT_EQ(keyboard.text(), "v17 v65 ^65 ^17");
  // The line's change is recorded as handled, so the press macro does not replay after the pause.
  EXPECT_EQ(device.sendKeysPreviousState[0], 1);  // the change counts as handled
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

// A button held when the worker stops: the keys its press macro left down go up at the end.
TEST(SendKeysThreadStopTest, KeysLeftDownGoUpWhenTheWorkerEnds) {
  CommandWaitingClock clock;
  testing::RecordingKeyboard keyboard;
  DeviceTable table;
  CDevice& device = testing::AddConnectedDevice(table, 0, /*lines=*/1);
  SendKeysSettings& keys = device.inputSendKeys[0];
  keys.forceKeysUp = 0;
  keys.pressMacro[0] = Step(kKeyA, {.ctrl = true});
  device.inputState[0] = 1;
  WorkerContext context;
  context.devices = &table;
  context.clock = &clock;
  context.keyboard = &keyboard;

  // clock.worker is never set here, so every sleep returns at once and the press macro finishes,
  // leaving ctrl and A down.
  CSendKeysThread worker(nullptr, 0, context);
  worker.Start();
  worker.Run();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for both key-downs before stopping.
  while (keyboard.strokes().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
  EXPECT_EQ(keyboard.text(), "v17 v65 ^65 ^17");
}

// The worker keeps which lines have a macro; changes made through ChangeSettings while it runs
// take effect as if every record were read on every pass.
TEST_F(SendKeysThreadTest, KeySettingsChangedWhileRunningTakeEffect) {
  CDevice& device = AddDevice(0);
  // The line is on without a macro, and this pass records it as on.
  device.inputState[2] = 1;  // on, without a macro yet
  Pass();

  // A macro set on a line that is off plays on the line's next change.
  ChangeSettings(device, [&] { device.inputSendKeys[1].pressMacro[0] = Step(kKeyA); });
  Pass();
  EXPECT_EQ(keyboard_.text(), "");
  device.inputState[1] = 1;
  Pass();
  EXPECT_EQ(keyboard_.text(), "v65 ^65");

  // A line that turned on before its macro was set plays it at once.
  keyboard_.Clear();
  ChangeSettings(device, [&] {
    device.inputSendKeys[2].pressMacro[0] = Step(kKeyB);
    device.inputSendKeys[2].releaseMacro[0] = Step(kKeyC);
  });
  Pass();
  EXPECT_EQ(keyboard_.text(), "v66 ^66");

  // A held line repeats from when repeatWhileOn is set until it is cleared.
  keyboard_.Clear();
  ChangeSettings(device, [&] { device.inputSendKeys[1].repeatWhileOn = 1; });
  Pass();
  Pass();
  EXPECT_EQ(keyboard_.text(), "v65 ^65 v65 ^65");
  keyboard_.Clear();
  ChangeSettings(device, [&] { device.inputSendKeys[1].repeatWhileOn = 0; });
  Pass();
  EXPECT_EQ(keyboard_.text(), "");

  // A line that changed while disabled plays once it is enabled again.
  ChangeSettings(device, [&] { device.inputItemDisabled[2] = 1; });
  device.inputState[2] = 0;
  Pass();
  EXPECT_EQ(keyboard_.text(), "");
  ChangeSettings(device, [&] { device.inputItemDisabled[2] = 0; });
  Pass();
  EXPECT_EQ(keyboard_.text(), "v67 ^67");
}

}  // namespace
}  // namespace pvex
