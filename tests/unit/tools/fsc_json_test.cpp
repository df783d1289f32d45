/*
 * Exercises the tool that turns a file of binary device records into a JSON document and back. The
 * helpers below write a CDevice through WriteDeviceRecord into a memory file, turn bytes into JSON
 * with FscToJson (optionally collecting notes), and turn JSON back into bytes with JsonToFsc. The
 * tests check that a file survives the round trip byte for byte and that the JSON is stable. They
 * also pin the exact JSON of a small device and the messages, with line, column and field path,
 * for JSON the tool refuses. Further tests cover damaged and obsolete files, code page 1252 texts,
 * and a checked-in integration file against its JSON.
 */
#include "tools/fscjson/fsc_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_serialize.h"
#include "tests/unit/devices/fsc_golden_bytes.h"
#include "tests/unit/devices/fsc_populated_device.h"

namespace pvex::fscjson {
namespace {

using namespace std::string_literals;
using testing::Bytes;

// Serialises one device as the module's file would hold it. Several of these can be concatenated
// into a file of several devices.
std::vector<uint8_t> Record(CDevice& device) {
  MemoryFile file;
  WriteDeviceRecord(file, device);
  return file.bytes();
}

// notes receives remarks about the file, such as an obsolete layout, when the caller asks for
// them.
std::string ToJson(const std::vector<uint8_t>& bytes, std::vector<std::string>* notes = nullptr) {
  MemoryFile file(bytes);
  return FscToJson(file, notes);
}

std::vector<uint8_t> FromJson(const std::string& json) {
  MemoryFile out;
  JsonToFsc(json, out);
  return out.bytes();
}

std::string Document(const std::string& devices) {
  return "{\"format\": \"pvex configuration\", \"version\": 1, \"devices\": [" + devices + "]}";
}

TEST(FscJsonTest, AFileComesBackByteForByteThroughItsJson) {
  // Every record set, with the counts cut down to keep the JSON small: items past the counts
  // are not in the file.
  auto full = std::make_unique<CDevice>();
  // Fills every record set, then trims the counts below, so the items past them are neither
  // written nor expected back.
  testing::PopulateDevice(*full, 1);
  full->identity.inputCount = 40;
  full->identity.directOutputCount = 30;
  full->identity.muxOutputCount = 60;
  full->identity.portCount = 6;
  // A notes text holding all 256 byte values, so every byte must pass through the JSON text and
  // come back unchanged.
  full->inputNotes[7].notes = std::string("every byte: ") + [] {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    return all;
  }();
  // NaN, negative infinity, negative zero, an inexact decimal, the smallest denormal and a large
  // value must all come back with their exact double bits.
  full->inputOffsets[8].pressSetValue = std::numeric_limits<double>::quiet_NaN();
  full->inputOffsets[9].pressSetValue = -std::numeric_limits<double>::infinity();
  full->inputOffsets[10].pressSetValue = -0.0;
  full->inputOffsets[11].pressSetValue = 0.1;
  full->inputOffsets[12].pressSetValue = std::numeric_limits<double>::denorm_min();
  full->inputOffsets[13].pressSetValue = 1e300;
  auto sparse = std::make_unique<CDevice>();
  std::strcpy(sparse->identity.deviceName, "Sparse");
  // Only the last of 512 inputs is set, so the JSON must carry its index without the 511 default
  // items before it.
  sparse->identity.inputCount = 512;
  sparse->inputFsKeys[511].pressEventId = 0x10220;
  auto bare = std::make_unique<CDevice>();  // no settings: the module would leave it out, the tool keeps it

  Bytes file;
  file.bytes = Record(*full);
  // Three records in one file, read and written as one document.
  file.Append(Bytes{Record(*sparse)}).Append(Bytes{Record(*bare)});
  const std::string json = ToJson(file.bytes);
  EXPECT_EQ(FromJson(json), file.bytes);
  EXPECT_EQ(ToJson(FromJson(json)), json) << "the JSON is stable";
  // An event id is written in hex with a name after it.
  EXPECT_NE(json.find("\"pressEventId\": \"0x10220 (GEAR_DOWN)\""), std::string::npos);
  EXPECT_EQ(json.find("\"index\": 510"), std::string::npos) << "items at their defaults are left out";
}

TEST(FscJsonTest, ASmallDeviceReadsAsThisJson) {
  auto d = std::make_unique<CDevice>();
  // The bytes 0xE9 and 0x80 are the code page 1252 characters that appear as "é€" in the expected
  // JSON.
  std::strcpy(d->identity.deviceName, "Pnl \xE9\x80");
  // Copies four bytes, so the three characters arrive with their terminator.
  std::memcpy(d->identity.serialNumber, "A01", 4);
  d->identity.inputCount = 6;
  d->identity.directOutputCount = 2;
  d->identity.portCount = 1;
  d->identity.modelCode = 0x0800;
  d->inputConditions[5].executeTabs = kInputTabFsKeys;
  d->inputFsKeys[5].pressEventId = 0x10220;
  d->inputFsKeys[5].pressParameter = -5;
  d->inputSendKeys[5].pressMacro[0].key = 0x41;
  d->directOutputItemDisabled[1] = 1;
  d->portDisplays[0].values[1].tokenId = 61;
  d->portDisplays[0].values[1].integerDigits = 3;
  // Only the items set above appear: input 5, direct output 1 and port 0. The port still lists
  // value 0 at its defaults, ahead of value 1.
  const std::string expected = R"json({
  "format": "pvex configuration",
  "version": 1,
  "devices": [
    {
      "settingsEnabled": 1,
      "infoByte2": 0,
      "deviceName": "Pnl é€",
      "deviceNameInfo": 0,
      "modelName": "",
      "modelNameInfo": 0,
      "auxiliaryText": "",
      "auxiliaryInfo": 0,
      "inputCount": 6,
      "directOutputCount": 2,
      "portCount": 1,
      "infoWord1": 0,
      "infoWord2": 0,
      "infoWord3": 0,
      "infoWord4": 0,
      "infoWord5": 0,
      "muxOutputCount": 0,
      "infoWord6": 0,
      "infoWord7": 0,
      "infoWord8": 0,
      "modelCode": "0x0800",
      "serialNumber": "A01",
      "infoLong1": 3,
      "typeCode": "0x0000",
      "infoWord9": 0,
      "inputs": [
        {
          "index": 5,
          "hardwareEnabled": 1,
          "itemDisabled": 0,
          "conditions": {
            "executeTabs": "0x0008",
            "multiplier": 1,
            "fastRotaryThreshold": 100,
            "notes": ""
          },
          "fsKeys": {
            "pressEventId": "0x10220 (GEAR_DOWN)",
            "pressEventName": "",
            "pressParameter": -5,
            "pressFile": "",
            "repeatEnabled": 0,
            "repeatRate": 50,
            "releaseEventId": "0x0000",
            "releaseEventName": "",
            "releaseParameter": 0,
            "releaseFile": "",
            "notes": ""
          },
          "sendKeys": {
            "pressMacro": [
              {
                "alt": "0x00",
                "shift": "0x00",
                "ctrl": "0x00",
                "holdDelay": 0,
                "numLock": "0x00",
                "capsLock": "0x00",
                "scrollLock": "0x00",
                "macroDelay": 0,
                "key": "0x41",
                "text": ""
              }
            ],
            "releaseMacro": [],
            "forceKeysUp": 1,
            "repeatWhileOn": 0,
            "notes": ""
          }
        }
      ],
      "directOutputs": [
        {
          "index": 1,
          "hardwareEnabled": 1,
          "itemDisabled": 1
        }
      ],
      "muxOutputs": [],
      "ports": [
        {
          "index": 0,
          "display": {
            "values": [
              {
                "tokenId": "0x0000",
                "sourceName": "",
                "offset": "0x0000",
                "factor": 1,
                "constant": 0,
                "bcd": 0,
                "comms": 0,
                "leadingZero": 0,
                "integerDigits": 0,
                "decimalDigits": 0,
                "minimum": 0,
                "maximum": 0
              },
              {
                "tokenId": "0x003D (AIRSPEED)",
                "sourceName": "",
                "offset": "0x0000",
                "factor": 1,
                "constant": 0,
                "bcd": 0,
                "comms": 0,
                "leadingZero": 0,
                "integerDigits": 3,
                "decimalDigits": 0,
                "minimum": 0,
                "maximum": 0
              }
            ],
            "notes": ""
          }
        }
      ]
    }
  ]
}
)json";
  const std::vector<uint8_t> bytes = Record(*d);
  EXPECT_EQ(ToJson(bytes), expected);
  // The exact JSON must also convert back to the very same bytes.
  EXPECT_EQ(FromJson(expected), bytes);

