/*
 * Tests HostOffsetMap, which serves OffsetRequest records against a host; each record holds a
 * kind, an offset or address, a size and a data buffer. Each test drives a RecordingHost. It sets
 * simulator variables and global bytes, sends a request through ProcessOffsetRequest by way of the
 * fixture's Read and Write helpers, and then compares the bytes returned, the globals stored or
 * the events the host recorded. Offset writes become simulator events, while offset reads are
 * computed from variables or copied from the global and flight images, and the address kinds read
 * and write raw 32-bit addresses. The number helpers from offset_conversions, concurrent use from
 * two threads and recovery from a fault inside the host are tested too.
 */
#include "simdata/offset_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <initializer_list>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/guarded_call.h"
#include "simdata/offset_conversions.h"
#include "simdata/offset_ids.h"
#include "tests/support/faulting_host.h"
#include "tests/support/recording_host.h"

namespace pvex {
namespace {

using testing::RecordingHost;
using Sent = RecordingHost::SentEvent;
namespace e = events;
namespace t = tokens;

// A global byte the map reads to choose between engine value columns; a zero or unreadable byte
// gives the first column.
constexpr uint32_t kSelectorDistance = 0x3605;

// Each test gets a fresh RecordingHost and a map bound to it; host is declared before map, so it
// is constructed first.
class OffsetMapTest : public ::testing::Test {
 protected:
  // Builds the request on the stack; the map reads into or writes from data for size bytes.
  void Request(uint32_t kind, uint32_t offset, uint32_t size, void* data) {
    OffsetRequest request = {kind, offset, size, data};
    map.ProcessOffsetRequest(&request);
  }
  // The default fill marks bytes the map leaves untouched; a read shorter than 8 bytes keeps the
  // fill in the high bytes unless a smaller fill is passed.
  uint64_t Read(uint32_t offset, uint32_t size = 8, uint64_t fill = 0xEEEEEEEEEEEEEEEE) {
    uint64_t value = fill;
    Request(kReadOffset, offset, size, &value);
    return value;
  }
  // Passes the address of a 64-bit value, so on a little-endian machine size picks its low bytes.
  void Write(uint32_t offset, uint32_t size, int64_t value) { Request(kWriteOffset, offset, size, &value); }

