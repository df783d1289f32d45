/*
 * Tests DetectAndMatch, which binds each card reported by the fake driver to a device in a
 * DeviceTable. A card with a usable serial ("N/A" is not one) takes the device with that serial
 * and logs "Matching". Otherwise it takes a device with the same model name and logs "Similar
 * matching". Failing that, with AutoMatch set, it takes any free device and logs "Virtual"; if
 * none of these apply, it gets a new device and logs "RiruVorer". Type and model code must always
 * agree. Further tests cover driver count limits, worker pausing, the NotFound warning, transfer
 * targets and disabling items.
 */
#include "devices/detection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "devices/device_commands.h"
#include "tests/support/fake_driver.h"
#include "tests/support/memory_settings.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"

namespace pvex {
namespace {

using testing::FakeCardDriver;

// Records the order of pause and run calls, so a test can check that detection pauses the workers
// once and resumes them once.
class CountingWorkers final : public WorkerControl {
 public:
  void PauseWorkers() override { calls.push_back("pause"); }
  void RunWorkers() override { calls.push_back("run"); }
  std::vector<std::string> calls;
};

class DetectionTest : public ::testing::Test {
 protected:
  // A stored device (as loaded from a file) in the next free slot.
  CDevice& AddStored(const std::string& modelName, const std::string& serial, uint16_t type = 1, uint16_t model = 2) {
    // AddStored puts the device in the lowest empty slot and appends that slot to deviceOrder, as
    // loading a file would.
    const size_t slot = table_.FirstEmptySlot();
    table_.devices[slot] = std::make_unique<CDevice>();
    CDevice& device = *table_.devices[slot];
    // The stored device gets a name starting with "Stored", unlike any card name, so a later name
    // equal to the card's proves the identity was taken from the card.
    const FakeCardDriver::Card card = FakeCardDriver::MakeCard("Stored " + modelName, modelName, serial, type, model);
    device.CopyIdentity(card.identity);
    table_.deviceOrder.push_back(slot);
    return device;
  }

  void AttachCard(const std::string& name, const std::string& modelName, const std::string& serial, uint16_t type = 1,
                  uint16_t model = 2) {
    FakeCardDriver::Card card = FakeCardDriver::MakeCard(name, modelName, serial, type, model);
    // The handle is the card's index in driver_.cards, so Binding() reports "card N" for the Nth
    // attached card and the index can look the card up again.
    card.identity.driverHandle = static_cast<uint32_t>(driver_.cards.size());
    // 32 inputs and a present port 0 differ from a stored device's values, so tests can see that
    // the card's identity and status were copied.
    card.identity.inputCount = 32;
    card.status.portPresent[0] = 1;
    driver_.cards.push_back(card);
  }

  void Detect() {
    // The services are built anew on each call, so changes to settings or the driver between calls
    // take effect on the next detection.
    DetectionServices services{table_, driver_, log_, settings_, boxes_, workers_};
    DetectAndMatch(services);
  }

  // The log lines of matching only (after "Devices detected").
  std::vector<std::string> MatchLines() const {
    std::vector<std::string> lines;
    for (const std::string& entry : log_.entries()) {
      // rfind with position 0 checks for a prefix, which drops the count line and keeps only one
      // line per card.
      if (entry.rfind("Devices detected", 0) != 0) lines.push_back(entry);
    }
    return lines;
  }

  // Per device of deviceOrder, the card bound to it ("card 1") or "none".
  std::vector<std::string> Binding() const {
    std::vector<std::string> binding;
    for (const size_t slot : table_.deviceOrder) {
      const CDevice* device = table_.device(slot);
      // A device counts as bound only if it is connected; its driverHandle then names the card.
      const bool bound = device != nullptr && device->connected != 0;
      binding.push_back(bound ? "card " + std::to_string(device->identity.driverHandle) : "none");
    }
    return binding;
  }

