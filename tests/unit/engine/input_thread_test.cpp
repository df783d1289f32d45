#include "engine/input_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_table.h"
#include "devices/settings_change.h"
#include "engine/worker_requests.h"
#include "simdata/offset_map.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_driver.h"
#include "tests/support/recording_host.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_media.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_devices.h"

namespace pvex {
namespace {

using Event = testing::RecordingHost::SentEvent;

constexpr uint32_t kPressId = 0x10010;
constexpr uint32_t kReleaseId = 0x10011;
constexpr uint32_t kOffset = 0x0330;

// An offset map that keeps one value per offset and records each write with the number of
// simulator events sent before it.
class JournalOffsetMap final : public OffsetMap {
 public:
  struct Write {
    uint32_t offset;
    uint32_t value;
    size_t eventsBefore;
  };

  explicit JournalOffsetMap(testing::RecordingHost& host) : host_(host) {}

  void ProcessOffsetRequest(OffsetRequest* request) override {
    uint32_t& stored = values[request->offset];
    if (request->kind == kReadOffset) std::memcpy(request->data, &stored, request->size);
    if (request->kind == kWriteOffset) {
      stored = 0;
      std::memcpy(&stored, request->data, request->size);
      writes.push_back({request->offset, stored, host_.events().size()});
    }
  }

  std::map<uint32_t, uint32_t> values;
  std::vector<Write> writes;

 private:
  testing::RecordingHost& host_;
};

class InputThreadTest : public ::testing::Test {
 protected:
  InputThreadTest() : offsets_(host_) {
    context_.devices = &table_;
    context_.driver = &driver_;
    context_.host = &host_;
    context_.clock = &clock_;
    context_.log = &log_;
    context_.offsets = &offsets_;
    worker_ = std::make_unique<CInputThread>(nullptr, 0, context_);
  }

  CDevice& AddDevice(size_t slot, const std::string& name) {
    return testing::AddConnectedDevice(table_, slot, /*lines=*/8, name);
  }

  // FS Keys (press kPressId/1, release kReleaseId/0) and an offset increment on one line.
  static void Configure(CDevice& device, size_t line, uint32_t tabs) {
    device.inputConditions[line].executeTabs = tabs;
    FsKeysSettings& keys = device.inputFsKeys[line];
    keys.pressEventId = kPressId;
    keys.pressParameter = 1;
    keys.releaseEventId = kReleaseId;
    keys.releaseParameter = 0;
    OffsetSettings& offset = device.inputOffsets[line];
    offset.pressOffset = kOffset;
    offset.pressAction = 2;  // increment
    offset.pressIncrement = 1;
    offset.releaseOffset = kOffset;
    offset.releaseAction = 3;  // decrement
    offset.releaseDecrement = 1;
  }

  void Pass(uint32_t advanceMs = 10) {
    clock_.Advance(advanceMs);
    worker_->WorkStep();
  }
  size_t Presses() const { return Count(kPressId); }
  size_t Releases() const { return Count(kReleaseId); }
  size_t Count(uint32_t id) const {
    size_t count = 0;
    for (const Event& event : host_.events()) count += event.eventId == id ? 1 : 0;
    return count;
  }