  RecordingHost host;
  HostOffsetMap map{host};
};

// --- number rules ---------------------------------------------------------------------------

TEST(OffsetConversionsTest, RoundHalfUpAndTruncation) {
  // The expected rounding matches truncating x + 0.5 toward zero: -2.7 + 0.5 = -2.2 gives -2, and
  // -2.5 + 0.5 = -2 gives -2.
  struct Case {
    double x;
    int32_t rounded;
    int64_t truncated;
  } const cases[] = {
      {2.5, 3, 2},
      {2.4, 2, 2},
      {-2.7, -2, -2},
      {-2.5, -2, -2},
      {0.5, 1, 0},
      {0.0, 0, 0},
      {-0.4, 0, 0},
      {65535.5, 65536, 65535},
      // Out of range keeps the low bits; NaN and infinities give 0.
      {18446744073709551616.0 + 4096.0, 4096, 4096},
      {std::nan(""), 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundHalfUp(c.x), c.rounded);
    EXPECT_EQ(TruncToInt64(c.x), c.truncated);
  }
  // 4294967297 is 2^32 + 1, and only the low 32 bits, 1, are kept.
  EXPECT_EQ(TruncToInt32(4294967297.0), 1);
  // -4294967295 is -(2^32 - 1), whose two's-complement low 32 bits are 1.
  EXPECT_EQ(TruncToInt32(-4294967295.0), 1);
}

// --- write effects --------------------------------------------------------------------------

struct EffectCase {
  // A write of value at offset with size bytes, made after the listed variables are set; expected
  // lists the events the host must record, in order.
  uint32_t offset;
  uint32_t size;
  int64_t value;
  std::vector<std::pair<uint32_t, double>> variables;
  std::vector<Sent> expected;
};

// Casts a negative parameter to the uint32_t form used for event parameters in these tables, so
// -700 becomes its two's-complement bits.
constexpr uint32_t P(int32_t parameter) { return static_cast<uint32_t>(parameter); }

// clang-format off
const EffectCase kEffectCases[] = {
    {0x023A, 2, 12, {}, {}},
    {0x023B, 2, 13, {}, {{e::kZuluHoursSet, 13}}},
    {0x023C, 2, 45, {}, {{e::kZuluMinutesSet, 45}}},
    {0x023E, 2, 200, {}, {{e::kZuluDaySet, 200}}},
    {0x0240, 2, 2004, {}, {{e::kZuluYearSet, 2004}}},
    {0x0262, 2, 5, {}, {{e::kPauseOn, 0}}},
    {0x0262, 2, 0, {}, {{e::kPauseOff, 0}}},
    {0x0280, 2, 1, {},
     {{e::kToggleLogoLights, 0}, {e::kToggleRecognitionLights, 0}, {e::kToggleWingLights, 0}, {e::kToggleNavLights, 0}}},
    {0x0280, 2, 2, {}, {}},
    {0x0280, 2, 0x0101, {}, {}},
    {0x0281, 1, 1, {}, {{e::kStrobesOn, 0}}},
    {0x0281, 1, 0, {}, {{e::kStrobesOff, 0}}},
    {0x0281, 2, 2, {}, {}},
    {0x028C, 2, 1, {}, {{e::kLandingLightsOn, 0}}},
    {0x028C, 2, 0, {}, {{e::kLandingLightsOff, 0}}},
    {0x034C, 2, 0x1234, {}, {{e::kAdfSet, 0x1234}}},
    {0x034E, 2, 0x2345, {}, {{e::kComRadioSet, 0x2345}}},
    {0x0350, 2, 0x1090, {}, {{e::kNav1RadioSet, 0x1090}}},
    {0x0352, 2, 0x1130, {}, {{e::kNav2RadioSet, 0x1130}}},
    {0x0354, 2, 0x7000, {}, {{e::kXpndrSet, 0x7000}}},
    {0x05D8, 2, 1, {}, {{e::kSmokeOn, 0}}},
    {0x05D8, 2, 0, {{t::kSmokeEnable, 1.0}}, {{e::kSmokeOff, 0}}},
    {0x07BC, 4, 1, {{t::kAutopilotActive, 0.0}}, {{e::kApMaster, 0}}},
    {0x07BC, 4, 1, {{t::kAutopilotActive, 1.7}}, {}},
    {0x07BC, 4, 0, {{t::kAutopilotActive, 1.0}}, {{e::kApMaster, 0}}},
    {0x07C0, 4, 1, {}, {{e::kApWingLevelerOn, 0}}},
    {0x07C0, 4, 0, {}, {{e::kApWingLevelerOff, 0}}},
    {0x07C4, 4, 1, {}, {{e::kApNav1Hold, 0}}},
    {0x07C4, 4, 1, {{t::kAutopilotNav1Lock, 1.0}}, {}},
    {0x07C8, 4, 3, {}, {{e::kApHdgHoldOn, 0}}},
    {0x07C8, 4, 0, {}, {{e::kApHdgHoldOff, 0}}},
    {0x07CC, 4, 16384, {}, {{e::kHeadingBugSet, 90}}},
    {0x07D0, 4, 1, {}, {{e::kApPanelAltitudeOn, 0}}},
    {0x07D0, 4, 0, {}, {{e::kApPanelAltitudeOff, 0}}},
    {0x07D4, 4, 19975372, {}, {{e::kApAltVarSetEnglish, 1000}}},
    {0x07D8, 4, 1, {}, {{e::kApAttHoldOn, 0}}},
    {0x07D8, 4, 0, {}, {{e::kApAttHoldOff, 0}}},
    {0x07DC, 4, 1, {}, {{e::kApAirspeedOn, 0}}},
    {0x07DC, 4, 0, {}, {{e::kApAirspeedOff, 0}}},
    {0x07E2, 2, 250, {}, {{e::kAutopilotPanelAirspeedSet, 250}}},
    {0x07E4, 4, 1, {}, {{e::kApMachOn, 0}}},
    {0x07E4, 4, 0, {}, {{e::kApMachOff, 0}}},
    {0x07E8, 4, 52429, {}, {{e::kApMachVarSet, 80}}},
    {0x07EC, 4, 1, {}, {{e::kApPanelVsOn, 0}}},
    {0x07EC, 4, 0, {}, {{e::kApPanelVsOff, 0}}},
    {0x07F2, 2, -700, {}, {{e::kApVsVarSetEnglish, P(-700)}}},
    {0x07FC, 4, 1, {}, {{e::kApLocHoldOn, 0}}},
    {0x07FC, 4, 0, {}, {{e::kApLocHoldOff, 0}}},
    {0x0800, 4, 1, {}, {{e::kApAprHoldOn, 0}}},
    {0x0800, 4, 0, {}, {{e::kApAprHoldOff, 0}}},
    {0x0804, 4, 1, {}, {{e::kApBcHoldOn, 0}}},
    {0x0804, 4, 0, {}, {{e::kApBcHoldOff, 0}}},
    {0x0808, 4, 1, {}, {{e::kYawDamperOn, 0}}},
    {0x0808, 4, 0, {}, {{e::kYawDamperOff, 0}}},
    {0x080C, 4, 1, {}, {{e::kAutoThrottleToGa, 0}}},
    {0x080C, 4, 1, {{t::kAutopilotTakeoffPowerActive, 1.0}}, {}},
    {0x0810, 4, 1, {}, {{e::kAutoThrottleArm, 0}}},
    {0x0810, 4, 0, {}, {}},
    {0x088C, 2, 1000, {}, {{0x1011C, 1000}}},
    {0x088E, 2, 1001, {}, {{0x10183, 1001}}},
    {0x0890, 2, 1002, {}, {{0x1017F, 1002}}},
    {0x0924, 2, 1003, {}, {{0x1011D, 1003}}},
    {0x0926, 2, 1004, {}, {{0x10184, 1004}}},
    {0x0928, 2, 1005, {}, {{0x10180, 1005}}},
    {0x09BC, 2, 1006, {}, {{0x1011E, 1006}}},
    {0x09BE, 2, 1007, {}, {{0x10185, 1007}}},
    {0x09C0, 2, 1008, {}, {{0x10181, 1008}}},
    {0x0A54, 2, -4096, {}, {{0x1011F, P(-4096)}}},
    {0x0A56, 2, 1010, {}, {{0x10186, 1010}}},
    {0x0A58, 2, 1011, {}, {{0x10182, 1011}}},
    {0x0BB2, 2, 100, {}, {{e::kElevatorSet, P(-100)}}},
    {0x0BB6, 2, -200, {}, {{e::kAileronSet, 200}}},
    {0x0BB8, 2, 300, {}, {}},
    {0x0BBA, 2, 16383, {}, {{e::kRudderSet, P(-16383)}}},
    {0x0BC0, 2, -500, {}, {{e::kElevatorTrimSet, P(-500)}}},
    {0x0BC4, 2, 200, {}, {{e::kBrakesLeft, 200}}},
    {0x0BC6, 2, 201, {}, {{e::kBrakesRight, 201}}},
    {0x0BD0, 2, 1, {}, {{e::kSpoilersOn, 0}}},
    {0x0BD0, 2, 0, {}, {{e::kSpoilersOff, 0}}},
    {0x0BD0, 2, 2, {}, {}},
    {0x0BE8, 2, 0, {}, {{e::kGearUp, 0}}},
    {0x0BE8, 2, 16383, {}, {{e::kGearDown, 0}}},
    {0x0BE8, 2, 8000, {}, {}},
    {0x0C1A, 2, 512, {}, {{e::kSimRateSet, 512}}},
    {0x0C4E, 2, 90, {}, {{e::kVor1Set, 90}}},
    {0x3100, 1, 3, {}, {{e::kEnginePrimer, 3}}},
    {0x3100, 1, 0xFF, {}, {{e::kEnginePrimer, P(-1)}}},
    {0x3101, 1, 1, {}, {{e::kToggleMasterAlternator, 0}}},
    {0x3101, 1, 1, {{t::kMasterAlternator, 257.0}}, {}},  // compared by the low byte
    {0x3102, 1, 0, {{t::kMasterBattery, 1.0}}, {{e::kToggleMasterBattery, 0}}},
    {0x3103, 1, 1, {}, {{e::kToggleAvionicsMaster, 0}}},
    {0x3104, 1, 2, {}, {{e::kFuelPump, 2}}},
    {0x3105, 1, 1, {}, {{e::kRadioVor1IdentEnable, 0}}},
    {0x3105, 1, 2, {}, {{e::kRadioVor1IdentDisable, 0}}},
    {0x3106, 1, 1, {}, {{e::kRadioVor2IdentEnable, 0}}},
    {0x3106, 1, 0, {}, {{e::kRadioVor2IdentDisable, 0}}},
    {0x3107, 1, 1, {}, {{e::kRadioAdfIdentEnable, 0}}},
    {0x3107, 1, 0, {}, {{e::kRadioAdfIdentDisable, 0}}},
    {0x3118, 2, 0x2345, {}, {{e::kCom2RadioSet, 0x2345}}},
    {0x311A, 2, 0x1995, {}, {{e::kComStbyRadioSet, 0x1995}}},
    {0x311C, 2, 0x2200, {}, {{e::kCom2StbyRadioSet, 0x2200}}},
    {0x311E, 2, 0x1110, {}, {{e::kNav1StbySet, 0x1110}}},
    {0x3120, 2, 0x1125, {}, {{e::kNav2StbySet, 0x1125}}},
    {0x3123, 1, 0x0F, {},
     {{e::kComStbyRadioSwitchTo, 0}, {e::kCom2RadioSwap, 0}, {e::kNav1RadioSwap, 0}, {e::kNav2RadioSwap, 0}}},
    {0x3123, 1, 0x04, {}, {{e::kCom2RadioSwap, 0}}},
    {0x3125, 1, 0x05, {}, {{0x10326, 0}, {0x10324, 0}}},  // engines 4 to 1: pumps 3 and 1 are off
    {0x3125, 1, 0x00, {{t::kEngine1FuelPumpOn + 1, 1.0}, {t::kEngine1FuelPumpOn + 3, 0.5}}, {{0x10327, 0}, {0x10325, 0}}},
    {0x3125, 1, 0x0F, {{t::kEngine1FuelPumpOn + 0, 1.0}, {t::kEngine1FuelPumpOn + 1, 1.0},
                       {t::kEngine1FuelPumpOn + 2, 1.0}, {t::kEngine1FuelPumpOn + 3, 1.0}}, {}},
    {0x31F4, 2, 1, {}, {{e::kPushbackSet, 0}}},
    {0x31F4, 2, 2, {}, {}},
};
// clang-format on

TEST_F(OffsetMapTest, WriteEffectsSendTheirEvents) {
  // Variables are reset before each case and records just before the write, so each case sees only
  // its own variables and its own events.
  for (const EffectCase& c : kEffectCases) {
    SCOPED_TRACE(::testing::Message() << "offset 0x" << std::hex << c.offset << " value " << std::dec << c.value);
    host.ClearVariables();
    for (const auto& [token, value] : c.variables) host.SetVariable(token, value);
    host.ClearRecords();
    Write(c.offset, c.size, c.value);
    EXPECT_EQ(host.events(), c.expected);
  }
}

TEST_F(OffsetMapTest, FlapPositions) {
  // Writes fall into bands: 0 is up; 1 to 3277 and every negative value give flaps 1; 3278 to
  // 6554, 6555 to 9831 and 9832 to 13108 give 2, 3 and down; 13109 to 16382 send nothing; and
  // 16383 or more give down.
  struct Case {
    int16_t value;
    uint32_t event;  // 0: none
  } const cases[] = {
      {0, e::kFlapsUp},       {1, e::kFlaps1},    {3277, e::kFlaps1}, {-5, e::kFlaps1},   {-32768, e::kFlaps1},
      {3278, e::kFlaps2},     {6554, e::kFlaps2}, {6555, e::kFlaps3}, {9831, e::kFlaps3}, {9832, e::kFlapsDown},
      {13108, e::kFlapsDown}, {13109, 0},         {13200, 0},         {16382, 0},         {16383, e::kFlapsDown},
      {32767, e::kFlapsDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    host.ClearRecords();
    Write(0x0BDC, 2, c.value);
    const std::vector<Sent> expected = c.event != 0 ? std::vector<Sent>{{c.event, 0}} : std::vector<Sent>{};
    EXPECT_EQ(host.events(), expected);
  }
}

// The bytes are stored first; the effect reads the latched value.
TEST_F(OffsetMapTest, LightsWriteStoresAndToggles) {
  // The stored bytes for offset 0x0280 sit in the global image at 0x3280.
  Write(0x0280, 2, 1);
  EXPECT_EQ(host.GetGlobal<uint16_t>(0x3280), 1);
  EXPECT_EQ(host.events().size(), 4u);
  host.ClearRecords();
  // Writing 2 still stores its bytes but sends none of the four toggles.
  Write(0x0280, 2, 2);
  EXPECT_EQ(host.GetGlobal<uint16_t>(0x3280), 2);
  EXPECT_TRUE(host.events().empty());
}

TEST_F(OffsetMapTest, ControlSurfaceWriteStoresNothingAndReadsGlobal) {
  // The global keeps 1234 after the write, the event carries the written value negated, and a read
  // returns the global.
  host.PutGlobal<int16_t>(0x3BB2, 1234);
  Write(0x0BB2, 2, 500);
  EXPECT_EQ(host.GetGlobal<int16_t>(0x3BB2), 1234);
  EXPECT_EQ(host.events(), (std::vector<Sent>{{e::kElevatorSet, P(-500)}}));
  EXPECT_EQ(Read(0x0BB2, 2, 0), 1234u);
}

// A 1-byte write replaces only the low byte of the freshly computed 16-bit value.
TEST_F(OffsetMapTest, ShortWriteIntoComputedOffsetKeepsHighByte) {
  // 0x1234 with its low byte replaced by 0x56 gives 0x1256; engine 3 is two strides on, at 0x09BC,
  // giving 0x0305.
  host.SetVariable(t::kEngine1ThrottleLeverPos, 0x1234);
  Write(0x088C, 1, 0x56);
  host.SetVariable(t::kEngine1ThrottleLeverPos + 2 * t::kEngineStride, 0x0300);
  Write(0x09BC, 1, 0x05);
  EXPECT_EQ(host.events(), (std::vector<Sent>{{0x1011C, 0x1256}, {0x1011E, 0x0305}}));
}

TEST_F(OffsetMapTest, EngineSelectorPicksColumn) {
  // Selector 0 reads the first token column as a truncated whole number, and a nonzero selector
  // reads the second one scaled, where 100.0 gives 16384; 0x98 further on is the next engine,
  // where 50.0 gives 8192.
  struct Case {
    uint32_t offset;
    uint8_t selector;
    uint32_t token;
    double value;
    uint64_t expected;
  } const cases[] = {
      {0x0896, 0, t::kEngine1N2Rpm, 55.5, 55},
      {0x0896, 1, t::kTurbEngine1N2, 55.5, 9093},  // 55.5 x 163.84 = 9093.12
      {0x0898, 0x80, t::kTurbEngine1N1, 100.0, 16384},
      {0x0896 + 0x98, 1, t::kTurbEngine1N2 + t::kTurbEngineStride, 50.0, 8192},
      {0x08BE, 0, t::kEngine1Egt, 2100.0, 2100},
      {0x08BE, 1, t::kGeneralEngine1Egt, 2100.0, 16384},
      {0x08BE, 1, t::kGeneralEngine1Egt, 2000.0, 15964},
      {0x08BE, 1, t::kGeneralEngine1Egt, 1000.0, 5380},
      {0x08E8, 0, t::kEngine1Cht, 412.5, 0},
      {0x08E8, 1, t::kRecipEngine1ChtDegr, 412.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset 0x" << std::hex << c.offset << " selector " << int{c.selector});
    host.ClearVariables();
    host.SetVariable(c.token, c.value);
    // Set for each case, since this byte decides which token the read uses.
    host.PutGlobal<uint8_t>(kSelectorDistance, c.selector);
    uint64_t expected = c.expected;
    if (c.offset == 0x08E8) std::memcpy(&expected, &c.value, sizeof expected);  // raw value bytes
    EXPECT_EQ(Read(c.offset), expected);
  }
}

// 0x10000 and 0x20000 start separate areas: a byte written in one never shows in the other.
TEST_F(OffsetMapTest, UserAreasAreSeparateAndBounded) {
  Write(0x10000, 1, 0x5A);
  EXPECT_EQ(Read(0x20000), 0u);
  EXPECT_EQ(Read(0x10000, 1, 0), 0x5Au);

  // A request running past an area's end keeps to the area: the excess is skipped on writes and
  // reads as zeros.
  Write(0x1FFFE, 8, 0x7766554433221100);
  // Only 2 bytes fit before 0x20000, so the write stores 0x1100 and the read gets zeros above
  // them.
  EXPECT_EQ(Read(0x1FFFE), 0x1100u);
  EXPECT_EQ(Read(0x20000), 0u);
  Write(0x0538, 4, 0x44332211);
  // The area at 0x0538 keeps one byte, so only 0x11 of the 4-byte write survives.
  EXPECT_EQ(Read(0x0538), 0x11u);
  EXPECT_EQ(Read(0x04E0), 0u);
  Write(0x2FFFF, 2, 0x2211);
  // The area's last byte takes 0x11, and the three bytes past the end read as zeros in place of
  // the 0xFFFFFFFF fill.
  EXPECT_EQ(Read(0x2FFFF, 4, 0xFFFFFFFF), 0x11u);
}

// A scratch area gives only its own bytes; the rest of a longer read is zero.
TEST_F(OffsetMapTest, LongRequestOnScratchAreaIsBounded) {
  host.SetVariable(t::kEngine1ThrottleLeverPos, 0x1234);
  // 0x088C reads the first engine's throttle lever variable.
  EXPECT_EQ(Read(0x088C), 0x1234u);
  host.SetVariable(t::kStallWarning, 1.0);
  EXPECT_EQ(Read(0x036C), 1u);

  // An 8-byte write to a 1-byte control uses only its low byte, 0x03, and sends one primer event.
  Write(0x3100, 8, 0x7766554433221103);
  EXPECT_EQ(host.events(), (std::vector<Sent>{{e::kEnginePrimer, 3}}));
  uint8_t big[64];
  std::memset(big, 0xEE, sizeof big);
  Request(kReadOffset, 0x3060, sizeof big, big);
  // Bytes 0 to 3 belong to the area and are not checked; every later byte must have been zeroed.
  for (size_t i = 4; i < sizeof big; ++i) ASSERT_EQ(big[i], 0) << i;
}

TEST_F(OffsetMapTest, LibrariesNotLoadedAreUnreadable) {
  host.PutGlobal<uint16_t>(0x3280, 7);
  host.PutGlobal<uint16_t>(0x3BC0, 9);
  host.PutGlobal<uint8_t>(kSelectorDistance, 1);
  host.SetVariable(t::kEngine1N2Rpm, 40.0);
  // With both images unloaded, offsets copied from them are skipped, while computed offsets still
  // read variables.
  host.SetGlobalLoaded(false);
  host.SetFlightLoaded(false);

  EXPECT_EQ(Read(0x0280, 2, 0xAAAA), 0xAAAAu) << "nothing copied";
  EXPECT_EQ(Read(0x3F04, 4, 0xBBBB), 0xBBBBu);
  // 0x0BC0 is handled like 0x0BB2 above; with no global image it reads as zero rather than keeping
  // the fill.
  EXPECT_EQ(Read(0x0BC0, 2, 0xCCCC), 0u);
  EXPECT_EQ(Read(0x0896, 2, 0), 40u) << "no selector byte: the first column";
  Write(0x0280, 2, 1);
  EXPECT_EQ(host.events().size(), 4u) << "the effect still runs from the latched value";

  host.SetGlobalLoaded(true);
  host.SetFlightLoaded(true);
  // Offset 0x3F04 is copied from the flight image at 0x1A0AC.
  host.flightImage()[0x1A0AC] = 0x42;
  EXPECT_EQ(Read(0x3F04, 1, 0), 0x42u);
  EXPECT_EQ(Read(0x0280, 2, 0), 7u);
}

TEST_F(OffsetMapTest, FuelQuantitySum) {
  host.SetVariable(t::kFuelQuantityCenter, 100.9);
  host.SetVariable(t::kFuelQuantityLeft, 200.9);
  host.SetVariable(t::kFuelQuantityRight, 300.9);
  // Each tank is truncated before the sum: 100 + 200 + 300 = 600, whereas summing first would give
  // 602.
  EXPECT_EQ(Read(0x30C8), 600u);
  host.SetVariable(t::kFuelQuantityCenter, 69400.0);
  // 69400 + 200 + 300 = 69900, kept to its low 16 bits, 4364.
  EXPECT_EQ(Read(0x30C8), (69400u + 500u) & 0xFFFF);
  // Values from the simulator too large for the sum's 64 bits still give its low 16 bits.
  constexpr double kHuge = 4611686018427393024.0;  // 2^62 + 0x1400
  for (uint32_t tank : {t::kFuelQuantityCenter, t::kFuelQuantityLeft, t::kFuelQuantityRight}) {
    host.SetVariable(tank, kHuge);
  }
  // Three times 0x1400 is 0x3C00, and 3 × 2^62 adds nothing to the low 16 bits.
  EXPECT_EQ(Read(0x30C8), 0x3C00u);
}

// --- raw addresses and texts: these need memory below 4 GiB ---------------------------------

// Whether the tests may hand the map addresses that fault. The Win32 range check probes under a
// structured exception handler, which Wine under the i386 emulator used here cannot recover from.
#if defined(_WIN32)
constexpr bool kProbeBadAddresses = false;
#else
constexpr bool kProbeBadAddresses = true;
#endif

// A readable and writable page followed by an inaccessible one, both at 32-bit addresses.
class LowPages {
 public:
  LowPages() {
#if defined(_WIN32)
    static uint8_t page[4096];
    readable_ = page;
#elif defined(MAP_32BIT)
    pageSize_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // MAP_32BIT places the mapping in the first 2 GiB, so its address fits the 32-bit offset field
    // of a request.
    void* at = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (at == MAP_FAILED) return;
    readable_ = static_cast<uint8_t*>(at);
    // Makes the second page inaccessible, so any access running past the first page faults.
    mprotect(readable_ + pageSize_, pageSize_, PROT_NONE);
    guarded_ = true;
#endif
  }
  ~LowPages() {
#if !defined(_WIN32) && defined(MAP_32BIT)
    if (readable_ != nullptr) munmap(readable_, 2 * pageSize_);
#endif
  }
  uint8_t* readable() const { return readable_; }
  // Whether the page after readable() faults (not arranged on Windows).
  bool guarded() const { return guarded_; }
  size_t pageSize() const { return pageSize_; }
  // Truncates a pointer to 32 bits; exact only for the low pages this class provides.
  static uint32_t Address(const void* at) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)); }

