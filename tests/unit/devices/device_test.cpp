/*
 * Tests CDevice. A new device starts with set values. CopyIdentity clamps counts and terminates
 * texts from a driver's identity. CopyStatus derives which ports are multiplexed. ItemsOfPort
 * splits items between ports. Device data falls into settings records, item flags and runtime
 * state, and each test checks which share ClearItem, HasSettings, ClearSettings, CopySettings and
 * CopyItemFlags touch. Devices are kept on the heap through NewDevice.
 */
#include "devices/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace pvex {
namespace {

// Texts are assigned from std::string values: assigning a literal trips a false -Wrestrict of the
// 32-bit compiler.
using namespace std::string_literals;

// Devices are about a megabyte: tests keep them on the heap (the Win32 main stack is 1 MiB).
std::unique_ptr<CDevice> NewDevice() { return std::make_unique<CDevice>(); }

// All is true when every element of a fixed-size array equals expected. T is deduced from both
// arguments, so expected must have the exact element type, which is why callers write 1u or
// uint8_t{0}.
template <class T, size_t N>
bool All(const T (&values)[N], T expected) {
  return std::all_of(std::begin(values), std::end(values), [expected](T v) { return v == expected; });
}

TEST(DeviceTest, NewDeviceHoldsItsInitialValues) {
  const auto device = NewDevice();

  EXPECT_EQ(device->settingsEnabled, 1u);
  EXPECT_EQ(device->connected, 0u);
  EXPECT_EQ(device->autoCreated, 0u);
  EXPECT_EQ(device->pendingRemoval, 0u);
  EXPECT_EQ(device->deviceTreeItem, nullptr);

  // A new identity is zero in every byte except infoLong1 = 3. The memcmp covers padding as well
  // as fields.
  DeviceIdentity identity{};
  identity.infoLong1 = 3;
  EXPECT_EQ(std::memcmp(&device->identity, &identity, sizeof identity), 0);
  DeviceStatus status{};
  // A new status is all zero except portIsInput, which is 1 for every port.
  std::fill(std::begin(status.portIsInput), std::end(status.portIsInput), uint8_t{1});
  EXPECT_EQ(std::memcmp(&device->status, &status, sizeof status), 0);

  // Pending writes, multiplexed ports and hardware-enabled items all start at 1, while disabled
  // flags start at 0.
  EXPECT_TRUE(All(device->portWritePending, 1u));
  EXPECT_TRUE(All(device->portIsMultiplexed, 1u));
  EXPECT_TRUE(All(device->inputHardwareEnabled, 1u));
  EXPECT_TRUE(All(device->directOutputHardwareEnabled, 1u));
  EXPECT_TRUE(All(device->muxOutputHardwareEnabled, 1u));
  EXPECT_TRUE(All(device->inputItemDisabled, 0u));
  EXPECT_TRUE(All(device->directOutputItemDisabled, 0u));
  EXPECT_TRUE(All(device->muxOutputItemDisabled, 0u));

  EXPECT_TRUE(All(device->inputState, uint8_t{0}));
  EXPECT_TRUE(All(device->inputPreviousState, uint8_t{0}));
  EXPECT_TRUE(All(device->sendKeysPreviousState, uint8_t{0}));
  EXPECT_TRUE(All(device->inputChangeInterval, 0u));
  EXPECT_TRUE(All(device->inputChangeTime, 0u));
  EXPECT_TRUE(All(device->directOutputStates, 0u));
  EXPECT_TRUE(All(device->directOutputValues, uint8_t{0}));
  EXPECT_TRUE(All(device->directOutputSent, uint8_t{0}));
  EXPECT_TRUE(All(device->muxOutputStates, 0u));
  EXPECT_TRUE(All(device->muxOutputValues, uint8_t{0}));
  EXPECT_TRUE(All(device->muxOutputSent, uint8_t{0}));
  EXPECT_TRUE(All(device->displayAttribute, uint8_t{0}));
  EXPECT_TRUE(All(device->displayText, std::string()));
  EXPECT_TRUE(All(device->displayLastText, std::string()));

  // Every tree item handle starts null.
  const TreeItemHandle none = nullptr;
  EXPECT_TRUE(All(device->inputTreeItems, none));
  EXPECT_TRUE(All(device->inputFolderItems, none));
  EXPECT_TRUE(All(device->directOutputTreeItems, none));
  EXPECT_TRUE(All(device->muxOutputTreeItems, none));
  EXPECT_TRUE(All(device->portDisplayTreeItems, none));

  // A new device has no settings and no ports.
  EXPECT_FALSE(device->HasSettings());
  EXPECT_EQ(device->portCount(), 0u);
}

// An identity as a hostile driver might report it: every byte 0xFF, no text terminated.
DeviceIdentity HostileIdentity() {
  // The identity is left uninitialised and then overwritten with 0xFF in every byte.
  DeviceIdentity identity;
  std::memset(&identity, 0xFF, sizeof identity);
  return identity;
}

// From an all-0xFF identity, CopyIdentity zeroes unusedWord and both paddings and caps the counts
// at 512, 512, 2000 and 24. It terminates the three text fields at their last byte and cuts the
// serial to three characters. Every other byte is kept.
TEST(DeviceTest, CopyIdentityTakesTheListedFieldsClampedAndTerminated) {
  const auto device = NewDevice();
  device->CopyIdentity(HostileIdentity());

  DeviceIdentity expected = HostileIdentity();
  expected.unusedWord = 0;  // neither taken over nor stored
  expected.padding1 = 0;
  expected.padding2 = 0;
  expected.inputCount = 512;
  expected.directOutputCount = 512;
  expected.muxOutputCount = 2000;
  expected.portCount = 24;
  expected.modelName[kIdentityTextSize - 1] = '\0';
  expected.deviceName[kIdentityTextSize - 1] = '\0';
  expected.auxiliaryText[kIdentityTextSize - 1] = '\0';
  expected.serialNumber[3] = '\0';
  // Comparing the raw bytes shows that nothing outside the listed changes differs from the source.
  EXPECT_EQ(std::memcmp(&device->identity, &expected, sizeof expected), 0);
  EXPECT_EQ(std::strlen(device->identity.deviceName), kIdentityTextSize - 1);
  EXPECT_EQ(std::strlen(device->identity.serialNumber), 3u);

  // A later, ordinary identity replaces every text byte, not only the leading characters.
  DeviceIdentity plain{};
  std::strcpy(plain.deviceName, "Panel");
  std::strcpy(plain.serialNumber, "123");
  // The second copy rewrites every text byte: modelName becomes all NUL, and no 0xFF from the
  // first copy survives past the new terminators.
  device->CopyIdentity(plain);
  EXPECT_STREQ(device->identity.deviceName, "Panel");
  EXPECT_TRUE(std::all_of(device->identity.modelName, device->identity.modelName + kIdentityTextSize,
                          [](char c) { return c == '\0'; }));
  EXPECT_STREQ(device->identity.serialNumber, "123");
}

// Each count is kept up to its limit, and one above the limit is cut to the limit. The clamped
// value is what identity holds and what the accessors return.
TEST(DeviceTest, CopyIdentityKeepsCountsWithinTheLimits) {
  struct Case {
    uint16_t inputs, directOutputs, muxOutputs, ports;
  } const kCases[] = {{0, 0, 0, 0}, {48, 45, 56, 3}, {512, 512, 2000, 24}, {513, 513, 2001, 25}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.inputs);
    const auto device = NewDevice();
    DeviceIdentity identity{};
    identity.inputCount = c.inputs;
    identity.directOutputCount = c.directOutputs;
    identity.muxOutputCount = c.muxOutputs;
    identity.portCount = c.ports;
    device->CopyIdentity(identity);
    EXPECT_EQ(device->inputCount(), std::min<size_t>(c.inputs, kMaxInputs));
    EXPECT_EQ(device->directOutputCount(), std::min<size_t>(c.directOutputs, kMaxDirectOutputs));
    EXPECT_EQ(device->muxOutputCount(), std::min<size_t>(c.muxOutputs, kMaxMuxOutputs));
    EXPECT_EQ(device->portCount(), std::min<size_t>(c.ports, kMaxPorts));
    EXPECT_EQ(device->identity.inputCount, device->inputCount());
    EXPECT_EQ(device->identity.portCount, device->portCount());
  }
}

