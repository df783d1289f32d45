/*
 * Drives the fixture's output worker one WorkStep at a time on a fake clock and checks the
 * resulting lamp states and driver writes. A lamp's state comes from a token source (a host
 * variable) and an offset source, selected by executeTabs, then forced by lampTest and flipped by
 * invert. A port is written only when its outputs' states, levels or values changed; multiplexed
 * words also carry a level. Further tests cover disabled and hardware-disabled outputs, driver
 * results, which devices are driven and in what order, and reads that fault. The last tests cover
 * settings changed through ChangeSettings and sharing one variable read per pass.
 */
#include "engine/output_thread.h"

#include <gtest/gtest.h>

#include <cstring>

#include "devices/settings_change.h"
#include "tests/unit/engine/output_worker_fixture.h"

namespace pvex {
namespace {

constexpr size_t kMuxFirst = kMuxOutputsPerPort;  // the first output of multiplexed port 1

using testing::OutputWorkerTest;

// The token source lights at variable = 1, the offset source at offset value = 1.
void SetSources(CDevice& device, uint32_t kind, size_t j, uint32_t tokenId, uint32_t offset) {
  // Chooses the direct or multiplexed array by kind, so one helper configures either kind of
  // output at index j.
  TokenOutputSettings& token = kind == kDirectOutputKind ? device.directOutputTokens[j] : device.muxOutputTokens[j];
  token.tokenId = tokenId;
  token.mode = 1;
  token.compareOp = 4;
  token.compareValue = 1;
  OffsetOutputSettings& source = kind == kDirectOutputKind ? device.directOutputOffsets[j] : device.muxOutputOffsets[j];
  source.offset = offset;
  source.size = 4;
  source.mode = 1;
  source.compareOp = 4;
  source.compareValue = 1;
}

// Per the cases, executeTabs 1 uses the token source and 2 the offset source. With 3 both sources
// at 1 still leave the lamp dark, and 0 is dark. lampTest lights the lamp whatever the tabs, and
// invert is applied after it, so an inverted lamp test is dark.
TEST_F(OutputWorkerTest, LampFollowsItsSourceLampTestAndInvert) {
  struct Case {
    const char* name;
    uint32_t executeTabs;
    uint8_t lampTest;
    uint8_t invert;
    int32_t variable;
    int32_t offsetValue;
    uint32_t lit;
  };
  const Case kCases[] = {
      {"token source lit", 1, 0, 0, 1, 0, 1},
      {"token source dark", 1, 0, 0, 0, 1, 0},
      {"token source inverted", 1, 0, 1, 1, 0, 0},
      {"offset source lit", 2, 0, 0, 0, 1, 1},
      {"offset source dark", 2, 0, 0, 1, 0, 0},
      {"both tabs are dark", 3, 0, 0, 1, 1, 0},
      {"both tabs inverted are lit", 3, 0, 1, 1, 1, 1},
      {"no tab is dark", 0, 0, 0, 1, 1, 0},
      {"lamp test without a source is lit", 0, 1, 0, 0, 0, 1},
      {"lamp test with both tabs is lit", 3, 1, 0, 0, 0, 1},
      {"lamp test inverted is dark", 1, 1, 1, 1, 1, 0},
  };
  for (const Case& c : kCases) {
    // Each case puts a fresh device into slot 0, replacing the last one. Its first step writes
    // each port once, which is why exactly one direct and one multiplexed write are expected.
    CDevice& device = AddDevice({/*direct*/ 0, /*multiplexed*/ 1});
    for (const auto& [kind, j] : {std::pair{kDirectOutputKind, size_t{0}}, std::pair{kMuxOutputKind, kMuxFirst}}) {
      SetSources(device, kind, j, kTokenId, kUserOffset);
      OutputConditions& conditions = kind == kDirectOutputKind ? device.directOutputConditions[j]
                                                               : device.muxOutputConditions[j];
      conditions.executeTabs = c.executeTabs;
      conditions.lampTest = c.lampTest;
      conditions.invert = c.invert;
    }
    host_.SetIntVariable(kTokenId, c.variable);
    WriteUserOffset(c.offsetValue);
    // Writes are cleared after setup, so the checks below see only this step's writes.
    ClearWrites();
    Step();
    EXPECT_EQ(device.directOutputStates[0] & 1, c.lit) << c.name;
    EXPECT_EQ(device.muxOutputStates[kMuxFirst] & 1, c.lit) << c.name;
    ASSERT_EQ(driver_.directWrites.size(), 1u) << c.name;
    ASSERT_EQ(driver_.muxWrites.size(), 1u) << c.name;
    // A direct word carries only the state bit.
    EXPECT_EQ(driver_.directWrites[0].words[0], c.lit) << c.name;
    // Multiplexed words carry the level (10 by default) in bits 1 to 7.
    EXPECT_EQ(driver_.muxWrites[0].words[0], (10u << 1) | c.lit) << c.name;
  }
}

// An 8-byte offset source is read as a signed 64-bit integer, so the compare value must be the
// integer the bits spell. The float 1.0 matches 4607182418800017408, not 1.0, and all ones equals
// -1.
TEST_F(OutputWorkerTest, OffsetSourceOfSize8IsASigned64BitInteger) {
  struct Case {
    const char* name;
    uint64_t stored;
    double compareValue;
    uint32_t lit;
  };
  constexpr uint64_t kFloatOne = 0x3FF0000000000000;  // the bits of the 64-bit float 1.0
  const Case kCases[] = {
      {"a float compares as its bit pattern", kFloatOne, 4607182418800017408.0, 1},
      {"not as the float", kFloatOne, 1.0, 0},
      {"all ones is -1", ~uint64_t{0}, -1, 1},
  };
  for (const Case& c : kCases) {
    // Written before AddDevice; the value stays in the host across cases while each case gets a
    // fresh device.
    WriteUserOffset(c.stored);
    CDevice& device = AddDevice({0});
    OffsetOutputSettings& source = device.directOutputOffsets[0];
    source.offset = kUserOffset;
    source.size = 8;
    source.mode = 1;
    source.compareOp = 4;
    source.compareValue = c.compareValue;
    device.directOutputConditions[0].executeTabs = kOutputTabOffset;
    Step();
    EXPECT_EQ(device.directOutputStates[0] & 1, c.lit) << c.name;
  }
}

TEST_F(OutputWorkerTest, OnlyPortsThatChangedAreWritten) {
  // Ports 0 and 1 are direct and port 2 is multiplexed; only output 3 of port 1 has a source, and
  // it uses the token tab.
  CDevice& device = AddDevice({0, 0, 1});
  SetSources(device, kDirectOutputKind, kDirectOutputsPerPort + 3, kTokenId, 0);  // port 1
  device.directOutputConditions[kDirectOutputsPerPort + 3].executeTabs = kOutputTabToken;
  // Multiplexed outputs are indexed across all ports, so port 2 starts at 2 * kMuxOutputsPerPort
  // even though ports 0 and 1 are direct.
  const size_t muxOutput = 2 * kMuxOutputsPerPort + 5;  // port 2

  Step();  // the first step writes every output port once
  EXPECT_EQ(driver_.directWrites.size(), 2u);
  EXPECT_EQ(driver_.muxWrites.size(), 1u);
  ClearWrites();
  Step();
  EXPECT_EQ(WriteCount(), 0u);

  // Only port 1 changes, so it is the only port rewritten, with word 3 now 1.
  host_.SetIntVariable(kTokenId, 1);
  Step();
  ASSERT_EQ(driver_.directWrites.size(), 1u);
  EXPECT_EQ(driver_.directWrites[0].port, 1);
  EXPECT_EQ(driver_.directWrites[0].words[3], 1u);
  EXPECT_EQ(WriteCount(), 1u);
  ClearWrites();

  // A level-only change rewrites its port once.
  device.muxOutputConditions[muxOutput].level = 4;
  Step();
  Step();
  ASSERT_EQ(driver_.muxWrites.size(), 1u);
  EXPECT_EQ(driver_.muxWrites[0].port, 2);
  // The level sits in bits 1 to 7 with the state bit 0, giving 4 << 1; the second Step writes
  // nothing because nothing changed again.
  EXPECT_EQ(driver_.muxWrites[0].words[5], 4u << 1);
  EXPECT_EQ(WriteCount(), 1u);
  // A direct output's level is never used.
  ClearWrites();
  device.directOutputConditions[0].level = 4;
  Step();
  EXPECT_EQ(WriteCount(), 0u);
}

// After a lit first pass the output is disabled and lampTest cleared. Its state bit stays 1 and
// nothing is written. A level change still rewrites the port as (3 << 1) | 1, and re-enabling lets
// the bit drop to give 3 << 1.
TEST_F(OutputWorkerTest, DisabledOutputKeepsItsStateBitWhileItsLevelFollows) {
  CDevice& device = AddDevice({1});
  device.muxOutputConditions[0].lampTest = 1;
  Step();
  ASSERT_EQ(device.muxOutputStates[0], (10u << 1) | 1);
  ClearWrites();

  device.muxOutputItemDisabled[0] = 1;
  device.muxOutputConditions[0].lampTest = 0;
  Step();
  EXPECT_EQ(WriteCount(), 0u) << "the state bit of a disabled output stays";
  EXPECT_EQ(device.muxOutputStates[0], (10u << 1) | 1);

  device.muxOutputConditions[0].level = 3;
  Step();
  ASSERT_EQ(driver_.muxWrites.size(), 1u);
  EXPECT_EQ(driver_.muxWrites[0].words[0], (3u << 1) | 1);
  ClearWrites();

  device.muxOutputItemDisabled[0] = 0;
  Step();
  ASSERT_EQ(driver_.muxWrites.size(), 1u);
  EXPECT_EQ(driver_.muxWrites[0].words[0], 3u << 1);
}

// Output 2 is forced lit, but its hardware is disabled, so its stored value stays 0. Setting the
// value by hand to 1 makes the port be rewritten with word 2 = 1, and directOutputSent records
// what went out.
TEST_F(OutputWorkerTest, OutputWithoutHardwareKeepsItsValueAndIsStillWritten) {
  CDevice& device = AddDevice({0});
  device.directOutputHardwareEnabled[2] = 0;
  device.directOutputConditions[2].lampTest = 1;
  Step();
  EXPECT_EQ(device.directOutputValues[2], 0u);
  ClearWrites();

  device.directOutputValues[2] = 1;  // the value it had when its hardware was last enabled
  Step();
  ASSERT_EQ(driver_.directWrites.size(), 1u);
  EXPECT_EQ(driver_.directWrites[0].words[2], 1u);
  EXPECT_EQ(device.directOutputSent[2], 1u);
}

// Port 0 is direct, port 1 multiplexed and port 2 takes the display path, so a full step is three
// writes, one of them a display write. Results 0 and 2 keep the card connected. kWriteFailed
// disconnects it after all three ports are written. A driver without the write procedure writes
// nothing and stays connected. portWritePending is cleared in every case.
TEST_F(OutputWorkerTest, WriteResultsAndMissingProcedures) {
  struct Case {
    const char* name;
    bool bound;
    int result;
    uint32_t connected;
    size_t writesInStep;
  };
  const Case kCases[] = {
      {"success", true, 0, 1, 3},
      {"other results are success", true, 2, 1, 3},
      // The remaining ports of the step are still written.
      {"a failed card is disconnected", true, kWriteFailed, 0, 3},
      {"a missing procedure writes nothing", false, 0, 1, 0},
  };
  for (const Case& c : kCases) {
    CDevice& device = AddDevice({0, 1, 1});
    device.portConditions[2].overrideSegments = 1;
    device.portConditions[2].appliedOverride = 1;  // the display path
    driver_.writeBound = c.bound;
    driver_.writeResult = c.result;
    ClearWrites();
    Step();
    EXPECT_EQ(WriteCount(), c.writesInStep) << c.name;
    EXPECT_EQ(driver_.displayWrites.size(), c.writesInStep > 0 ? 1u : 0u) << c.name;
    EXPECT_EQ(device.connected, c.connected) << c.name;
    for (size_t p = 0; p < 3; ++p) EXPECT_EQ(device.portWritePending[p], 0u) << c.name << ", port " << p;

    // A disconnected device is skipped; a connected one has nothing new to write.
    device.directOutputConditions[0].lampTest = 1;
    ClearWrites();
    Step();
    // The new lamp-test change is written only while the card is both connected and has the write
    // procedure.
    EXPECT_EQ(driver_.directWrites.size(), c.connected != 0 && c.bound ? 1u : 0u) << c.name;
  }
}

// Only slots 2 and 7 are driven, in slot order. The rest are excluded: slot 4 is disconnected,
// slot 5's port is an input, slot 6's port is absent and slot 8's port mode is 2. The worker then
// waits a full 10 ms after a pass before driving again.
TEST_F(OutputWorkerTest, DrivesConnectedDevicesInSlotOrderOncePer10Ms) {
  AddDevice({0}, /*slot=*/7);
  AddDevice({0}, /*slot=*/2).pendingRemoval = 1;  // still driven: only `connected` counts
  AddDevice({0}, /*slot=*/4).connected = 0;
  AddDevice({0}, /*slot=*/5).status.portIsInput[0] = 1;
  AddDevice({0}, /*slot=*/6).status.portPresent[0] = 0;
  AddDevice({2}, /*slot=*/8);  // a mode of neither kind
  Step();
  ASSERT_EQ(driver_.directWrites.size(), 2u);
  EXPECT_EQ(driver_.directWrites[0].driverHandle, 2u);
  EXPECT_EQ(driver_.directWrites[1].driverHandle, 7u);
  EXPECT_EQ(WriteCount(), 2u);

  table_.device(7)->directOutputConditions[0].lampTest = 1;
  ClearWrites();
  // WorkStep is called directly here, so only the time advanced by hand counts: 9 ms is too soon,
  // 10 ms is not.
  clock_.Advance(9);
  worker_.WorkStep();
  EXPECT_EQ(WriteCount(), 0u) << "9 ms after the last pass";
  clock_.Advance(1);
  worker_.WorkStep();
  EXPECT_EQ(WriteCount(), 1u);
}

TEST_F(OutputWorkerTest, FaultingReadsEvaluateOnZero) {
  testing::FaultingHost faultingHost(host_, kTokenId);
  testing::FaultingOffsetMap faultingMap;
  context_.host = &faultingHost;
  context_.offsets = &faultingMap;
  CDevice& device = AddDevice({0});
  // Both sources light at exactly 0; the faulting reads filled in 5 before they faulted.
  for (const auto& [j, tabs] : {std::pair{size_t{0}, kOutputTabToken}, std::pair{size_t{1}, kOutputTabOffset}}) {
    SetSources(device, kDirectOutputKind, j, kTokenId, kUserOffset);
    device.directOutputTokens[j].compareValue = 0;
    device.directOutputOffsets[j].compareValue = 0;
    device.directOutputConditions[j].executeTabs = tabs;
  }
  device.directOutputConditions[2].lampTest = 1;  // the pass goes on after the faults
  Step();
  EXPECT_EQ(device.directOutputStates[0] & 1, 1u);
  EXPECT_EQ(device.directOutputStates[1] & 1, 1u);
  EXPECT_EQ(device.directOutputStates[2] & 1, 1u);
  // A single direct write shows the whole port went out in one pass despite the two faults.
  EXPECT_EQ(driver_.directWrites.size(), 1u);
}

TEST_F(OutputWorkerTest, ALampConfiguredWhileRunningLightsWithinOnePass) {
  CDevice& device = AddDevice({0});
  host_.SetIntVariable(kTokenId, 1);
  Step();
  ClearWrites();
  // Sources set inside ChangeSettings between passes are picked up by the worker; the variable is
  // already 1, so output 4 lights on the very next step.
  ChangeSettings(device, [&] {
    SetSources(device, kDirectOutputKind, 4, kTokenId, 0);
    device.directOutputConditions[4].executeTabs = kOutputTabToken;
  });
  Step();
  ASSERT_EQ(driver_.directWrites.size(), 1u);
  EXPECT_EQ(driver_.directWrites[0].words[4], 1u);
}

// A host whose variable takes a new value at every read.
class TickingHost final : public SimulatorHost {
 public:
  void SendEvent(uint32_t, uint32_t) override {}
  void ReadVariable(VariableRecord* record) override {
    record->type = 1;
    const int32_t value = ++reads;
    std::memcpy(record->value, &value, sizeof value);
  }
  uint8_t* GlobalBase() override { return nullptr; }
  uint8_t* FlightBase() override { return nullptr; }
  int32_t reads = 0;
};

// Output 2 of the direct port and output 7 of the multiplexed port use the same variable. One read
// per pass feeds both, so each pass they agree: lit on the odd passes 1 and 3, dark on pass 2.
TEST_F(OutputWorkerTest, LampsOnOneVariableAgreeWithinAPass) {
  TickingHost ticking;
  context_.host = &ticking;
  CDevice& device = AddDevice({0, 1});
  // Lit while the value is odd: on a direct and on a multiplexed port.
  for (const auto& [kind, j] : {std::pair{kDirectOutputKind, size_t{2}}, std::pair{kMuxOutputKind, kMuxFirst + 7}}) {
    TokenOutputSettings& token = kind == kDirectOutputKind ? device.directOutputTokens[j] : device.muxOutputTokens[j];
    token.tokenId = kTokenId;
    token.mask = 1;
    (kind == kDirectOutputKind ? device.directOutputConditions[j] : device.muxOutputConditions[j]).executeTabs =
        kOutputTabToken;
  }
  for (int32_t pass = 1; pass <= 3; ++pass) {
    Step();
    EXPECT_EQ(ticking.reads, pass) << "one read per pass";
    EXPECT_EQ(device.directOutputStates[2] & 1, static_cast<uint32_t>(pass % 2));
    EXPECT_EQ(device.muxOutputStates[kMuxFirst + 7] & 1, static_cast<uint32_t>(pass % 2));
  }
}

}  // namespace
}  // namespace pvex
