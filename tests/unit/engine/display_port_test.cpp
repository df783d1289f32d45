/*
 * Checks how the output worker drives a port in display mode through the fake card driver.
 * AddDisplayDevice sets up one port with a display value, steps once so the multiplexed path takes
 * the display mode over, and clears that write. Each test then changes the device, steps, and
 * inspects the display writes, which come only when the text or level changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/output_thread.h"
#include "tests/unit/engine/output_worker_fixture.h"

namespace pvex {
namespace {

class DisplayPortTest : public testing::OutputWorkerTest {
 protected:
  // A device whose port 0 drives displays: value 0 is token kTokenId, 4 + 2 digits, limits
  // 0 .. 9999999; the first step (the multiplexed path, which takes the display mode over) is
  // done and its write cleared.
  CDevice& AddDisplayDevice() {
    CDevice& device = AddDevice({1});
    OutputConditions& port = device.portConditions[0];
    port.overrideSegments = 1;
    port.executeTabs = kOutputTabToken;
    port.level = 7;
    device.portDisplays[0].values[0] = Value(kTokenId, 0, 4, 2);
    // 123.456 with 4 integer and 2 decimal positions is the " 123.45" the tests expect.
    host_.SetVariable(kTokenId, 123.456);
    // The first step only takes the display mode over with one multiplexed write; clearing it lets
    // each test see only what follows.
    Step();
    EXPECT_EQ(port.appliedOverride, 1);
    EXPECT_EQ(driver_.muxWrites.size(), 1u);
    ClearWrites();
    return device;
  }

  // Maximum 9999999 keeps test values unclamped; the minimum and formatting fields keep their
  // defaults.
  static DisplayValue Value(uint32_t tokenId, uint32_t offset, uint8_t integerDigits, uint8_t decimalDigits) {
    DisplayValue value;
    value.tokenId = tokenId;
    value.offset = offset;
    value.integerDigits = integerDigits;
    value.decimalDigits = decimalDigits;
    value.maximum = 9999999;
    return value;
  }

  using FakeCardDriverWrite = testing::FakeCardDriver::Write;

  // The one display write of the next step.
  FakeCardDriverWrite StepAndTakeDisplayWrite() {
    Step();
    // Exactly one display write and no other write is expected.
    EXPECT_EQ(driver_.displayWrites.size(), 1u);
    EXPECT_EQ(WriteCount(), driver_.displayWrites.size());
    // With no display write a default Write is returned, so the caller's checks fail without
    // indexing an empty vector.
    FakeCardDriverWrite write = driver_.displayWrites.empty() ? FakeCardDriverWrite{} : driver_.displayWrites.back();
    ClearWrites();
    return write;
  }

  // The faulting host wraps host_ and faults on token 62; neither it nor the faulting map is used
  // until a case points context_ at it.
  static constexpr uint32_t kFaultingTokenId = 62;
  testing::FaultingHost faultingHost_{host_, kFaultingTokenId};
  testing::FaultingOffsetMap faultingMap_;
};

TEST_F(DisplayPortTest, TextAndLevelAreWrittenWhenTheyChange) {
  CDevice& device = AddDisplayDevice();
  FakeCardDriverWrite write = StepAndTakeDisplayWrite();
  EXPECT_EQ(write.port, 0);
  EXPECT_EQ(write.text, " 123.45");
  EXPECT_EQ(write.level, 7);
  EXPECT_EQ(device.ShownDisplayText(0), " 123.45");  // what the window's preview reads

  // Nothing changed, so nothing is written.
  Step();
  EXPECT_EQ(WriteCount(), 0u);

  // A level change alone rewrites the unchanged text.
  device.portConditions[0].level = 3;
  write = StepAndTakeDisplayWrite();
  EXPECT_EQ(write.text, " 123.45");
  EXPECT_EQ(write.level, 3);

  host_.SetVariable(kTokenId, 9.5);
  EXPECT_EQ(StepAndTakeDisplayWrite().text, "   9.50");
}

TEST_F(DisplayPortTest, LampTestShowsEightsUntilSwitchedOff) {
  CDevice& device = AddDisplayDevice();
  device.portConditions[0].lampTest = 1;
  // With lamp test on, eights fill the seven characters of the layout even though executeTabs 3
  // alone shows nothing.
  device.portConditions[0].executeTabs = 3;
  EXPECT_EQ(StepAndTakeDisplayWrite().text, "8888888");
  EXPECT_EQ(device.ShownDisplayText(0), "8888888");
  Step();
  EXPECT_EQ(WriteCount(), 0u);
  device.portConditions[0].lampTest = 0;
  device.portConditions[0].executeTabs = kOutputTabToken;
  EXPECT_EQ(StepAndTakeDisplayWrite().text, " 123.45");
}

TEST_F(DisplayPortTest, TextOfThePortsValues) {
  struct Case {
    const char* name;
    std::function<void(CDevice&)> setUp;
    const char* expected;
  };
  const Case kCases[] = {
      {"values are joined",
       [](CDevice& device) { device.portDisplays[0].values[1] = Value(kTokenId, 0, 2, 0); },
       " 123.4523"},
      {"bcd and comms on an offset",
       [this](CDevice& device) {
         // 0x2345 with bcd and comms gives the same "123.45" as the formatting table.
         DisplayValue& value = device.portDisplays[0].values[0];
         value = Value(0, kUserOffset, 3, 2);
         value.bcd = 1;
         value.comms = 1;
         WriteUserOffset(uint64_t{0x2345});
       },
       "123.45"},
      {"an entry without a source ends the list",
       [](CDevice& device) { device.portDisplays[0].values[2] = Value(kTokenId, 0, 2, 0); },
       " 123.45"},
      {"a faulting read ends the list",
       [this](CDevice& device) {
         // Value 1 faults, so value 2 is never reached even though its token reads.
         context_.host = &faultingHost_;
         device.portDisplays[0].values[1] = Value(kFaultingTokenId, 0, 2, 0);
         device.portDisplays[0].values[2] = Value(kTokenId, 0, 2, 0);
       },
       " 123.45"},
      {"a faulting offset read ends the list",
       [this](CDevice& device) {
         // The faulting offset is in value 0, so the list ends before any text.
         context_.offsets = &faultingMap_;
         device.portDisplays[0].values[0] = Value(0, kUserOffset, 2, 0);
         device.portDisplays[0].values[1] = Value(kTokenId, 0, 2, 0);
       },
       ""},
      {"an unreadable variable shows as 0",
       [](CDevice& device) { device.portDisplays[0].values[0].tokenId = 99; },
       "    .  "},
      {"both tabs show nothing", [](CDevice& device) { device.portConditions[0].executeTabs = 3; },
       ""},
      {"values without digits are not set",
       [](CDevice& device) {
         device.portDisplays[0].values[0].integerDigits = 0;
         device.portDisplays[0].values[0].decimalDigits = 0;
       },
       ""},
  };
  for (const Case& c : kCases) {
    CDevice& device = AddDisplayDevice();
    // This differs from every expected text, so even an empty result is written and
    // StepAndTakeDisplayWrite finds it.
    device.displayLastText[0] = "previous";  // so that every outcome is written
    c.setUp(device);
    EXPECT_EQ(StepAndTakeDisplayWrite().text, c.expected) << c.name;
    // Some cases swap the host or offset map; restoring both keeps the next case on the normal
    // ones.
    context_.host = &host_;
    context_.offsets = &offsets_;
  }
}

TEST_F(DisplayPortTest, PortThatIsNotMultiplexedIsLeftAlone) {
  CDevice& device = AddDisplayDevice();
  // Cleared after the takeover: the display path must then leave the text, attribute and driver
  // alone, even with a new level.
  device.portIsMultiplexed[0] = 0;
  device.displayText[0] = "kept";
  device.portConditions[0].level = 2;
  Step();
  EXPECT_EQ(device.displayText[0], "kept");
  EXPECT_EQ(device.displayAttribute[0], 0);
  EXPECT_EQ(WriteCount(), 0u);
}

TEST_F(DisplayPortTest, SwitchingTheDisplayModeOffWritesAnEmptyTextOnce) {
  CDevice& device = AddDisplayDevice();
  EXPECT_EQ(StepAndTakeDisplayWrite().text, " 123.45");
  // Leaving display mode writes one empty text and resets appliedOverride; the port is then driven
  // as multiplexed, so lamp test on its output 0 sets bit 0 of the first word.
  device.portConditions[0].overrideSegments = 0;
  EXPECT_EQ(StepAndTakeDisplayWrite().text, "");
  EXPECT_EQ(device.ShownDisplayText(0), "");
  EXPECT_EQ(device.portConditions[0].appliedOverride, 0);
  device.muxOutputConditions[0].lampTest = 1;
  Step();
  ASSERT_EQ(driver_.muxWrites.size(), 1u);
  EXPECT_EQ(driver_.displayWrites.size(), 0u);
  EXPECT_EQ(driver_.muxWrites[0].words[0] & 1, 1u);
}

}  // namespace
}  // namespace pvex