// CopyStatus copies the whole status except unusedBlock, which becomes zero. It then sets
// portIsMultiplexed to 1 only for ports below portCount that are present (any non-zero value), not
// input, and in mode 1. Every port at or above portCount keeps its initial 1.
TEST(DeviceTest, CopyStatusTakesAllButTheUnusedBlockAndDerivesMultiplexedPortsBelowPortCount) {
  struct Port {
    uint8_t present, isInput, mode;
    uint32_t multiplexed;
  } const kPorts[] = {
      {1, 0, 1, 1},  // present multiplexed output port
      {2, 0, 1, 1},  // any non-zero presence counts
      {0, 0, 1, 0},  // absent
      {1, 1, 1, 0},  // input port
      {1, 0, 0, 0},  // direct output port
      {1, 0, 2, 0},  // unknown mode
  };
  constexpr size_t kPortCount = std::size(kPorts);

  const auto device = NewDevice();
  DeviceIdentity identity{};
  identity.portCount = kPortCount;
  device->CopyIdentity(identity);

  DeviceStatus source;
  auto* bytes = reinterpret_cast<unsigned char*>(&source);
  // A position-dependent byte pattern (i * 7 + 1) makes a skipped or misplaced byte show up in the
  // memcmp.
  for (size_t i = 0; i < sizeof source; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  for (size_t p = 0; p < kMaxPorts; ++p) {
    // Ports at and above portCount look absent: they would turn 0 if they were looked at.
    const Port port = p < kPortCount ? kPorts[p] : Port{0, 1, 0, 0};
    source.portPresent[p] = port.present;
    source.portIsInput[p] = port.isInput;
    source.portMode[p] = port.mode;
  }
  device->CopyStatus(source);

  // The expected status is the source with unusedBlock cleared; nothing else may differ.
  DeviceStatus expected = source;
  std::memset(expected.unusedBlock, 0, sizeof expected.unusedBlock);
  EXPECT_EQ(std::memcmp(&device->status, &expected, sizeof expected), 0);
  for (size_t p = 0; p < kMaxPorts; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(device->portIsMultiplexed[p], p < kPortCount ? kPorts[p].multiplexed : 1u);
  }
}

// Each port gets items / ports items, and port p covers [p * size, (p + 1) * size). With 50 items
// and 3 ports, size is 16, port 2 covers 32 to 48, and items 48 and 49 belong to no port. With no
// ports, port 0 is the whole list and port 1 is empty at the end.
TEST(DeviceTest, ItemsOfPortSplitsEvenly) {
  struct Case {
    size_t items, ports, port, first, end;
  } const kCases[] = {
      {48, 3, 0, 0, 16},  {48, 3, 1, 16, 32}, {48, 3, 2, 32, 48},
      {50, 3, 2, 32, 48},  // the remainder belongs to no port
      {48, 3, 3, 48, 48},  // no such port
      {2, 3, 1, 0, 0},     // fewer items than ports
      {48, 0, 0, 0, 48},   // no ports: one group
      {48, 0, 1, 48, 48},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, " << c.ports << " ports, port " << c.port);
    const ItemRange range = ItemsOfPort(c.items, c.ports, c.port);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.end, c.end);
  }
}