  DeviceTable table_;
  testing::FakeCardDriver driver_;
  testing::RecordingHost host_;
  testing::FakeClock clock_;
  testing::RecordingLog log_;
  JournalOffsetMap offsets_;
  WorkerContext context_;
  std::unique_ptr<CInputThread> worker_;
};

TEST_F(InputThreadTest, StateChangesPerformTheActionsTheirTabsAllow) {
  struct Case {
    const char* name;
    uint32_t tabs;
    bool fsKeysSet;
    std::vector<uint8_t> states;  // one per pass
    std::vector<Event> events;
    size_t offsetWrites;
  } const kCases[] = {
      {"on, held, off", kInputTabFsKeys, true, {1, 1, 1, 0, 0}, {{kPressId, 1}, {kReleaseId, 0}}, 0},
      {"neither tab", 0, true, {1, 0}, {}, 0},
      {"send keys tab alone", kInputTabSendKeys, true, {1, 0}, {}, 0},
      {"offset tab alone", kInputTabOffsets, true, {1, 0}, {}, 2},
      {"both tabs", kInputTabFsKeys | kInputTabOffsets, true, {1, 0}, {{kPressId, 1}, {kReleaseId, 0}}, 2},
      {"FS Keys record not set", kInputTabFsKeys | kInputTabOffsets, false, {1, 0}, {}, 2},
      {"any value but 1 is off",
       kInputTabFsKeys,
       true,
       {2, 1, 3},
       {{kReleaseId, 0}, {kPressId, 1}, {kReleaseId, 0}},
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.DeleteAll();
    host_.ClearRecords();
    offsets_.writes.clear();
    CDevice& device = AddDevice(0, "Panel");
    Configure(device, 3, c.tabs);
    if (!c.fsKeysSet) device.inputFsKeys[3].Reset();
    for (uint8_t state : c.states) {
      driver_.SetInput(0, 3, state);
      Pass();
    }
    EXPECT_EQ(host_.events(), c.events);
    EXPECT_EQ(offsets_.writes.size(), c.offsetWrites);
  }
}

TEST_F(InputThreadTest, TheEventActionComesBeforeTheOffsetAction) {
  CDevice& device = AddDevice(0, "Panel");
  Configure(device, 0, kInputTabFsKeys | kInputTabOffsets);
  driver_.SetInput(0, 0, 1);
  Pass();
  driver_.SetInput(0, 0, 0);
  Pass();
  ASSERT_EQ(offsets_.writes.size(), 2u);
  EXPECT_EQ(offsets_.writes[0].eventsBefore, 1u);  // after the press event
  EXPECT_EQ(offsets_.writes[0].value, 1u);
  EXPECT_EQ(offsets_.writes[1].eventsBefore, 2u);  // after the release event
  EXPECT_EQ(offsets_.writes[1].value, 0u);

  // Without an offset map the events still go out.
  context_.offsets = nullptr;
  driver_.SetInput(0, 0, 1);
  Pass();
  EXPECT_EQ(Presses(), 2u);
  EXPECT_EQ(offsets_.writes.size(), 2u);
}

TEST_F(InputThreadTest, AHeldLineRepeatsAtItsRate) {
  CDevice& device = AddDevice(0, "Panel");
  Configure(device, 1, kInputTabFsKeys);
  device.inputFsKeys[1].repeatEnabled = 1;
  device.inputFsKeys[1].repeatRate = 200;
  driver_.SetInput(0, 1, 1);
  Pass();
  const uint32_t pressTime = clock_.NowMs();
  for (int pass = 0; pass < 100; ++pass) Pass();  // held for one second
  // The press, then one repeat on the first pass 200 ms after each sending: 4 or 5 in a
  // second, depending on where the passes fall; at an exact 10 ms pace, 5.
  EXPECT_EQ(Presses(), 1u + 5u);
  EXPECT_EQ(device.inputFsKeys[1].lastRepeatTime, pressTime + 1000);
  driver_.SetInput(0, 1, 0);
  for (int pass = 0; pass < 30; ++pass) Pass();
  EXPECT_EQ(Presses(), 6u);
  EXPECT_EQ(Releases(), 1u);

  // Without repeats a held line sends its press once and leaves the repeat time alone.
  device.inputFsKeys[1].repeatEnabled = 0;
  device.inputFsKeys[1].lastRepeatTime = 0;
  host_.ClearRecords();
  driver_.SetInput(0, 1, 1);
  for (int pass = 0; pass < 100; ++pass) Pass();
  EXPECT_EQ(Presses(), 1u);
  EXPECT_EQ(device.inputFsKeys[1].lastRepeatTime, 0u);
}

TEST_F(InputThreadTest, AFastChangeMultipliesThePressActions) {
  struct Case {
    uint8_t threshold;
    uint8_t multiplier;
    uint32_t gapMs;  // from the release to the next press
    size_t presses;  // performed by that press
  } const kCases[] = {
      {100, 4, 30, 4}, {100, 4, 150, 1}, {100, 8, 99, 8}, {0, 4, 10, 1},  // threshold 0 never multiplies
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "threshold " << int(c.threshold) << " gap " << c.gapMs);
    table_.DeleteAll();
    host_.ClearRecords();
    offsets_.writes.clear();
    CDevice& device = AddDevice(0, "Panel");
    Configure(device, 2, kInputTabFsKeys | kInputTabOffsets);
    device.inputConditions[2].fastRotaryThreshold = c.threshold;
    device.inputConditions[2].multiplier = c.multiplier;
    driver_.SetInput(0, 2, 1);
    Pass();
    driver_.SetInput(0, 2, 0);
    Pass();  // 10 ms after the press: a fast release, performed once
    EXPECT_EQ(Releases(), 1u);
    driver_.SetInput(0, 2, 1);
    Pass(c.gapMs);
    EXPECT_EQ(device.inputChangeInterval[2], c.gapMs);
    EXPECT_EQ(Presses(), 1u + c.presses);
    // The offset press repeats its write as often; the release wrote once.
    EXPECT_EQ(offsets_.writes.size(), 1u + 1u + c.presses);
  }
}

TEST_F(InputThreadTest, SkippedLinesKeepTheirPreviousState) {
  struct Case {
    const char* name;
    bool onHardware;
    bool disabled;
  } const kCases[] = {{"disabled by the user", true, true}, {"not on the hardware", false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.DeleteAll();
    host_.ClearRecords();
    CDevice& device = AddDevice(0, "Panel");
    Configure(device, 4, kInputTabFsKeys);
    device.inputHardwareEnabled[4] = c.onHardware ? 1 : 0;
    device.inputItemDisabled[4] = c.disabled ? 1 : 0;
    driver_.SetInput(0, 4, 1);
    Pass();
    Pass();
    EXPECT_EQ(device.inputState[4], 1);  // delivered
    EXPECT_EQ(device.inputPreviousState[4], 0);
    EXPECT_EQ(device.inputChangeTime[4], 0u);
    EXPECT_TRUE(host_.events().empty());
    // Enabled again, the change made meanwhile gives its press.
    device.inputHardwareEnabled[4] = 1;
    device.inputItemDisabled[4] = 0;
    Pass();
    EXPECT_EQ(host_.events(), (std::vector<Event>{{kPressId, 1}}));
  }
}

TEST_F(InputThreadTest, ClassifyInputSetsTheFlagsOfTheChange) {
  CDevice& device = AddDevice(0, "Panel");
  Configure(device, 0, kInputTabFsKeys | kInputTabOffsets);
  device.inputFsKeys[0].repeatEnabled = 1;
  device.inputState[0] = 1;
  EXPECT_TRUE(worker_->ClassifyInput(0, 0));
  EXPECT_EQ(worker_->due().pressDue, 1u);
  EXPECT_EQ(worker_->due().offsetPressDue, 1u);
  EXPECT_EQ(worker_->due().releaseDue + worker_->due().repeatDue + worker_->due().offsetReleaseDue, 0u);
  EXPECT_EQ(device.inputPreviousState[0], 1);
  EXPECT_EQ(device.inputChangeTime[0], clock_.NowMs());
  EXPECT_EQ(device.inputChangeInterval[0], clock_.NowMs());  // measured from clock value 0

  EXPECT_TRUE(worker_->ClassifyInput(0, 0));  // held
  EXPECT_EQ(worker_->due().repeatDue, 1u);
  EXPECT_EQ(worker_->due().pressDue + worker_->due().offsetPressDue, 0u);

  device.inputState[0] = 0;
  clock_.Advance(25);
  EXPECT_TRUE(worker_->ClassifyInput(0, 0));
  EXPECT_EQ(worker_->due().releaseDue, 1u);
  EXPECT_EQ(worker_->due().offsetReleaseDue, 1u);
  EXPECT_EQ(device.inputChangeInterval[0], 25u);

  EXPECT_FALSE(worker_->ClassifyInput(0, 0));  // off and unchanged
  EXPECT_FALSE(worker_->ClassifyInput(5, 0));  // empty slot
}

TEST_F(InputThreadTest, DriverResultsOfOneDeviceLeaveTheOthersScanned) {
  CDevice& failing = AddDevice(0, "Overhead");
  CDevice& slow = AddDevice(1, "Pedestal");
  CDevice& working = AddDevice(2, "Glareshield");
  for (CDevice* device : {&failing, &slow, &working}) Configure(*device, 0, kInputTabFsKeys);
  for (size_t card = 0; card < 3; ++card) driver_.SetInput(card, 0, 1);
  driver_.SetReadResult(0, kReadInputFailed);
  driver_.SetReadResult(1, kReadInputTimeout);

  Pass();
  Pass();
  Pass();
  EXPECT_EQ(failing.connected, 0u);
  EXPECT_EQ(slow.connected, 1u);
  EXPECT_EQ(log_.entries(), (std::vector<std::string>{
                                "Device Overhead Failed! Returned error code : 1\n",
                                "DoInputThread Pedestal - DEV_TIMEOUT\n",
                                "DoInputThread Pedestal - DEV_TIMEOUT\n",
                                "DoInputThread Pedestal - DEV_TIMEOUT\n",
                            }));
  EXPECT_EQ(host_.events(), (std::vector<Event>{{kPressId, 1}}));  // from the working card
  EXPECT_EQ(failing.inputState[0], 0);                             // nothing delivered
  EXPECT_EQ(driver_.readCalls, 1 + 3 + 3);

  // Any other result means nothing new.
  driver_.SetReadResult(1, 3);
  Pass();
  EXPECT_EQ(log_.entries().size(), 4u);
  EXPECT_EQ(host_.events().size(), 1u);
}

TEST_F(InputThreadTest, DevicesThatAreNotActiveAreNotRead) {
  struct Case {
    const char* name;
    void (*prepare)(CDevice&, testing::FakeCardDriver&);
    int readCalls;
  } const kCases[] = {
      {"active", [](CDevice&, testing::FakeCardDriver&) {}, 1},
      {"pending removal", [](CDevice& d, testing::FakeCardDriver&) { d.pendingRemoval = 1; }, 0},
      {"not connected", [](CDevice& d, testing::FakeCardDriver&) { d.connected = 0; }, 0},
      {"no inputs", [](CDevice& d, testing::FakeCardDriver&) { d.identity.inputCount = 0; }, 0},
      {"procedure missing", [](CDevice&, testing::FakeCardDriver& driver) { driver.readBound = false; }, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.DeleteAll();
    host_.ClearRecords();
    driver_.readCalls = 0;
    driver_.readBound = true;
    CDevice& device = AddDevice(7, "Panel");
    Configure(device, 0, kInputTabFsKeys);
    driver_.SetInput(7, 0, 1);
    c.prepare(device, driver_);
    Pass();
    worker_->WorkStep();  // within 10 ms of the last pass: gated
    EXPECT_EQ(driver_.readCalls, c.readCalls);
    EXPECT_EQ(host_.events().size(), c.readCalls == 1 && driver_.readBound ? 1u : 0u);
    EXPECT_TRUE(log_.entries().empty());
  }
}

// The worker keeps which lines may repeat; changes made through ChangeSettings while it runs
// take effect as if every record were read on every pass.
TEST_F(InputThreadTest, SettingsChangedWhileRunningTakeEffect) {
  CDevice& device = AddDevice(0, "Panel");
  device.inputConditions[1].executeTabs = kInputTabFsKeys;  // no event yet
  driver_.SetInput(0, 1, 1);
  Pass();
  EXPECT_TRUE(host_.events().empty());

  // Events set on a held line: its release sends them, its next press too.
  ChangeSettings(device, [&] { Configure(device, 1, kInputTabFsKeys); });
  Pass();
  EXPECT_TRUE(host_.events().empty());
  driver_.SetInput(0, 1, 0);
  Pass();
  driver_.SetInput(0, 1, 1);
  Pass();
  EXPECT_EQ(host_.events(), (std::vector<Event>{{kReleaseId, 0}, {kPressId, 1}}));

  // Repeats switched on for the held line: a repeat at once (none was sent before), then one
  // every 50 ms; switched off, none.
  host_.ClearRecords();
  ChangeSettings(device, [&] {
    device.inputFsKeys[1].repeatEnabled = 1;
    device.inputFsKeys[1].repeatRate = 50;
  });
  for (int pass = 0; pass < 10; ++pass) Pass();
  EXPECT_EQ(Presses(), 2u);
  ChangeSettings(device, [&] { device.inputFsKeys[1].repeatEnabled = 0; });
  for (int pass = 0; pass < 10; ++pass) Pass();
  EXPECT_EQ(Presses(), 2u);
}

// "Test" on a page: the line's actions once, whatever its tabs, multiplier and states say; the
// press file is opened, the release file is not; the line's states and repeat timing stay.
TEST_F(InputThreadTest, ARequestedTestPerformsTheLinesActionsOnce) {
  testing::TempFolder folder("pvex_input_test");
  testing::RecordingMedia media;
  testing::RecordingShell shell;
  WorkerRequests requests;
  context_.media = &media;
  context_.shell = &shell;
  context_.requests = &requests;
  worker_ = std::make_unique<CInputThread>(nullptr, 0, context_);  // with the sound ports

  CDevice& device = AddDevice(0, "Panel");
  Configure(device, 2, /*tabs=*/0);
  device.inputConditions[2].multiplier = 4;
  device.inputConditions[2].fastRotaryThreshold = 255;
  FsKeysSettings& keys = device.inputFsKeys[2];
  keys.pressFile = folder.File("checklist.txt");
  keys.releaseFile = folder.File("after.txt");
  keys.repeatEnabled = 1;
  offsets_.values[kOffset] = 7;

  ASSERT_TRUE(requests.inputTests.Post({0, &device, 2, InputTestKind::kFsKeys}));
  ASSERT_TRUE(requests.inputTests.Post({0, &device, 2, InputTestKind::kOffsets}));
  Pass();
  EXPECT_FALSE(requests.inputTests.Pending());
  EXPECT_EQ(host_.events(), (std::vector<Event>{{kPressId, 1}, {kReleaseId, 0}}));
  ASSERT_EQ(shell.opened().size(), 1u);
  EXPECT_EQ(shell.opened()[0].target, keys.pressFile);
  // The increment on press, the decrement on release.
  ASSERT_EQ(offsets_.writes.size(), 2u);
  EXPECT_EQ(offsets_.writes[0].value, 8u);
  EXPECT_EQ(offsets_.writes[1].value, 7u);
  EXPECT_EQ(device.inputPreviousState[2], 0);
  EXPECT_EQ(device.inputChangeTime[2], 0u);
  EXPECT_EQ(keys.lastRepeatTime, 0u);

  // Another device in the slot, an empty slot, a line the card does not have: nothing.
  CDevice& other = AddDevice(1, "Other");
  Configure(other, 2, /*tabs=*/0);
  host_.ClearRecords();
  ASSERT_TRUE(requests.inputTests.Post({0, &other, 2, InputTestKind::kFsKeys}));
  ASSERT_TRUE(requests.inputTests.Post({3, &device, 2, InputTestKind::kFsKeys}));
  ASSERT_TRUE(requests.inputTests.Post({0, &device, 8, InputTestKind::kFsKeys}));
  Pass();
  EXPECT_TRUE(host_.events().empty());
  EXPECT_FALSE(requests.inputTests.Pending());
}

}  // namespace
}  // namespace pvex
