/*
 * Checks the device configuration file format in two directions. The writer's output is compared
 * with bytes built by hand with Bytes. Those bytes are then read back and written again, to prove
 * a round trip. Single settings records go through Serialize on a CArchive over a MemoryFile, and
 * whole devices go through WriteDeviceRecord and ReadDeviceRecord. SerializeServices optionally
 * supplies a log, message boxes and key names to the reader. Further tests cover the presence word
 * that starts each record, the item count limits, which schema words are accepted, and reading the
 * obsolete schema 256, where event ids are named through a KeyNameSource.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_serialize.h"
#include "simdata/catalogue.h"
#include "simdata/key_name_library.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"
#include "tests/unit/devices/fsc_golden_bytes.h"
#include "tests/unit/devices/fsc_populated_device.h"

namespace pvex {
namespace {

using testing::Bytes;
using namespace std::string_literals;

// Unlike StoredRecord, WriteDeviceRecord is handed the file itself, so the result is the whole
// record: header plus every item's entries.
std::vector<uint8_t> StoredDevice(CDevice& device) {
  MemoryFile file;
  WriteDeviceRecord(file, device);
  return file.bytes();
}

// Close is called before the bytes are taken, so that everything the archive stored is in the
// file.
template <class Record>
std::vector<uint8_t> StoredRecord(Record& record) {
  MemoryFile file;
  CArchive archive(file, CArchive::kStore);
  Serialize(archive, record);
  archive.Close();
  return file.bytes();
}

// The writer gives exactly the hand-built bytes, and the reader takes them back into a record
// that the writer turns into the same bytes again.
template <class Record>
Record ExpectGolden(Record record, const Bytes& expected) {
  // First the writer must match the hand-built bytes exactly.
  EXPECT_EQ(StoredRecord(record), expected.bytes);
  MemoryFile file(expected.bytes);
  CArchive archive(file, CArchive::kLoad);
  Record loaded;
  Serialize(archive, loaded);
  // No bytes left means the reader took exactly the fields the writer puts out, neither skipping
  // nor over-reading one.
  EXPECT_EQ(archive.BytesLeft(), 0u);
  // Writing the loaded record again shows each field landed where the writer takes it from. The
  // loaded record is returned so that callers can check fields that are not stored.
  EXPECT_EQ(StoredRecord(loaded), expected.bytes);
  return loaded;
}

// Parameters are in file order: alt, shift, ctrl, a word of hold delay, num, caps, scroll, a word
// of macro delay, key, then the text. This differs from MacroStep's member order, as the
// initializer further down shows.
Bytes Step(uint8_t alt, uint8_t shift, uint8_t ctrl, uint32_t hold, uint8_t num, uint8_t caps, uint8_t scroll,
           uint32_t macro, uint8_t key, const std::string& text) {
  return Bytes().U8(alt).U8(shift).U8(ctrl).U32(hold).U8(num).U8(caps).U8(scroll).U32(macro).U8(key).Text(text);
}

// Each empty step is 16 bytes: six bytes, two zero words, the key byte and a zero length byte for
// the empty text.
Bytes EmptySteps(size_t count) {
  Bytes steps;
  for (size_t i = 0; i < count; ++i) steps.Append(Step(0, 0, 0, 0, 0, 0, 0, 0, 0, ""));
  return steps;
}

TEST(FscFormatTest, EverySettingsRecordHasItsFieldsInFileOrder) {
  {
    SCOPED_TRACE("notes");
    // Every set record opens with the presence word 1. Text is a length byte followed by the
    // characters, with no terminator.
    ExpectGolden(ItemNotes{"Gear lever"s, "down = 1"s}, Bytes().U32(1).Text("Gear lever").Text("down = 1"));
  }
  {
    SCOPED_TRACE("input conditions");
    InputConditions r;
    r.executeTabs = 0x1A;
    r.multiplier = 4;
    r.fastRotaryThreshold = 60;
    r.notes = "fast"s;
    // executeTabs is a full word, while multiplier and threshold are single bytes. Notes come
    // last.
    ExpectGolden(r, Bytes().U32(1).U32(0x1A).U8(4).U8(60).Text("fast"));
  }
  {
    SCOPED_TRACE("fs keys");
    FsKeysSettings r;
    r.pressEventId = 0x10220;
    r.pressEventName = "GEAR_DOWN"s;
    // The negative parameter is stored as its 32-bit two's complement, so -5 becomes 0xFFFFFFFB in
    // the expected bytes.
    r.pressParameter = -5;
    r.pressFile = "horn.wav"s;
    r.repeatEnabled = 1;
    r.repeatRate = 70;
    r.releaseEventId = 0x10221;
    r.releaseEventName = "GEAR_UP"s;
    r.releaseParameter = 9;
    r.releaseFile = "r.wav"s;
    r.notes = "n"s;
    r.lastRepeatTime = 1234;  // runtime only
    const FsKeysSettings loaded = ExpectGolden(r, Bytes()
                                                      .U32(1)
                                                      .U32(0x10220)
                                                      .Text("GEAR_DOWN")
                                                      .U32(0xFFFFFFFB)
                                                      .Text("horn.wav")
                                                      .U32(1)
                                                      .U32(70)
                                                      .U32(0x10221)
                                                      .Text("GEAR_UP")
                                                      .U32(9)
                                                      .Text("r.wav")
                                                      .Text("n"));
    // lastRepeatTime is not in the file, so the loaded record keeps its default of 0 even though
    // 1234 was set before writing.
    EXPECT_EQ(loaded.lastRepeatTime, 0u);
  }
  {
    SCOPED_TRACE("send keys");
    SendKeysSettings r;
    // This initializer follows the member order (key, alt, ctrl, shift, caps, num, scroll, hold,
    // macro, text). The first Step below therefore lists the same values rearranged into file
    // order.
    r.pressMacro[0] = {0x41, 0x12, 0x11, 0x10, 0x14, 0x90, 0x91, 30, 40, "Alt+A"s};
    r.pressMacro[1].key = 0x42;
    r.pressMacro[1].text = "B"s;
    r.releaseMacro[0].key = 0x43;
    r.forceKeysUp = 0;
    r.repeatWhileOn = 1;
    r.notes = "keys"s;
    // The eight press steps (two set, six empty) come first, then the eight release steps (one
    // set, seven empty). After them come forceKeysUp and repeatWhileOn as words, then the notes.
    ExpectGolden(r, Bytes()
                        .U32(1)
                        .Append(Step(0x12, 0x10, 0x11, 30, 0x90, 0x14, 0x91, 40, 0x41, "Alt+A"))
                        .Append(Step(0, 0, 0, 0, 0, 0, 0, 0, 0x42, "B"))
                        .Append(EmptySteps(6))
                        .Append(Step(0, 0, 0, 0, 0, 0, 0, 0, 0x43, ""))
                        .Append(EmptySteps(7))
                        .U32(0)
                        .U32(1)
                        .Text("keys"));
  }
  {
    SCOPED_TRACE("offsets");
    OffsetSettings r;
    r.pressOffset = 0x0BDC;
    r.pressAddress = 0x20CE1000;
    r.pressSize = 2;
    r.pressAction = 3;
    r.pressMaskOp = 1;
    r.pressMask = 0xFF00;
    r.pressSetValue = 2.5;
    r.pressIncrement = 3;
    r.pressDecrement = 4;
    r.releaseOffset = 0x0BE0;
    r.releaseAddress = 0x20CE2000;
    r.releaseSize = 4;
    r.releaseAction = 2;  // increment: not in the file
    r.releaseMaskOp = 1;
    r.releaseMask = 0x00FF;
    r.releaseSetValue = -1.25;
    r.releaseIncrement = 5;
    r.releaseDecrement = 6;
    r.notes = "flaps"s;
    // The release half has no action byte: after the release size 4 comes the mask op 1 straight
    // away. The press half has both size 2 and action 3.
    const OffsetSettings loaded = ExpectGolden(r, Bytes()
                                                      .U32(1)
                                                      .U32(0x0BDC)
                                                      .U32(0x20CE1000)
                                                      .U8(2)
                                                      .U8(3)
                                                      .U8(1)
                                                      .U32(0xFF00)
                                                      .F64(2.5)
                                                      .U32(3)
                                                      .U32(4)
                                                      .U32(0x0BE0)
                                                      .U32(0x20CE2000)
                                                      .U8(4)
                                                      .U8(1)
                                                      .U32(0xFF)
                                                      .F64(-1.25)
                                                      .U32(5)
                                                      .U32(6)
                                                      .Text("flaps"));
    // The release action set before writing is not stored, so it loads as 0.
    EXPECT_EQ(loaded.releaseAction, 0) << "comes back as bit mask";
  }
  {
    SCOPED_TRACE("output conditions");
    OutputConditions r;
    r.overrideSegments = 1;
    r.appliedOverride = 1;  // runtime only
    r.executeTabs = 2;
    r.level = 7;
    r.lampTest = 4;
    r.invert = 5;
    r.notes = "lamp"s;
    // overrideSegments is a byte and executeTabs a word, then level, lampTest and invert are
    // bytes. appliedOverride is not written.
    const OutputConditions loaded = ExpectGolden(r, Bytes().U32(1).U8(1).U32(2).U8(7).U8(4).U8(5).Text("lamp"));
    EXPECT_EQ(loaded.appliedOverride, 0);
  }
  {
    SCOPED_TRACE("token output");
    TokenOutputSettings r;
    r.notes = "t"s;
    r.mode = 1;
    r.tokenId = 0x3D;
    r.tokenName = "AIRSPEED"s;
    r.maskOp = 3;
    r.compareOp = 4;
    r.mask = 0xF0;
    r.compareValue = 120.5;
    // In the output records the notes come right after the presence word, unlike the input
    // records, where they are last.
    ExpectGolden(r, Bytes().U32(1).Text("t").U8(1).U32(0x3D).Text("AIRSPEED").U8(3).U8(4).U32(0xF0).F64(120.5));
  }
  {
    SCOPED_TRACE("offset output");
    OffsetOutputSettings r;
    r.notes = "o"s;
    r.offset = 0x0D0C;
    r.address = 0x1234;
    r.size = 2;
    r.mode = 1;
    r.maskOp = 3;
    r.compareOp = 5;
    r.mask = 4;
    r.compareValue = 3.0;
    ExpectGolden(r, Bytes().U32(1).Text("o").U32(0x0D0C).U32(0x1234).U8(2).U8(1).U8(3).U8(5).U32(4).F64(3.0));
  }
  {
    SCOPED_TRACE("display");
    DisplaySettings r;
    // The five byte fields keep the same order in the initializer and in the file (1, 2, 4, 3, 5
    // in both).
    r.values[0] = {0x3D, "AIRSPEED"s, 0x0BDC, 0.5, 2, 1, 2, 4, 3, 5, -10, 999};
    r.values[6].offset = 0x0BE0;
    r.values[6].integerDigits = 2;
    r.notes = "display"s;
    Bytes expected;
    expected.U32(1)
        .U32(0x3D)
        .Text("AIRSPEED")
        .U32(0x0BDC)
        .F64(0.5)
        .F64(2)
        .U8(1)
        .U8(2)
        .U8(4)
        .U8(3)
        .U8(5)
        .F64(-10)
        .F64(999);
    // Each of the display's values is written in full, with no presence word of its own. Values 1
    // to 5 are untouched, so they show the defaults: factor 1.0 and every other field zero.
    for (int v = 1; v < 6; ++v) expected.U32(0).Text("").U32(0).F64(1.0).F64(0).Zeros(5).F64(0).F64(0);
    // In value 6 only the offset and integerDigits are set. integerDigits is the fourth of the
    // five bytes.
    expected.U32(0).Text("").U32(0x0BE0).F64(1.0).F64(0).U8(0).U8(0).U8(0).U8(2).U8(0).F64(0).F64(0);
    // The display's notes follow the last value.
    expected.Text("display");
    ExpectGolden(r, expected);
  }
}

TEST(FscFormatTest, ARecordThatIsNotSetIsALoneZeroAndLoadsAsDefaults) {
  // Fields that the is-set test ignores do not make it into the file.
  InputConditions conditions;
  // A multiplier alone does not count as set, so the whole record is the single zero word.
  conditions.multiplier = 8;
  EXPECT_EQ(StoredRecord(conditions), Bytes().U32(0).bytes);
  FsKeysSettings keys;
  // Likewise repeatEnabled alone leaves FS Keys unset.
  keys.repeatEnabled = 1;
  EXPECT_EQ(StoredRecord(keys), Bytes().U32(0).bytes);

  // Any non-zero presence word is followed by the fields.
  MemoryFile file(Bytes().U32(0).U32(7).Text("d").Text("").bytes);
  CArchive archive(file, CArchive::kLoad);
  // The fields are filled beforehand to show that a zero word resets them to defaults rather than
  // leaving them as they were.
  ItemNotes notes{"old"s, "old"s};
  Serialize(archive, notes);
  EXPECT_EQ(notes.description, "");
  EXPECT_EQ(notes.notes, "");
  // The second read meets 7, which counts as set like 1, so the texts that follow are read.
  Serialize(archive, notes);
  EXPECT_EQ(notes.description, "d");
}

// The header of a current record for the given names and counts.
Bytes Header(const std::string& name, uint16_t inputs, uint16_t direct, uint16_t ports, uint16_t mux,
             const char serial[3] = "A01") {
  // The fields run in this order: schema 512, settingsEnabled 1, an info byte, the name, three
  // texts and their info words, the input, direct output and port counts, five zero info words,
  // the multiplexed count, three more zero words and a zero model code. Then comes the serial as
  // exactly three raw bytes with no length or terminator, infoLong1 3, typeCode and infoWord9.
  return Bytes()
      .U32(512)
      .U32(1)
      .U8(0)
      .Text(name)
      .U32(0)
      .Text("")
      .U32(0)
      .Text("")
      .U32(0)
      .U16(inputs)
      .U16(direct)
      .U16(ports)
      .Zeros(10)
      .U16(mux)
      .Zeros(6)
      .U16(0)
      .Raw({static_cast<uint8_t>(serial[0]), static_cast<uint8_t>(serial[1]), static_cast<uint8_t>(serial[2])})
      .U32(3)
      .U16(0)
      .U16(0);
}

TEST(FscFormatTest, ASmallDeviceIsTheDocumentedExample) {
  auto device = std::make_unique<CDevice>();
  std::strcpy(device->identity.deviceName, "Pnl");
  // Copying four bytes takes the terminator into serialNumber too.
  std::memcpy(device->identity.serialNumber, "A01", 4);
  device->identity.inputCount = 1;
  device->inputConditions[0].executeTabs = kInputTabFsKeys;
  device->inputFsKeys[0].pressEventId = 0x10220;
  device->inputFsKeys[0].pressParameter = 5;
  // After the header, every number below is little-endian. The single input starts with two words,
  // then the notes (unset), then the conditions (set, with default multiplier and threshold bytes
  // and empty notes). The FS Keys record, spanning two Raw lines, has event 0x10220 stored as 20
  // 02 01 00, an empty event name and parameter 5. The closing zero words are Send Keys and
  // offsets, both unset.
  const Bytes expected = Header("Pnl", 1, 0, 0, 0)
                             .Raw({0x01, 0, 0, 0, 0, 0, 0, 0})
                             .Raw({0, 0, 0, 0})
                             .Raw({0x01, 0, 0, 0, 0x08, 0, 0, 0, 0x01, 0x64, 0x00})
                             .Raw({0x01, 0, 0, 0, 0x20, 0x02, 0x01, 0x00, 0x00, 0x05, 0, 0, 0, 0x00})
                             .Raw({0, 0, 0, 0, 0x32, 0, 0, 0, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0x00, 0x00})
                             .Raw({0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(StoredDevice(*device), expected.bytes);

  MemoryFile file(expected.bytes);
  auto loaded = std::make_unique<CDevice>();
  ReadDeviceRecord(file, *loaded, SerializeServices());
  // Position equal to length means the reader consumed the record exactly.
  EXPECT_EQ(file.Position(), file.Length());
  EXPECT_STREQ(loaded->identity.deviceName, "Pnl");
  // The three raw serial bytes come back as a terminated C string.
  EXPECT_STREQ(loaded->identity.serialNumber, "A01");
  EXPECT_EQ(loaded->inputFsKeys[0].pressEventId, 0x10220u);
  EXPECT_EQ(loaded->inputFsKeys[0].pressParameter, 5);
  EXPECT_EQ(loaded->inputConditions[0].executeTabs, kInputTabFsKeys);
}

TEST(FscFormatTest, TheHeaderHasItsFieldsInFileOrderAndTheCountsGiveTheEntries) {
  auto device = std::make_unique<CDevice>();
  DeviceIdentity& id = device->identity;
  device->settingsEnabled = 0x51;
  id.infoByte2 = 0x52;
  std::strcpy(id.deviceName, "Dev");
  id.deviceNameInfo = 0x53;
  std::strcpy(id.modelName, "Model");
  id.modelNameInfo = 0x54;
  std::strcpy(id.auxiliaryText, "Aux");
  id.auxiliaryInfo = 0x55;
  id.inputCount = 1;
  id.directOutputCount = 2;
  id.portCount = 3;
  id.muxOutputCount = 4;
  uint16_t* words[] = {&id.infoWord1, &id.infoWord2, &id.infoWord3, &id.infoWord4, &id.infoWord5,
                       &id.infoWord6, &id.infoWord7, &id.infoWord8, &id.infoWord9};
  // Each of the nine info words gets its own value (0x6001 to 0x6009), so a word written in the
  // wrong slot shows.
  for (uint16_t i = 0; i < 9; ++i) *words[i] = static_cast<uint16_t>(0x6001 + i);
  id.modelCode = 0x0710;
  std::memcpy(id.serialNumber, "XYZ", 4);
  id.infoLong1 = 0x57;
  id.typeCode = 0x58;
  // One record of each entry is set, so that the records' order shows.
  device->inputSendKeys[0].notes = "s"s;
  device->directOutputNotes[1].description = "d"s;
  device->directOutputTokens[1].tokenId = 5;
  device->muxOutputConditions[3].executeTabs = kOutputTabToken;
  device->muxOutputOffsets[3].offset = 0x10;
  device->portConditions[2].level = 3;
  // Not in the file.
  id.driverHandle = 0x99;
  id.infoWord10 = 0x99;
  id.infoByte1 = 0x99;
  device->connected = 1;

  // Fields that the writer skips (driverHandle, infoWord10, infoByte1, connected) are set to 0x99
  // or 1 above and appear nowhere here.
  Bytes expected = Bytes().U32(512).U32(0x51).U8(0x52).Text("Dev").U32(0x53).Text("Model").U32(0x54).Text("Aux");
  expected.U32(0x55).U16(1).U16(2).U16(3);
  // The first five info words sit between the port count and the multiplexed count. Words 6 to 8,
  // the model code, the serial, infoLong1 and typeCode follow it, and infoWord9 closes the header.
  for (uint16_t i = 0; i < 5; ++i) expected.U16(static_cast<uint16_t>(0x6001 + i));
  expected.U16(4).U16(0x6006).U16(0x6007).U16(0x6008).U16(0x0710).Raw({'X', 'Y', 'Z'}).U32(0x57).U16(0x58).U16(0x6009);
  // The input: notes, conditions, FS Keys, then Send Keys (set), then offsets.
  expected.U32(1).U32(0).Zeros(3 * 4).U32(1).Append(EmptySteps(16)).U32(1).U32(0).Text("s").U32(0);
  // Direct outputs 0 and 1 (notes and token set), multiplexed outputs 0 to 3 (conditions and
  // offset of 3 set).
  expected.U32(1).U32(0).Zeros(4 * 4);
  // Direct output 1 has notes set ("d" and empty notes) and conditions unset.
  expected.U32(1).U32(0).U32(1).Text("d").Text("").U32(0);
  // The token record holds empty notes, mode 0, token 5, an empty name, two zero op bytes, mask 0
  // and a zero value. The zero word after it is the unset offset record.
  expected.U32(1).Text("").U8(0).U32(5).Text("").U8(0).U8(0).U32(0).F64(0).U32(0);
  for (int i = 0; i < 3; ++i) expected.U32(1).U32(0).Zeros(4 * 4);
  // Multiplexed output 3 has notes unset. Its conditions record is set and shows the default level
  // byte 10 next to the tab word 1. Its token record is unset.
  expected.U32(1).U32(0).U32(0).U32(1).U8(0).U32(1).U8(10).U8(0).U8(0).Text("").U32(0);
  // The offset record shows the default size byte 1, then three zero bytes (mode, mask op and
  // compare op), mask 0 and value 0.
  expected.U32(1).Text("").U32(0x10).U32(0).U8(1).Zeros(3).U32(0).F64(0);
  // Ports 0 and 1, then port 2 with its conditions set.
  expected.Zeros(2 * 3 * 4).U32(0).U32(1).U8(0).U32(0).U8(3).U8(0).U8(0).Text("").U32(0);
  EXPECT_EQ(StoredDevice(*device), expected.bytes);

  MemoryFile file(expected.bytes);
  auto loaded = std::make_unique<CDevice>();
  ReadDeviceRecord(file, *loaded, SerializeServices());
  // The second write must match too, so every set field survived the read.
  EXPECT_EQ(StoredDevice(*loaded), expected.bytes);
  EXPECT_EQ(loaded->identity.driverHandle, 0u);
  // Fields that are not stored load as zero even when the original had them set.
  EXPECT_EQ(loaded->connected, 0u);
}

// 1.3 MB per device; the two here fit the Wine run.
TEST(FscFormatTest, AFullyPopulatedDeviceComesBackByteForByte) {
  auto device = std::make_unique<CDevice>();
  testing::PopulateDevice(*device);
  const std::vector<uint8_t> bytes = StoredDevice(*device);

  MemoryFile file(bytes);
  auto loaded = std::make_unique<CDevice>();
  ReadDeviceRecord(file, *loaded, SerializeServices());
  EXPECT_EQ(file.Position(), file.Length());
  // Rewriting the loaded device reproduces all of its bytes, which covers every field of every
  // item at the limits.
  EXPECT_EQ(StoredDevice(*loaded), bytes);

  // A few fields by name, beyond the bytes: the last of each list, and what is not stored.
  EXPECT_STREQ(loaded->identity.modelName, "QX-48");
  EXPECT_EQ(loaded->identity.muxOutputCount, kMaxMuxOutputs);
  EXPECT_EQ(loaded->inputFsKeys[511].releaseEventName, "RELEASE_511");
  EXPECT_EQ(loaded->inputSendKeys[511].releaseMacro[7].text, device->inputSendKeys[511].releaseMacro[7].text);
  EXPECT_EQ(loaded->muxOutputOffsets[1999].compareValue, device->muxOutputOffsets[1999].compareValue);
  EXPECT_EQ(loaded->portDisplays[23].values[6].maximum, 1006.0);
  // The release action set while populating is not stored, so it loads as 0.
  EXPECT_EQ(loaded->inputOffsets[3].releaseAction, 0);
  EXPECT_EQ(loaded->directOutputConditions[3].appliedOverride, 0);
}

TEST(FscFormatTest, ADeviceWithMoreItemsThanTheLimitsIsRefused) {
  // Each case puts a single count one over its limit and keeps the others at zero.
  struct Case {
    const char* name;
    uint16_t inputs, direct, ports, mux;
  } const cases[] = {
      {"inputs", 513, 0, 0, 0},
      {"direct outputs", 0, 513, 0, 0},
      {"ports", 0, 0, 25, 0},
      {"multiplexed outputs", 0, 0, 0, 2001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading: refused after the header, before any entry (the file holds none).
    MemoryFile file(Header("Big", c.inputs, c.direct, c.ports, c.mux).bytes);
    auto device = std::make_unique<CDevice>();
    try {
      ReadDeviceRecord(file, *device, SerializeServices());
      ADD_FAILURE() << "read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), ArchiveCause::kGeneric);
      // The message lists all four limits, whichever count was too high.
      EXPECT_NE(e.message().find("at most 512, 512, 2000 and 24"), std::string::npos) << e.message();
    }
    // Writing: refused before anything is written.
    auto big = std::make_unique<CDevice>();
    big->identity.inputCount = c.inputs;
    big->identity.directOutputCount = c.direct;
    big->identity.portCount = c.ports;
    big->identity.muxOutputCount = c.mux;
    MemoryFile out;
    EXPECT_THROW(WriteDeviceRecord(out, *big), ArchiveError);
    // Nothing is written before the refusal, so the output file stays empty.
    EXPECT_TRUE(out.bytes().empty());
  }
}

TEST(FscFormatTest, OnlyTheTwoKnownSchemasAreAccepted) {
  struct Case {
    uint32_t schema;
    bool accepted;
  } const cases[] = {{256, true}, {512, true}, {768, false}, {0, false}, {511, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    testing::RecordingLog log;
    MemoryFile file(Bytes().U32(c.schema).bytes);
    CArchive archive(file, CArchive::kLoad);
    if (c.accepted) {
      EXPECT_EQ(ReadSchema(archive, &log), c.schema);
      // An accepted schema logs nothing.
      EXPECT_TRUE(log.entries().empty());
      continue;
    }
    EXPECT_THROW((void)ReadSchema(archive, &log), ArchiveError);
    // A refused schema logs exactly one line, kIncompatibleFileLine.
    EXPECT_EQ(log.entries(), std::vector<std::string>{kIncompatibleFileLine});

    // Reading a device refuses it too, without a line of its own.
    MemoryFile again(Bytes().U32(c.schema).Zeros(64).bytes);
    auto device = std::make_unique<CDevice>();
    log.Clear();
    SerializeServices services;
    services.log = &log;
    EXPECT_THROW(ReadDeviceRecord(again, *device, services), ArchiveError);
    EXPECT_TRUE(log.entries().empty());
  }
}

// Records every id asked for and flags any call that is not given the event catalogue. It returns
// a name from the map, or an empty string for an id it does not know.
class FakeKeyNames final : public KeyNameSource {
 public:
  std::string GetKeyName(uint32_t id, const EventEntry* catalogue, uint32_t count) override {
    calls.push_back(id);
    if (catalogue != kEventCatalogue || count != kEventCatalogueSize) wrongCatalogue = true;
    const auto found = names.find(id);
    return found != names.end() ? found->second : std::string();
  }
  std::map<uint32_t, std::string> names = {{0x10220, "GEAR_DOWN"}, {0x10221, "GEAR_UP"}, {0x10043, "ZOOM_IN"}};
  std::vector<uint32_t> calls;
  bool wrongCatalogue = false;
};

// The obsolete FS Keys layout: both event ids first, then a text, the press parameter, another
// text, the release parameter, both files, the repeat flag and rate, and the notes. The two texts
// are filled with words the reader must not use, and event names are not stored.
Bytes ObsoleteKeys(uint32_t press, uint32_t release, int32_t pressParameter, int32_t releaseParameter,
                   const std::string& pressFile, const std::string& releaseFile, uint32_t repeatEnabled,
                   uint32_t repeatRate, const std::string& notes) {
  return Bytes()
      .U32(press)
      .U32(release)
      .Text("unused text")
      .U32(static_cast<uint32_t>(pressParameter))
      .Text("unused")
      .U32(static_cast<uint32_t>(releaseParameter))
      .Text(pressFile)
      .Text(releaseFile)
      .U32(repeatEnabled)
      .U32(repeatRate)
      .Text(notes);
}

// Four inputs; input 3 has a press event; a second run of one record replaces input 0's.
Bytes ObsoleteRecord() {
  // Compared with the current header, the obsolete one has infoWord7 between the model info and
  // the aux text. After the input count it has infoWord1, then the count of the second run and two
  // 0xEEEE words that appear in none of the loaded fields. Each input entry is a word followed by
  // a keys record. The second run has keys records only.
  return Bytes()
      .U32(256)
      .U32(1)
      .U8(7)
      .Text("Old panel")
      .U32(11)
      .Text("QX-old")
      .U32(12)
      .U16(0x1111)  // infoWord7, overwritten further on
      .Text("aux")
      .U32(13)
      .U16(4)
      .U16(21)
      .U16(1)  // the second run
      .U16(0xEEEE)
      .U16(0xEEEE)
      .U16(22)
      .U16(8)
      .U16(27)
      .U16(28)
      .U16(0x0800)
      .Raw({'B', '0', '7'})
      .U32(3)
      .U16(2)
      .U16(29)
      .U32(1)
      .Append(ObsoleteKeys(0, 0, 0, 0, "", "", 0, 50, ""))
      .U32(0)
      .Append(ObsoleteKeys(0x99999, 0, 0, 0, "", "", 0, 50, "unknown event"))
      .U32(1)
      .Append(ObsoleteKeys(0, 0, 0, 0, "", "", 0, 50, ""))
      .U32(1)
      .Append(ObsoleteKeys(0x10220, 0x10221, 1, 2, "a.wav", "b.exe", 1, 80, "old"))
      .Append(ObsoleteKeys(0x10043, 0, 4, 0, "", "", 0, 50, ""));
}

TEST(FscFormatTest, AnObsoleteRecordBecomesACurrentDeviceWithNamedEvents) {
  const Bytes record = ObsoleteRecord();
  // A word after the record checks that the reader stops at the record's end.
  MemoryFile file(Bytes(record).U32(0xABCDEF).bytes);
  FakeKeyNames names;
  testing::RecordingBoxes boxes;
  SerializeServices services;
  services.boxes = &boxes;
  services.keyNames = &names;
  auto d = std::make_unique<CDevice>();
  ReadDeviceRecord(file, *d, services);
  EXPECT_EQ(file.Position(), record.bytes.size());

  const DeviceIdentity& id = d->identity;
  EXPECT_STREQ(id.deviceName, "Old panel");
  EXPECT_STREQ(id.modelName, "QX-old");
  EXPECT_STREQ(id.auxiliaryText, "aux");
  EXPECT_STREQ(id.serialNumber, "B07");
  EXPECT_EQ(d->settingsEnabled, 1u);
  EXPECT_EQ(id.infoByte2, 7);
  EXPECT_EQ(id.deviceNameInfo, 11u);
  EXPECT_EQ(id.modelNameInfo, 12u);
  EXPECT_EQ(id.auxiliaryInfo, 13u);
  // Ports and multiplexed outputs have no place in the obsolete header, so their counts stay 0.
  EXPECT_EQ(id.inputCount, 4);
  EXPECT_EQ(id.infoWord1, 21);
  EXPECT_EQ(id.infoWord2, 22);
  EXPECT_EQ(id.directOutputCount, 8);
  EXPECT_EQ(id.infoWord7, 27);
  EXPECT_EQ(id.infoWord8, 28);
  EXPECT_EQ(id.modelCode, 0x0800);
  EXPECT_EQ(id.infoLong1, 3u);
  EXPECT_EQ(id.typeCode, 2);
  EXPECT_EQ(id.infoWord9, 29);
  EXPECT_EQ(id.portCount, 0);
  EXPECT_EQ(id.muxOutputCount, 0);

  const FsKeysSettings& input3 = d->inputFsKeys[3];
  EXPECT_EQ(input3.pressEventId, 0x10220u);
  EXPECT_EQ(input3.pressEventName, "GEAR_DOWN");
  EXPECT_EQ(input3.releaseEventId, 0x10221u);
  EXPECT_EQ(input3.releaseEventName, "GEAR_UP");
  EXPECT_EQ(input3.pressParameter, 1);
  EXPECT_EQ(input3.releaseParameter, 2);
  EXPECT_EQ(input3.pressFile, "a.wav");
  EXPECT_EQ(input3.releaseFile, "b.exe");
  EXPECT_EQ(input3.repeatEnabled, 1u);
  EXPECT_EQ(input3.repeatRate, 80u);
  EXPECT_EQ(input3.notes, "old");
  // An input whose press event was named gets the FS Keys tab turned on.
  EXPECT_EQ(d->inputConditions[3].executeTabs, kInputTabFsKeys);
  // An event the gauge cannot name is dropped; the input's other settings stay.
  EXPECT_EQ(d->inputFsKeys[1].pressEventId, 0u);
  EXPECT_EQ(d->inputFsKeys[1].notes, "unknown event");
  EXPECT_EQ(d->inputHardwareEnabled[1], 0u);
  EXPECT_EQ(d->inputConditions[1].executeTabs, 0u);
  EXPECT_EQ(d->inputConditions[2].executeTabs, 0u);
  // The second run replaced input 0's record.
  EXPECT_EQ(d->inputFsKeys[0].pressEventId, 0x10043u);
  EXPECT_EQ(d->inputFsKeys[0].pressEventName, "ZOOM_IN");
  EXPECT_EQ(d->inputFsKeys[0].pressParameter, 4);
  EXPECT_EQ(d->inputConditions[0].executeTabs, kInputTabFsKeys);

  // Each event id was looked up once, right after it was read, in the event catalogue.
  EXPECT_EQ(names.calls, (std::vector<uint32_t>{0, 0, 0x99999, 0, 0, 0, 0x10220, 0x10221, 0x10043, 0}));
  EXPECT_FALSE(names.wrongCatalogue);
  // The whole record shows a single box, not one per input.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Obsolete data found in FSC file.\nResave your configuration file!");
  EXPECT_EQ(boxes.shown[0].style, kBoxOk | kBoxIconExclamation);

  // Without the gauge every event is dropped.
  MemoryFile again(record.bytes);
  auto withoutNames = std::make_unique<CDevice>();
  // Default services have no key name source, so no event can be named.
  ReadDeviceRecord(again, *withoutNames, SerializeServices());
  EXPECT_EQ(withoutNames->inputFsKeys[3].pressEventId, 0u);
  // With its event dropped, input 3 also loses the FS Keys tab, but keeps its notes.
  EXPECT_EQ(withoutNames->inputConditions[3].executeTabs, 0u);
  EXPECT_EQ(withoutNames->inputFsKeys[3].notes, "old");
}

TEST(FscFormatTest, AnObsoleteRecordWithTooManyInputsIsRefused) {
  for (const bool secondRun : {false, true}) {
    SCOPED_TRACE(secondRun ? "second run" : "inputs");
    // The limit is checked on both the input count and the count of the second run.
    const Bytes record = testing::ObsoleteHeader("x", secondRun ? 1 : 513, secondRun ? 513 : 0);
    MemoryFile file(record.bytes);
    testing::RecordingBoxes boxes;
    SerializeServices services;
    services.boxes = &boxes;
    auto device = std::make_unique<CDevice>();
    try {
      ReadDeviceRecord(file, *device, services);
      ADD_FAILURE() << "read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), ArchiveCause::kGeneric) << e.message();
    }
    // The refusal comes before the obsolete data message is shown.
    EXPECT_TRUE(boxes.shown.empty());
  }
}

}  // namespace
}  // namespace pvex