// Gives every record of item i of every kind, and of port i, a setting.
void SetEveryRecord(CDevice& d, size_t i) {
  d.inputNotes[i].notes = d.inputConditions[i].notes = d.inputFsKeys[i].notes = "n"s;
  d.inputSendKeys[i].notes = d.inputOffsets[i].notes = "n"s;
  d.directOutputNotes[i].notes = d.directOutputConditions[i].notes = "n"s;
  d.directOutputTokens[i].notes = d.directOutputOffsets[i].notes = "n"s;
  d.muxOutputNotes[i].notes = d.muxOutputConditions[i].notes = "n"s;
  d.muxOutputTokens[i].notes = d.muxOutputOffsets[i].notes = "n"s;
  d.portNotes[i].notes = d.portConditions[i].notes = d.portDisplays[i].notes = "n"s;
}

// How many records of item i of a kind are set.
int SetRecords(const CDevice& d, ItemKind kind, size_t i) {
  switch (kind) {
    case kItemInput:
      return d.inputNotes[i].IsSet() + d.inputConditions[i].IsSet() + d.inputFsKeys[i].IsSet() +
             d.inputSendKeys[i].IsSet() + d.inputOffsets[i].IsSet();
    case kItemDirectOutput:
      return d.directOutputNotes[i].IsSet() + d.directOutputConditions[i].IsSet() +
             d.directOutputTokens[i].IsSet() + d.directOutputOffsets[i].IsSet();
    case kItemMuxOutput:
      return d.muxOutputNotes[i].IsSet() + d.muxOutputConditions[i].IsSet() + d.muxOutputTokens[i].IsSet() +
             d.muxOutputOffsets[i].IsSet();
    case kItemPort:
      return d.portNotes[i].IsSet() + d.portConditions[i].IsSet() + d.portDisplays[i].IsSet();
  }
  return -1;
}