 private:
  uint8_t* readable_ = nullptr;
  size_t pageSize_ = 4096;
  bool guarded_ = false;
};

TEST_F(OffsetMapTest, RawAddressRequests) {
  LowPages pages;
  if (pages.readable() == nullptr) GTEST_SKIP() << "no memory below 4 GiB";
  // 16 bytes into the page, clear of both ends.
  const uint32_t address = LowPages::Address(pages.readable() + 16);

  uint32_t value = 0x11223344;
  Request(kWriteAddress, address, 4, &value);
  EXPECT_EQ(std::memcmp(pages.readable() + 16, &value, 4), 0);
  uint32_t back = 0;
  Request(kReadAddress, address, 4, &back);
  EXPECT_EQ(back, 0x11223344u);

  // Bad ranges are skipped; unknown kinds do nothing.
  back = 0xABCD;
  // Address 0 is rejected without any access; 0x10 is probed only where a faulting address can be
  // recovered from.
  Request(kReadAddress, 0, 4, &back);
  Request(kWriteAddress, 0, 4, &value);
  if (kProbeBadAddresses) {
    Request(kReadAddress, 0x10, 4, &back);
    Request(kWriteAddress, 0x10, 4, &value);
  }
  EXPECT_EQ(back, 0xABCDu);
  // Kinds 0 and 5 are not request kinds the map acts on.
  Request(0, address, 4, &back);
  Request(5, address, 4, &back);
  EXPECT_EQ(back, 0xABCDu);
  if (pages.guarded()) {
    // A 4-byte range starting 2 bytes before the inaccessible page: the whole request is skipped,
    // not just the part past the end.
    const uint32_t acrossEnd = LowPages::Address(pages.readable() + pages.pageSize() - 2);
    Request(kReadAddress, acrossEnd, 4, &back);
    EXPECT_EQ(back, 0xABCDu);
    Request(kWriteAddress, acrossEnd, 4, &value);
    // The write is not split: even the two bytes inside the readable page keep the zero of a fresh
    // anonymous mapping.
    EXPECT_EQ(pages.readable()[pages.pageSize() - 2], 0);
  }
  // Raw address requests never send events.
  EXPECT_TRUE(host.events().empty());
}

TEST_F(OffsetMapTest, IdentityTextsAndFlags) {
  LowPages pages;
  if (pages.readable() == nullptr) GTEST_SKIP() << "no memory below 4 GiB";
  uint8_t* const text = pages.readable();
  std::memcpy(text, "ABCDEFGH", 9);
  std::memcpy(text + 16, "XY", 3);
  text[32] = 0;

  // Each identity offset yields at most 6 characters followed by zeros to the end of the 8-byte
  // read; text + 2 starts at 'C', text + 32 is an empty text, and 0 is a null address.
  struct Case {
    uint32_t offset;
    uint32_t token;
    uint32_t textAt;  // 0: null address
    const char* expected;
  } const cases[] = {
      {0x3000, t::kVor1Identity, LowPages::Address(text), "ABCDEF"},
      {0x3006, t::kVor1Identity, LowPages::Address(text + 16), "XY"},
      {0x301F, t::kVor2Identity, LowPages::Address(text + 2), "CDEFGH"},
      {0x3025, t::kVor2Identity, 0, ""},
      {0x303E, t::kAdfIdentity, LowPages::Address(text + 32), ""},
      {0x3044, t::kAdfIdentity, kProbeBadAddresses ? 0x10u : 0u, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The high 32 bits of the variable are set to show that only the low 32 bits are taken as the
    // address.
    host.SetVariableBits(c.token, 0xFFFFFFFF00000000ull | c.textAt);
    char read[8];
    // The 0x7F fill shows whether every byte of the read was written.
    std::memset(read, 0x7F, sizeof read);
    Request(kReadOffset, c.offset, sizeof read, read);
    char expected[8] = {};
    std::memcpy(expected, c.expected, std::strlen(c.expected));
    EXPECT_EQ(std::memcmp(read, expected, sizeof read), 0);
  }
  // The text runs to the page end without a terminator; the read stops at the boundary and returns
  // the three characters without faulting.
  if (pages.guarded()) {
    uint8_t* tail = pages.readable() + pages.pageSize() - 3;
    std::memcpy(tail, "PQR", 3);  // no terminator before the inaccessible page
    host.SetVariableBits(t::kVor1Identity, LowPages::Address(tail));
    char read[6] = {};
    Request(kReadOffset, 0x3000, sizeof read, read);
    EXPECT_EQ(std::memcmp(read, "PQR\0\0\0", 6), 0);
  }

  host.SetVariableBits(t::kVor1Identity, LowPages::Address(text));
  host.SetVariableBits(t::kVor2Identity, LowPages::Address(text + 32));  // empty text
  host.SetVariableBits(t::kAdfIdentity, 0);
  host.SetIntVariable(t::kVor1Code, 65);  // odd; 65 / 64 = 1 is odd
  host.SetIntVariable(t::kVor2Code, -3);  // remainder -1: not odd
  // The second read changes the ADF identity and both codes, and only 0x02 stays set across the
  // two reads.
  EXPECT_EQ(Read(0x3300), 0x02u | 0x10u | 0x40u);
  host.SetVariableBits(t::kAdfIdentity, LowPages::Address(text + 16));
  host.SetIntVariable(t::kVor1Code, 128);
  host.SetIntVariable(t::kVor2Code, 7);
  EXPECT_EQ(Read(0x3300), 0x02u | 0x08u | 0x20u);
}

// --- two workers at once ---------------------------------------------------------------------

// The output worker's reads and the input worker's latched writes share the 16-bit scratch
// value; each request must see only its own.
// Natively only (ThreadSanitizer runs it): two threads running at once are unreliable under Wine
// on the i386 emulator this project's win32 tests run on.
#if !defined(_WIN32)
TEST_F(OffsetMapTest, ConcurrentRequestsDoNotMix) {
  // The reader always expects this value; any mixing with the writer's latched brake value would
  // show as a wrong read.
  host.SetVariable(t::kEngine1ThrottleLeverPos, 1000.0);
  constexpr int kRounds = 2000;
  int wrongReads = 0;
  std::thread reader([&] {
    for (int i = 0; i < kRounds; ++i) {
      uint16_t value = 0;
      OffsetRequest request = {kReadOffset, 0x088C, 2, &value};
      map.ProcessOffsetRequest(&request);
      if (value != 1000) ++wrongReads;
    }
  });
  // Each round writes the user area and then the brake, whose 16-bit value passes through the
  // scratch value the reader also uses.
  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i) {
      uint32_t counter = static_cast<uint32_t>(i);
      OffsetRequest request = {kWriteOffset, 0x10000, 4, &counter};
      map.ProcessOffsetRequest(&request);
      uint16_t brake = 7;
      request = {kWriteOffset, 0x0BC4, 2, &brake};
      map.ProcessOffsetRequest(&request);
    }
  });
  reader.join();
  writer.join();
  EXPECT_EQ(wrongReads, 0);
  const std::vector<Sent> sent = host.events();
  // Each brake write sends exactly one event, so the count equals kRounds.
  ASSERT_EQ(sent.size(), static_cast<size_t>(kRounds));
  for (const Sent& one : sent) ASSERT_EQ(one, (Sent{e::kBrakesLeft, 7}));
  // The last counter written is kRounds - 1.
  EXPECT_EQ(Read(0x10000, 4, 0), static_cast<uint64_t>(kRounds - 1));
}
#endif

