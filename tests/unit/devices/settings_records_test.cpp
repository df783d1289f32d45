/*
 * Checks which fields each settings record's IsSet looks at, and that Reset leaves every record
 * unset again. Each table row names a record type, one change to a default record and the IsSet
 * result expected after it. After turns that change into a closure that builds its own record when
 * run, so rows share nothing. One test runs every row; another pins the defaults that are not zero
 * or empty and shows that Reset restores them.
 */
#include "devices/settings_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pvex {
namespace {

// Texts are assigned from std::string values: assigning a literal trips a false -Wrestrict of the
// 32-bit compiler.
using namespace std::string_literals;

// What one row's closure reports: IsSet straight after the change, and IsSet once Reset has run on
// that same record, which every row expects to be false.
struct Outcome {
  bool set;
  bool setAfterReset;
};

// A record changed from its defaults, and what its is-set test says before and after Reset().
template <class Record>
std::function<Outcome()> After(std::function<void(Record&)> change) {
  // The change is captured by value and a default record is built on each call, so the closure
  // gives the same outcome every time it runs; Reset acts on the changed record, so a counted
  // field that Reset left behind would show up in setAfterReset.
  return [change] {
    Record record;
    change(record);
    const bool set = record.IsSet();
    record.Reset();
    return Outcome{set, record.IsSet()};
  };
}

// One table row: the name SCOPED_TRACE shows on failure, the closure, and the IsSet value expected
// before Reset.
struct Case {
  const char* name;
  std::function<Outcome()> run;
  bool set;
};

// Each record type starts with its defaults row (false), then rows that change one counted field
// (true), then rows that change only fields IsSet ignores (false).
const Case kCases[] = {
    {"notes: defaults", After<InputNotes>([](auto&) {}), false},
    {"notes: description", After<InputNotes>([](auto& r) { r.description = "Gear"s; }), true},
    {"notes: notes", After<OutputNotes>([](auto& r) { r.notes = "n"s; }), true},

    {"input conditions: defaults", After<InputConditions>([](auto&) {}), false},
    {"input conditions: executeTabs", After<InputConditions>([](auto& r) { r.executeTabs = kInputTabSendKeys; }), true},
    {"input conditions: notes", After<InputConditions>([](auto& r) { r.notes = "n"s; }), true},
    {"input conditions: threshold and multiplier only", After<InputConditions>([](auto& r) {
       // Both now differ from their defaults of 100 and 1, yet the row expects false: neither
       // field counts.
       r.fastRotaryThreshold = 40;
       r.multiplier = 8;
     }),
     false},

    {"fs keys: defaults", After<FsKeysSettings>([](auto&) {}), false},
    {"fs keys: repeatEnabled only", After<FsKeysSettings>([](auto& r) { r.repeatEnabled = 1; }), false},
    {"fs keys: event names only", After<FsKeysSettings>([](auto& r) { r.pressEventName = r.releaseEventName = "X"s; }),
     false},
    {"fs keys: lastRepeatTime only", After<FsKeysSettings>([](auto& r) { r.lastRepeatTime = 1234; }), false},
    {"fs keys: repeatRate 60", After<FsKeysSettings>([](auto& r) { r.repeatRate = 60; }), true},
    {"fs keys: pressEventId", After<FsKeysSettings>([](auto& r) { r.pressEventId = 0x10001; }), true},
    {"fs keys: releaseEventId", After<FsKeysSettings>([](auto& r) { r.releaseEventId = 0x10001; }), true},
    {"fs keys: pressParameter", After<FsKeysSettings>([](auto& r) { r.pressParameter = -1; }), true},
    {"fs keys: releaseParameter", After<FsKeysSettings>([](auto& r) { r.releaseParameter = 5; }), true},
    {"fs keys: pressFile", After<FsKeysSettings>([](auto& r) { r.pressFile = "a.wav"s; }), true},
    {"fs keys: releaseFile", After<FsKeysSettings>([](auto& r) { r.releaseFile = "a.wav"s; }), true},
    {"fs keys: notes", After<FsKeysSettings>([](auto& r) { r.notes = "n"s; }), true},

    {"send keys: defaults", After<SendKeysSettings>([](auto&) {}), false},
    {"send keys: first press key", After<SendKeysSettings>([](auto& r) { r.pressMacro[0].key = 'A'; }), true},
    {"send keys: first release key", After<SendKeysSettings>([](auto& r) { r.releaseMacro[0].key = 'A'; }), true},
    {"send keys: notes", After<SendKeysSettings>([](auto& r) { r.notes = "n"s; }), true},
    {"send keys: later steps only", After<SendKeysSettings>([](auto& r) {
       // Only the key of the first step of each macro counts; keys at steps 1 and 7 leave the
       // record unset.
       r.pressMacro[1].key = 'A';
       r.releaseMacro[7].key = 'B';
     }),
     false},
    {"send keys: first step without key", After<SendKeysSettings>([](auto& r) {
       // A first step with a modifier, a hold delay and text but key 0 is still unset, so the key
       // alone decides for that step.
       r.pressMacro[0].ctrl = 17;
       r.pressMacro[0].holdDelay = 100;
       r.pressMacro[0].text = "Ctrl"s;
     }),
     false},
    {"send keys: switches only", After<SendKeysSettings>([](auto& r) {
       // forceKeysUp 0 differs from its default of 1 and still does not count.
       r.repeatWhileOn = 1;
       r.forceKeysUp = 0;
     }),
     false},

    {"offsets: defaults", After<OffsetSettings>([](auto&) {}), false},
    {"offsets: pressOffset", After<OffsetSettings>([](auto& r) { r.pressOffset = 0x0BDC; }), true},
    {"offsets: releaseOffset", After<OffsetSettings>([](auto& r) { r.releaseOffset = 0x0BDC; }), true},
    {"offsets: pressAddress", After<OffsetSettings>([](auto& r) { r.pressAddress = 0x1000; }), true},
    {"offsets: releaseAddress", After<OffsetSettings>([](auto& r) { r.releaseAddress = 0x1000; }), true},
    {"offsets: notes", After<OffsetSettings>([](auto& r) { r.notes = "n"s; }), true},
    {"offsets: action fields only", After<OffsetSettings>([](auto& r) {
       // pressSize 4 differs from its default of 1; like the mask, action, set value and increment
       // it is ignored, while the offsets, addresses and notes above count.
       r.pressSize = 4;
       r.pressMask = 0xFF;
       r.pressAction = 1;
       r.pressSetValue = 2.5;
       r.releaseIncrement = 3;
     }),
     false},

    {"output conditions: defaults", After<OutputConditions>([](auto&) {}), false},
    {"output conditions: lampTest only", After<OutputConditions>([](auto& r) { r.lampTest = 1; }), false},
    {"output conditions: appliedOverride only", After<OutputConditions>([](auto& r) { r.appliedOverride = 1; }), false},
    {"output conditions: overrideSegments", After<OutputConditions>([](auto& r) { r.overrideSegments = 1; }), true},
    {"output conditions: executeTabs", After<OutputConditions>([](auto& r) { r.executeTabs = kOutputTabOffset; }),
     true},
    {"output conditions: invert", After<OutputConditions>([](auto& r) { r.invert = 1; }), true},
    {"output conditions: level 0", After<OutputConditions>([](auto& r) { r.level = 0; }), true},
    {"output conditions: notes", After<OutputConditions>([](auto& r) { r.notes = "n"s; }), true},

    {"token output: defaults", After<TokenOutputSettings>([](auto&) {}), false},
    {"token output: tokenId", After<TokenOutputSettings>([](auto& r) { r.tokenId = 1; }), true},
    {"token output: compareValue", After<TokenOutputSettings>([](auto& r) { r.compareValue = 0.5; }), true},
    {"token output: notes", After<TokenOutputSettings>([](auto& r) { r.notes = "n"s; }), true},
    {"token output: condition fields only", After<TokenOutputSettings>([](auto& r) {
       // For this record only tokenId, compareValue and notes count; mode, name, mask and compare
       // operator do not.
       r.mode = 1;
       r.tokenName = "AIRSPEED"s;
       r.maskOp = 1;
       r.mask = 0xFF;
       r.compareOp = 5;
     }),
     false},

    {"offset output: defaults", After<OffsetOutputSettings>([](auto&) {}), false},
    {"offset output: offset", After<OffsetOutputSettings>([](auto& r) { r.offset = 0x0BDC; }), true},
    {"offset output: address", After<OffsetOutputSettings>([](auto& r) { r.address = 0x1000; }), true},
    {"offset output: compareValue", After<OffsetOutputSettings>([](auto& r) { r.compareValue = -1; }), true},
    {"offset output: notes", After<OffsetOutputSettings>([](auto& r) { r.notes = "n"s; }), true},
    {"offset output: condition fields only", After<OffsetOutputSettings>([](auto& r) {
       // size 4 differs from its default of 1 and is ignored like the other condition fields.
       r.size = 4;
       r.mode = 1;
       r.mask = 0xFF;
       r.compareOp = 2;
     }),
     false},

    {"display: defaults", After<DisplaySettings>([](auto&) {}), false},
    {"display: notes", After<DisplaySettings>([](auto& r) { r.notes = "n"s; }), true},
    {"display: last value token with integer digits", After<DisplaySettings>([](auto& r) {
       // A display value counts only when one entry has both a source (tokenId or offset) and a
       // digit count (integer or decimal); index 6 shows the last entry is looked at, and the next
       // three rows break that pairing in each way.
       r.values[6].tokenId = 1;
       r.values[6].integerDigits = 3;
     }),
     true},
    {"display: offset with decimal digits", After<DisplaySettings>([](auto& r) {
       r.values[0].offset = 0x0BDC;
       r.values[0].decimalDigits = 1;
     }),
     true},
    {"display: source without digits", After<DisplaySettings>([](auto& r) {
       r.values[0].tokenId = 1;
       r.values[0].offset = 0x0BDC;
     }),
     false},
    {"display: digits without source", After<DisplaySettings>([](auto& r) {
       r.values[0].integerDigits = 3;
       r.values[0].decimalDigits = 2;
     }),
     false},
    {"display: source and digits in different values", After<DisplaySettings>([](auto& r) {
       r.values[0].tokenId = 1;
       r.values[1].integerDigits = 3;
     }),
     false},
    {"display: formatting fields only", After<DisplaySettings>([](auto& r) {
       // Formatting fields, factor 2 against its default of 1 among them, never count on their
       // own.
       r.values[2].factor = 2;
       r.values[2].constant = 1;
       r.values[2].bcd = 1;
       r.values[2].sourceName = "AIRSPEED"s;
       r.values[2].maximum = 100;
     }),
     false},
};

// SCOPED_TRACE tags each failure with the row's name, since all rows run in this one test.
TEST(SettingsRecordsTest, IsSetLooksOnlyAtTheStoredFields) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = c.run();
    EXPECT_EQ(outcome.set, c.set);
    EXPECT_FALSE(outcome.setAfterReset);
  }
}