// Items 5 and 6 are both set, and only item 5 of one kind is cleared each time. Item 6, the other
// kinds, the three disabled flags and the runtime fields must all stay.
TEST(DeviceTest, ClearItemResetsTheRecordsOfOneItemOnly) {
  const ItemKind kKinds[] = {kItemInput, kItemDirectOutput, kItemMuxOutput, kItemPort};
  const int kRecords[] = {5, 4, 4, 3};
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    SCOPED_TRACE(kKinds[k]);
    const auto device = NewDevice();
    SetEveryRecord(*device, 5);
    SetEveryRecord(*device, 6);
    // These runtime fields belong to the worker, and ClearItem must leave them unchanged.
    device->inputFsKeys[5].lastRepeatTime = 77;
    device->portConditions[5].appliedOverride = 1;
    device->inputItemDisabled[5] = device->directOutputItemDisabled[5] = device->muxOutputItemDisabled[5] = 1;

    device->ClearItem(kKinds[k], 5);

    for (size_t other = 0; other < std::size(kKinds); ++other) {
      EXPECT_EQ(SetRecords(*device, kKinds[other], 5), other == k ? 0 : kRecords[other]);
      EXPECT_EQ(SetRecords(*device, kKinds[other], 6), kRecords[other]);
    }
    EXPECT_EQ(device->inputItemDisabled[5] + device->directOutputItemDisabled[5] + device->muxOutputItemDisabled[5], 3u);
    EXPECT_EQ(device->inputFsKeys[5].lastRepeatTime, 77u);  // runtime state stays with the worker
    EXPECT_EQ(device->portConditions[5].appliedOverride, 1u);
  }

  const auto device = NewDevice();
  SetEveryRecord(*device, 23);
  // An index equal to the kind's maximum is out of range and is ignored, like the unknown kind
  // 2090 below. Item 23 keeps every record.
  device->ClearItem(kItemInput, kMaxInputs);
  device->ClearItem(kItemDirectOutput, kMaxDirectOutputs);
  device->ClearItem(kItemMuxOutput, kMaxMuxOutputs);
  device->ClearItem(kItemPort, kMaxPorts);
  device->ClearItem(static_cast<ItemKind>(2090), 23);
  for (size_t k = 0; k < std::size(kKinds); ++k) EXPECT_EQ(SetRecords(*device, kKinds[k], 23), kRecords[k]);
}