  DeviceTable table_;
  FakeCardDriver driver_;
  testing::RecordingLog log_;
  testing::MemorySettings settings_;
  testing::RecordingBoxes boxes_;
  CountingWorkers workers_;
};

struct MatchCase {
  const char* name;
  const char* storedModel;
  const char* storedSerial;
  uint16_t cardType;
  const char* cardModel;
  const char* cardSerial;
  bool autoMatch;
  const char* expectedLine;
  bool boundToStored;
  // The default matches AddStored's model code 2, so only a case that sets 3 has a card of another
  // model.
  uint16_t cardModelCode = 2;
};

TEST_F(DetectionTest, EachCardBindsByTheFirstTestItPasses) {
  // Each case has one stored device of type 1 and one card. A serial match ignores the model name.
  // A type or model-code mismatch blocks every kind of match, AutoMatch included.
  const MatchCase cases[] = {
      {"same serial", "PV-1", "123", 1, "PV-2", "123", false, "Matching device Card found.\n", true},
      {"N/A is no serial", "PV-1", "N/A", 1, "PV-1", "N/A", false, "Similar matching device Card found.\n", true},
      {"N/A serials differ in name", "PV-1", "N/A", 1, "PV-2", "N/A", false, "RiruVorer device Card found.\n", false},
      {"AutoMatch off", "PV-1", "111", 1, "PV-2", "222", false, "RiruVorer device Card found.\n", false},
      {"AutoMatch on", "PV-1", "111", 1, "PV-2", "222", true, "Virtual device Card found.\n", true},
      {"another type", "PV-1", "123", 9, "PV-1", "123", true, "RiruVorer device Card found.\n", false},
      {"another model", "PV-1", "123", 1, "PV-1", "123", true, "RiruVorer device Card found.\n", false, 3},
  };
  for (const MatchCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The table, cards, log and settings are all reset so that no case sees the devices or
    // settings of another.
    table_.DeleteAll();
    driver_.cards.clear();
    log_.Clear();
    settings_ = testing::MemorySettings();
    if (test.autoMatch) settings_.Set("AutoMatch", 1u);
    CDevice& stored = AddStored(test.storedModel, test.storedSerial);
    AttachCard("Card", test.cardModel, test.cardSerial, test.cardType, test.cardModelCode);
    Detect();
    EXPECT_EQ(MatchLines(), std::vector<std::string>{test.expectedLine});
    EXPECT_EQ(stored.connected, test.boundToStored ? 1u : 0u);
    // When the card does not bind to the stored device, it gets a second, new device in
    // deviceOrder.
    EXPECT_EQ(table_.deviceOrder.size(), test.boundToStored ? 1u : 2u);
    if (test.boundToStored) {
      EXPECT_STREQ(stored.identity.deviceName, "Card") << "the card's identity is taken over";
      EXPECT_EQ(stored.identity.inputCount, 32);
      EXPECT_EQ(stored.status.portPresent[0], 1);
    }
  }
}

struct StoredSpec {
  const char* modelName;
  const char* serial;
};

struct CardSpec {
  const char* name;
  const char* modelName;
  const char* serial;
  uint16_t modelCode = 2;
};

struct SeveralCardsCase {
  const char* name;
  std::vector<StoredSpec> stored;
  std::vector<CardSpec> cards;
  bool autoMatch;
  std::vector<std::string> expectedLines;
  // Per device of deviceOrder, the card bound to it ("card 1") or "none".
  std::vector<std::string> expectedBinding;
};

// Each card gets a device of its own, chosen by the strongest test any free device passes, and
// a second detection (Refresh) keeps every card on the same device.
TEST_F(DetectionTest, SeveralCardsEachTakeADeviceOfTheirOwn) {
  // The serial matches of all cards are made before any model-name match, and both before
  // AutoMatch, whatever order the cards arrive in. In "stored 123 and 456", Left (card 0, serial
  // 456) takes slot 1, so the binding reads "card 1", "card 0". In the AutoMatch case, Second
  // takes slot 0 by serial, First takes the free slot 1, and Third and Other (model code 3) get
  // new devices. The log lines still follow card order.
  const SeveralCardsCase cases[] = {
      {"first start, two cards of one model",
       {},
       {{"Left", "PV-1", "123"}, {"Right", "PV-1", "456"}},
       false,
       {"RiruVorer device Left found.\n", "RiruVorer device Right found.\n"},
       {"card 0", "card 1"}},
      {"first start, three cards of one model",
       {},
       {{"Left", "PV-1", "123"}, {"Middle", "PV-1", "456"}, {"Right", "PV-1", "789"}},
       false,
       {"RiruVorer device Left found.\n", "RiruVorer device Middle found.\n", "RiruVorer device Right found.\n"},
       {"card 0", "card 1", "card 2"}},
      {"stored 123 and 456, cards detected 456 then 123",
       {{"PV-1", "123"}, {"PV-1", "456"}},
       {{"Left", "PV-1", "456"}, {"Right", "PV-1", "123"}},
       false,
       {"Matching device Left found.\n", "Matching device Right found.\n"},
       {"card 1", "card 0"}},
      {"a serial match wins over an earlier model-name match",
       {{"PV-1", "999"}, {"PV-9", "123"}},
       {{"Card", "PV-1", "123"}},
       false,
       {"Matching device Card found.\n"},
       {"none", "card 0"}},
      {"the model-name match of an earlier card waits for the serial matches",
       {{"PV-1", "999"}, {"PV-9", "123"}},
       {{"Left", "PV-1", "555"}, {"Right", "PV-1", "123"}},
       false,
       {"Similar matching device Left found.\n", "Matching device Right found.\n"},
       {"card 0", "card 1"}},
      {"a model-name match wins over an earlier free device",
       {{"PV-9", "111"}, {"PV-1", "222"}},
       {{"Card", "PV-1", "333"}},
       true,
       {"Similar matching device Card found.\n"},
       {"none", "card 0"}},
      {"both serials N/A with equal model names",
       {{"PV-1", "N/A"}, {"PV-1", "N/A"}},
       {{"Left", "PV-1", "N/A"}, {"Right", "PV-1", "N/A"}},
       false,
       {"Similar matching device Left found.\n", "Similar matching device Right found.\n"},
       {"card 0", "card 1"}},
      {"a second card with a taken serial gets a new device",
       {{"PV-1", "123"}},
       {{"Left", "PV-1", "123"}, {"Right", "PV-1", "123"}},
       true,
       {"Matching device Left found.\n", "RiruVorer device Right found.\n"},
       {"card 0", "card 1"}},
      {"AutoMatch takes free devices only, and lines keep the detection order",
       {{"PV-1", "123"}, {"PV-2", "999"}},
       {{"First", "PV-5", "555"}, {"Second", "PV-1", "123"}, {"Third", "PV-5", "556"}, {"Other", "PV-1", "1", 3}},
       true,
       {"Virtual device First found.\n", "Matching device Second found.\n", "RiruVorer device Third found.\n",
        "RiruVorer device Other found.\n"},
       {"card 1", "card 0", "card 2", "card 3"}},
  };
  for (const SeveralCardsCase& test : cases) {
    SCOPED_TRACE(test.name);
    table_.DeleteAll();
    driver_.cards.clear();
    log_.Clear();
    settings_ = testing::MemorySettings();
    if (test.autoMatch) settings_.Set("AutoMatch", 1u);
    for (const StoredSpec& stored : test.stored) AddStored(stored.modelName, stored.serial);
    for (const CardSpec& card : test.cards) AttachCard(card.name, card.modelName, card.serial, 1, card.modelCode);
    Detect();
    EXPECT_EQ(MatchLines(), test.expectedLines);
    EXPECT_EQ(Binding(), test.expectedBinding);
    for (size_t slot : table_.deviceOrder) {
      const CDevice& device = *table_.device(slot);
      if (device.connected == 0) continue;
      // The card is looked up again by its handle to check that the bound device now carries the
      // card's own name and serial, not the stored ones.
      const DeviceIdentity& card = driver_.cards[device.identity.driverHandle].identity;
      EXPECT_STREQ(device.identity.deviceName, card.deviceName) << "the card's own identity is kept";
      EXPECT_STREQ(device.identity.serialNumber, card.serialNumber);
    }
    // After the first run, every bound device holds its card's serial, so the second detection
    // finds the same pairs by serial.
    Detect();
    EXPECT_EQ(Binding(), test.expectedBinding) << "after a second detection";
  }
}

// The first detection creates an auto device for the card and copies its identity. The second
// finds that device by serial, so no second device is made.
TEST_F(DetectionTest, AnUnmatchedCardKeepsOneDeviceOverRepeatedDetections) {
  AttachCard("Card", "PV-1", "123");
  Detect();
  Detect();
  ASSERT_EQ(table_.deviceOrder.size(), 1u);
  const CDevice* device = table_.device(table_.deviceOrder.front());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->autoCreated, 1u);
  EXPECT_EQ(device->connected, 1u);
  EXPECT_EQ(device->settingsEnabled, 1u);
}

TEST_F(DetectionTest, AFullTableGivesAnUnmatchedCardNoDevice) {
  // Every slot holds a type-5 device that a type-1 card cannot match. With no empty slot, the card
  // gets no device and no match line is logged.
  for (size_t i = 0; i < kMaxDevices; ++i) AddStored("PV-1", "111", 5);
  AttachCard("Card", "PV-1", "123");
  Detect();
  EXPECT_TRUE(MatchLines().empty());
  EXPECT_EQ(table_.deviceOrder.size(), kMaxDevices);
}

TEST_F(DetectionTest, AMissingOrLyingDriverDetectsNothingOutOfRange) {
  // With detectBound false, detection reports zero devices even though a card is attached.
  driver_.detectBound = false;
  AttachCard("Card", "PV-1", "123");
  Detect();
  EXPECT_EQ(log_.entries(), std::vector<std::string>{"Devices detected: 0\n"});
  EXPECT_EQ(table_.detectedCount, 0);

  driver_.detectBound = true;
  // A reported count above kMaxDevices is capped at kMaxDevices, and a negative count becomes 0.
  driver_.countOverride = 100000;
  log_.Clear();
  Detect();
  EXPECT_EQ(table_.detectedCount, static_cast<int>(kMaxDevices));
  driver_.countOverride = -5;
  Detect();
  EXPECT_EQ(table_.detectedCount, 0);
}

TEST_F(DetectionTest, WorkersArePausedForTheWholeRunAndTheLogIsOneWrite) {
  AttachCard("Card", "PV-1", "123");
  Detect();
  // Pause comes before any work and run comes after, each exactly once, and all log lines go out
  // in a single write.
  EXPECT_EQ(workers_.calls, (std::vector<std::string>{"pause", "run"}));
  EXPECT_EQ(log_.writes().size(), 1u);
}

TEST_F(DetectionTest, NotFoundWarnsOnceAboutDevicesWithoutACard) {
  // The two stored type-5 devices have no card. The warning needs the NotFound setting and is
  // shown once for both devices, not once per device.
  AddStored("PV-1", "111", 5);
  AddStored("PV-2", "222", 5);
  Detect();
  EXPECT_TRUE(boxes_.shown.empty()) << "no warning unless NotFound is set";
  settings_.Set("NotFound", 1u);
  Detect();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Warning! Settings refer to a device that is\nnot currently connected.");
  EXPECT_EQ(boxes_.shown[0].caption, "FS Plugin - Missing Device");
}

TEST_F(DetectionTest, TransferTargetsAreConnectedDevicesOfTheSameKind) {
  // Seen from slot 0, only slot 1 qualifies as a target. Slot 2 is not connected, slot 3 is of
  // type 7, and slot 4 is pending removal.
  CDevice& source = AddStored("PV-1", "111");
  CDevice& target = AddStored("PV-1", "222");
  AddStored("PV-1", "333").connected = 0;
  AddStored("PV-1", "444", 7).connected = 1;
  CDevice& removed = AddStored("PV-1", "555");
  target.connected = 1;
  removed.connected = 1;
  removed.pendingRemoval = 1;
  EXPECT_EQ(TransferTargets(table_, 0), std::vector<size_t>{1});
  source.inputFsKeys[3].pressEventId = 0x10043;
  source.inputItemDisabled[3] = 1;
  // TransferSettings carries both the setting records and the disabled flags to the target.
  TransferSettings(source, target);
  EXPECT_EQ(target.inputFsKeys[3].pressEventId, 0x10043u);
  EXPECT_EQ(target.inputItemDisabled[3], 1u);
}

TEST_F(DetectionTest, AnItemCanBeDisabledOnlyOnAUsablePort) {
  // The device gets 64 inputs and 30 direct outputs over 2 ports. Inputs split 32 per port and
  // direct outputs 15 per port. Port 0 is an input port; port 1 is an output port in mode 0, a
  // direct output port.
  CDevice& device = AddStored("PV-1", "111");
  DeviceIdentity identity = device.identity;
  identity.inputCount = 64;
  identity.directOutputCount = 30;
  identity.portCount = 2;
  device.CopyIdentity(identity);
  DeviceStatus status{};
  status.portPresent[0] = 1;
  status.portIsInput[0] = 1;
  status.inputAvailable[5] = 1;
  status.portPresent[1] = 1;
  status.portIsInput[1] = 0;
  status.portMode[1] = 0;
  device.CopyStatus(status);
  // Input 5 is on input port 0 and is available. Input 6 is on the same port but not available.
  // Input 40 falls on port 1, an output port.
  EXPECT_TRUE(ToggleItemDisabled(device, kItemInput, 5));
  EXPECT_EQ(device.inputItemDisabled[5], 1u);
  EXPECT_FALSE(ToggleItemDisabled(device, kItemInput, 6)) << "input not available";
  EXPECT_FALSE(ToggleItemDisabled(device, kItemInput, 40)) << "port 1 is an output port";
  // Direct output 20 is on port 1, which is a direct output port. Direct output 3 is on input port
  // 0. Mux output 0 is refused because the device has no multiplexed outputs.
  EXPECT_TRUE(ToggleItemDisabled(device, kItemDirectOutput, 20));
  EXPECT_FALSE(ToggleItemDisabled(device, kItemDirectOutput, 3)) << "port 0 is an input port";
  EXPECT_FALSE(ToggleItemDisabled(device, kItemMuxOutput, 0)) << "no multiplexed outputs";
  EXPECT_TRUE(ItemShowsDisabled(device, kItemInput, 5));
  // ItemShowsDisabled is also true when the hardware-enabled flag is 0, even if the item was never
  // disabled.
  device.inputHardwareEnabled[7] = 0;
  EXPECT_TRUE(ItemShowsDisabled(device, kItemInput, 7));
}

}  // namespace
}  // namespace pvex