// The defaults that are not zero or empty; they are what a record not stored in a file comes
// back with, so a wrong one would change every unset item of a loaded file.
TEST(SettingsRecordsTest, DefaultsThatAreNotZero) {
  // Each expected number is what a record holds straight from its constructor.
  const InputConditions conditions;
  EXPECT_EQ(conditions.fastRotaryThreshold, 100);
  EXPECT_EQ(conditions.multiplier, 1);
  EXPECT_EQ(FsKeysSettings().repeatRate, 50u);
  EXPECT_EQ(SendKeysSettings().forceKeysUp, 1u);
  const OffsetSettings offsets;
  EXPECT_EQ(offsets.pressSize, 1);
  EXPECT_EQ(offsets.releaseSize, 1);
  EXPECT_EQ(OutputConditions().level, 10);
  EXPECT_EQ(OffsetOutputSettings().size, 1);
  // Every entry of values, not just the first, must start with factor 1.0.
  for (const DisplayValue& value : DisplaySettings().values) EXPECT_EQ(value.factor, 1.0);

  // Reset brings them back.
  FsKeysSettings keys;
  // 60 against the default of 50: Reset must restore the default, not zero the field.
  keys.repeatRate = 60;
  keys.Reset();
  EXPECT_EQ(keys.repeatRate, 50u);
  DisplaySettings display;
  // The last entry, so the check covers the whole values array.
  display.values[6].factor = 2;
  display.Reset();
  EXPECT_EQ(display.values[6].factor, 1.0);
}

}  // namespace
}  // namespace pvex