TEST(DeviceTest, HasSettingsAndClearSettingsCoverEveryRecordOfEveryItem) {
  // Each change touches the last index of its array (511, 1999 or 23), so HasSettings and
  // ClearSettings must cover each array to its end.
  const std::function<void(CDevice&)> kChanges[] = {
      [](CDevice& d) { d.inputNotes[511].description = "x"s; },
      [](CDevice& d) { d.inputConditions[511].executeTabs = kInputTabFsKeys; },
      [](CDevice& d) { d.inputFsKeys[511].repeatRate = 60; },
      [](CDevice& d) { d.inputSendKeys[511].pressMacro[0].key = 'A'; },
      [](CDevice& d) { d.inputOffsets[511].releaseAddress = 1; },
      [](CDevice& d) { d.directOutputNotes[511].notes = "x"s; },
      [](CDevice& d) { d.directOutputConditions[511].level = 3; },
      [](CDevice& d) { d.directOutputTokens[511].tokenId = 1; },
      [](CDevice& d) { d.directOutputOffsets[511].offset = 1; },
      [](CDevice& d) { d.muxOutputNotes[1999].notes = "x"s; },
      [](CDevice& d) { d.muxOutputConditions[1999].invert = 1; },
      [](CDevice& d) { d.muxOutputTokens[1999].compareValue = 1; },
      [](CDevice& d) { d.muxOutputOffsets[1999].address = 1; },
      [](CDevice& d) { d.portNotes[23].notes = "x"s; },
      [](CDevice& d) { d.portConditions[23].overrideSegments = 1; },
      [](CDevice& d) { d.portDisplays[23].notes = "x"s; },
  };
  const auto device = NewDevice();
  for (size_t i = 0; i < std::size(kChanges); ++i) {
    SCOPED_TRACE(i);
    kChanges[i](*device);
    // The disabled flag is set before every check and must survive ClearSettings, because flags
    // are not settings.
    device->inputItemDisabled[0] = 1;
    EXPECT_TRUE(device->HasSettings());
    device->ClearSettings();
    EXPECT_FALSE(device->HasSettings());
    EXPECT_EQ(device->inputItemDisabled[0], 1u);  // flags are not settings
  }
}

// CopySettings replaces the target's settings records as a whole, so the target's item 8 is
// emptied. CopyItemFlags copies only the three disabled-flag arrays. Hardware enables, input
// state, connected and identity are left as the target had them.
TEST(DeviceTest, CopySettingsAndItemFlagsTakeOnlyTheirShare) {
  const auto source = NewDevice();
  SetEveryRecord(*source, 7);
  source->inputFsKeys[7].pressEventId = 0x10001;
  source->inputFsKeys[7].repeatEnabled = 1;
  source->inputFsKeys[7].lastRepeatTime = 111;
  source->portConditions[7].overrideSegments = 1;
  source->portConditions[7].appliedOverride = 1;
  source->inputItemDisabled[3] = source->directOutputItemDisabled[4] = source->muxOutputItemDisabled[1999] = 1;
  source->inputHardwareEnabled[3] = 0;
  source->inputState[3] = 1;
  source->connected = 1;
  source->identity.portCount = 9;

  const auto target = NewDevice();
  SetEveryRecord(*target, 8);
  target->inputFsKeys[7].lastRepeatTime = 222;

  // Settings and runtime fields share records such as inputFsKeys and portConditions. The copy
  // takes the settings but leaves the target's runtime values: lastRepeatTime stays 222 and
  // appliedOverride stays 0.
  target->CopySettings(*source);
  for (ItemKind kind : {kItemInput, kItemDirectOutput, kItemMuxOutput, kItemPort}) {
    EXPECT_GT(SetRecords(*target, kind, 7), 0);
    EXPECT_EQ(SetRecords(*target, kind, 8), 0);  // the whole list is replaced
  }
  EXPECT_EQ(target->inputFsKeys[7].pressEventId, 0x10001u);
  EXPECT_EQ(target->inputFsKeys[7].repeatEnabled, 1u);
  EXPECT_EQ(target->portConditions[7].overrideSegments, 1u);
  EXPECT_EQ(target->inputFsKeys[7].lastRepeatTime, 222u);
  EXPECT_EQ(target->portConditions[7].appliedOverride, 0u);
  // Disabled flags do not travel with the settings; CopyItemFlags below moves them.
  EXPECT_EQ(target->inputItemDisabled[3], 0u);

  target->CopyItemFlags(*source);
  EXPECT_EQ(target->inputItemDisabled[3], 1u);
  EXPECT_EQ(target->directOutputItemDisabled[4], 1u);
  EXPECT_EQ(target->muxOutputItemDisabled[1999], 1u);
  // These stay at their initial values, which shows CopyItemFlags took nothing but the disabled
  // flags.
  EXPECT_EQ(target->inputHardwareEnabled[3], 1u);
  EXPECT_EQ(target->inputState[3], 0u);
  EXPECT_EQ(target->connected, 0u);
  EXPECT_EQ(target->identity.portCount, 0u);
}

}  // namespace
}  // namespace pvex