  // Left-out fields keep their defaults, numbers may be plain, and names after ids are ignored.
  EXPECT_EQ(FromJson(Document(R"json({"deviceName": "Pnl é€", "serialNumber": "A01", "inputCount": 6,
      "directOutputCount": 2, "portCount": 1, "modelCode": 2048,
      "inputs": [{"index": 5, "conditions": {"executeTabs": 8},
                  "fsKeys": {"pressEventId": "0x10220 (ANY NAME)", "pressParameter": "0xFFFFFFFB"},
                  "sendKeys": {"pressMacro": [{"key": 65}]}}],
      "directOutputs": [{"index": 1, "itemDisabled": 1}],
      "ports": [{"index": 0, "display": {"values": [{}, {"tokenId": 61, "integerDigits": 3}]}}]})json")),
            bytes);
}

// Each case must be refused with a ToolError whose message gives the line and column, the path to
// the field, and the reason.
TEST(FscJsonTest, JsonThatDoesNotDescribeDevicesIsRefusedWithItsPlace) {
  struct Case {
    std::string devices;  // the devices array's content, from column 60 of the one line
    const char* message;
  } const cases[] = {
      {R"({"inputCount": 8, "inputs": [{"index": 5, "fsKeys": {"presEventId": 1}}]})",
       "line 1, column 128: devices[0].inputs[index 5].fsKeys: unknown name \"presEventId\""},
      {R"({"inputCount": 8, "inputs": [{"index": 8}]})",
       "line 1, column 99: devices[0].inputs: index 8 is beyond inputCount 8"},
      {R"({"inputCount": 8, "inputs": [{"index": 1}, {"index": 1}]})",
       "line 1, column 113: devices[0].inputs: index 1 appears twice"},
      {R"({"inputCount": 8, "inputs": [{"fsKeys": {}}]})",
       "line 1, column 89: devices[0].inputs[]: \"index\" is missing"},
      {R"({"portCount": 25})",
       "line 1, column 60: devices[0]: A device record holds 0 inputs, 0 direct outputs, 0 multiplexed outputs and 25 "
       "ports; a device holds at most 512, 512, 2000 and 24."},
      {R"({"portCount": 1, "ports": [{"index": 0, "conditions": {"level": 300}}]})",
       "line 1, column 124: devices[0].ports[index 0].conditions.level: expected a whole number from 0 to 255, or "
       "\"0x\" and up to 2 hex digits"},
      {R"({"inputCount": 1, "inputs": [{"index": 0, "fsKeys": {"pressEventId": "0x1G"}}]})",
       "line 1, column 129: devices[0].inputs[index 0].fsKeys.pressEventId: expected a whole number from 0 to "
       "4294967295, or \"0x\" and up to 8 hex digits"},
      {R"({"inputCount": 1, "inputs": [{"index": 0, "fsKeys": {"repeatEnabled": 1}}]})",
       "line 1, column 112: devices[0].inputs[index 0].fsKeys: nothing that decides to store it is set: an event id, a "
       "parameter, a file, notes, or a repeatRate other than 50"},
      {R"({"serialNumber": "AB"})", "line 1, column 77: devices[0].serialNumber: expected exactly 3 characters"},
      {R"({"deviceName": "Ā"})",
       "line 1, column 75: devices[0].deviceName: the character U+0100 has no code in code page 1252"},
      {R"({"deviceName": "a\u0000b"})",
       "line 1, column 75: devices[0].deviceName: expected at most 255 characters, none of them zero"},
      {R"({"inputCount": 1, "inputs": [{"index": 0, "offsets": {"pressOffset": 1, "pressSetValue": 1e999}}]})",
       "line 1, column 149: devices[0].inputs[index 0].offsets.pressSetValue: the number does not fit a double"},
      {R"({"inputs": {}})", "line 1, column 71: devices[0].inputs: expected an array"},
      {R"([])", "line 1, column 60: devices[0]: expected an object"},
  };
  // A case that converts without throwing fails the test. A thrown message must match exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devices);
    try {
      (void)FromJson(Document(c.devices));
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Errors in the document around the devices array, where the path is the top-level name or "the
  // document".
  struct DocumentCase {
    std::string text;
    const char* message;
  } const documents[] = {
      {R"({"format": "other", "version": 1, "devices": []})",
       "line 1, column 12: format: expected \"pvex configuration\""},
      {R"({"format": "pvex configuration", "version": 2, "devices": []})", "line 1, column 45: version: expected 1"},
      {R"({"format": "pvex configuration", "version": 1, "devices": [], "extra": 0})",
       "line 1, column 72: the document: unknown name \"extra\""},
      {R"({"format": "pvex configuration", "version": 1})", "line 1, column 1: the document: \"devices\" is missing"},
      {R"({"format": "pvex configuration", "version": 1, "devices": [}])",
       "line 1, column 60: expected a value, found '}'"},
  };
  for (const DocumentCase& c : documents) {
    SCOPED_TRACE(c.text);
    try {
      (void)FromJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A record followed by a cut-off record must be reported against the second record's number and
// starting byte. Too many records must be refused.
TEST(FscJsonTest, ADamagedFileIsReportedWithItsRecordAndOffset) {
  auto device = std::make_unique<CDevice>();
  device->identity.inputCount = 1;
  device->inputNotes[0].notes = "x"s;
  const std::vector<uint8_t> one = Record(*device);

  std::vector<uint8_t> damaged = one;
  // The first 20 bytes of a second record, so the file ends inside device 1, which starts at byte
  // one.size().
  damaged.insert(damaged.end(), one.begin(), one.begin() + 20);
  try {
    (void)ToJson(damaged);
    ADD_FAILURE() << "read";
  } catch (const ToolError& e) {
    EXPECT_EQ(std::string(e.what()),
              "device 1 (at byte " + std::to_string(one.size()) + "): The file ends inside a device record.");
  }

  std::vector<uint8_t> tooMany;
  // 129 copies of a valid record, which must be refused as a whole.
  for (int i = 0; i < 129; ++i) tooMany.insert(tooMany.end(), one.begin(), one.end());
  EXPECT_THROW((void)ToJson(tooMany), ToolError);
}

TEST(FscJsonTest, AnObsoleteFileBecomesTheCurrentLayout) {
  // A single-input device in the obsolete layout, built field by field after the header.
  const Bytes obsolete = testing::ObsoleteHeader("Old", /*inputs=*/1, /*secondRun=*/0)
                             .U32(1)
                             .U32(0x10043)
                             .U32(0)
                             .Text("")
                             .U32(0)
                             .Text("")
                             .U32(0)
                             .Text("")
                             .Text("")
                             .U32(0)
                             .U32(50)
                             .Text("");
  std::vector<std::string> notes;
  // The obsolete record converts without error, but leaves a note naming the device and its byte.
  const std::string json = ToJson(obsolete.bytes, &notes);
  EXPECT_EQ(notes, std::vector<std::string>{
                       "device 0 (at byte 0) has the obsolete layout; from-json writes it in the current one"});
  EXPECT_NE(json.find("\"pressEventName\": \"FLAPS_4\""), std::string::npos) << json;

  // Converting the JSON back writes the current layout. ReadDeviceRecord reads it with the event
  // id kept and the input's tabs set to kInputTabFsKeys.
  MemoryFile current(FromJson(json));
  auto device = std::make_unique<CDevice>();
  ReadDeviceRecord(current, *device, SerializeServices());
  EXPECT_EQ(device->inputFsKeys[0].pressEventId, 0x10043u);
  EXPECT_EQ(device->inputConditions[0].executeTabs, kInputTabFsKeys);
}

TEST(FscJsonTest, TextsUseCodePage1252) {
  // The bytes 0x80, 0xE9, 0x81 and 0x9F become the UTF-8 of €, é, U+0081 and Ÿ. The byte 0x81 has
  // no character in the code page and passes through as the same code point.
  EXPECT_EQ(TextToUtf8("\x80\xE9\x81\x9F"), "\xE2\x82\xAC\xC3\xA9\xC2\x81\xC5\xB8");
  EXPECT_EQ(Utf8ToText("\xE2\x82\xAC\xC3\xA9\xC2\x81\xC5\xB8"), "\x80\xE9\x81\x9F");
  // Every single byte must survive conversion to UTF-8 and back.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    ASSERT_EQ(Utf8ToText(TextToUtf8(byte)), byte) << b;
  }
  EXPECT_THROW((void)Utf8ToText("\xE2\x98\x83"), ToolError);  // a snowman
}

// The integration case's configuration is kept as JSON beside the file built from it; the two
// must agree. (The source folder is reached by its path natively only.)
#ifndef _WIN32
std::string ReadWhole(const std::string& path) {
  // Read in binary mode, so the file's bytes are compared unchanged.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The checked-in file must equal what from-json builds from the checked-in JSON. Turning those
// bytes back into JSON must give that JSON exactly.
TEST(FscJsonTest, TheIntegrationCasesFileIsBuiltFromItsJson) {
  const std::string folder = std::string(PVEX_SOURCE_DIR) + "/tests/wine/cases/default_file_input/";
  const std::string json = ReadWhole(folder + "orla.json");
  const std::string fsc = ReadWhole(folder + "files/Modules/orla.fsc");
  const std::vector<uint8_t> built = FromJson(json);
  EXPECT_EQ(std::string(built.begin(), built.end()), fsc) << "run: fscjson from-json orla.json files/Modules/orla.fsc";
  EXPECT_EQ(ToJson(built), json);
}
#endif

}  // namespace
}  // namespace pvex::fscjson