// A fault in the simulator's code ends the request with zeros and leaves the map free: the next
// request, from another thread, completes instead of waiting for a lock that is never released.
TEST(OffsetMapFaultTest, AFaultInTheSimulatorEndsOnlyThatRequest) {
  RecordingHost inner;
  inner.SetVariable(t::kAutopilotAltitudeLockVar, 3000.0);
  // Set to fault on t::kAutopilotHeadingLockDir, the variable the 0x07CC read needs; inner holds
  // the altitude for the later request.
  testing::FaultingHost host(inner, t::kAutopilotHeadingLockDir);
  HostOffsetMap map(host);

  // Only the low 4 bytes are requested, so the high 4 keep the fill.
  uint64_t heading = 0xEEEEEEEEEEEEEEEE;
  OffsetRequest request = {kReadOffset, 0x07CC, 4, &heading};
  // As the output worker calls it: inside a guard of its own, which the fault never reaches.
  EXPECT_TRUE(GuardedCall([&] { map.ProcessOffsetRequest(&request); }));
  EXPECT_EQ(heading, 0xEEEEEEEE00000000u) << "the bytes asked for read as zero";

#if !defined(_WIN32)  // two threads at once are unreliable under Wine on the i386 emulator
  // Runs the next request on its own thread, so a lock left held would block that thread rather
  // than this test.
  std::packaged_task<uint32_t()> next([&map] {
    uint32_t altitude = 0;
    OffsetRequest again = {kReadOffset, 0x07D4, 4, &altitude};
    map.ProcessOffsetRequest(&again);
    return altitude;
  });
  std::future<uint32_t> altitude = next.get_future();
  // Detached, so a blocked request cannot hang the test at a join.
  std::thread(std::move(next)).detach();
  if (altitude.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the map stayed locked after the fault";
    std::_Exit(1);  // the waiting thread would outlive the map
  }
  // Uses the same factor as the effect table, where writing 19975372 sent 1000.
  EXPECT_EQ(altitude.get(), static_cast<uint32_t>(std::lround(3000.0 * 19975.37216078809)));
#endif
}

}  // namespace
}  // namespace pvex
