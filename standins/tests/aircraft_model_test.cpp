/*
 * Tests AircraftModel through Apply, Read, SetValue, SetType and SetText: a table of events
 * checked against the variables they move, then reads over time, a fixed value read as an integer,
 * a text variable and an unknown id.
 */
#include "standins/host/aircraft_model.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pvex::standins {
namespace {

// A record carries its value as raw bytes, so the first eight are copied out as a double rather
// than read through a cast pointer.
double ValueIn(const VariableRecord& record) {
  double value = 0;
  std::memcpy(&value, record.value, sizeof value);
  return value;
}

TEST(AircraftModelTest, EventsMoveTheVariablesTheyControl) {
  AircraftModel model;
  // All rows run in order on one model, so each expectation depends on the rows before: the second
  // AP_MASTER expects 0 because the first turned it on, the first COM_RADIO_SWAP expects 23 to
  // hold the 0x1975 just put in 617, and HEADING_BUG_SET 370 expects 10 (370 - 360).
  struct Case {
    uint32_t eventId;
    uint32_t parameter;
    uint32_t variable;
    double expected;
  } const kCases[] = {
      {0x1002C, 0, 103, 1},            // AP_MASTER toggles the autopilot on
      {0x1002C, 0, 103, 0},            // and off
      {0x10041, 0, 328, 75},           // FLAPS_3
      {0x100DE, 0, 328, 100},          // FLAPS_INCR
      {0x100DE, 0, 328, 100},          // stops at full
      {0x1021F, 0, 331, 0},            // GEAR_UP
      {0x10343, 0x1975, 617, 0x1975},  // COM_STBY_RADIO_SET
      {0x10344, 0, 23, 0x1975},        // COM_RADIO_SWAP: active takes the standby
      {0x10344, 0, 617, 0x1975},       // swapping twice puts them back
      {0x101FA, 370, 107, 10},         // HEADING_BUG_SET wraps at 360
  };
  for (const Case& test : kCases) {
    EXPECT_TRUE(model.Apply(test.eventId, test.parameter));
    VariableRecord record{};
    record.id = test.variable;
    ASSERT_TRUE(model.Read(&record, 0));
    EXPECT_EQ(ValueIn(record), test.expected) << std::hex << test.eventId;
  }
  // Apply returns false for an event the model does not handle.
  EXPECT_FALSE(model.Apply(0x10001, 0));
}

TEST(AircraftModelTest, TypesTextsAndFixedValues) {
  AircraftModel model;
  VariableRecord record{};
  record.id = 61;
  model.Read(&record, 0);
  const double atStart = ValueIn(record);
  // A later read, with 5000 as the second argument, must give a different airspeed, and
  // previousValue must hold what the earlier read put in value.
  model.Read(&record, 5000);
  EXPECT_NE(ValueIn(record), atStart) << "airspeed moves";
  EXPECT_EQ(std::memcmp(record.previousValue, &atStart, sizeof atStart), 0) << "previous value is the last read";

  model.SetValue(61, 135.7);
  // With type 1, 135.7 is expected as the int32 135 in the value's first four bytes.
  model.SetType(61, 1);
  model.Read(&record, 9000);
  int32_t integer = 0;
  std::memcpy(&integer, record.value, sizeof integer);
  EXPECT_EQ(record.type, 1u);
  EXPECT_EQ(integer, 135) << "a fixed value read as a 32-bit integer";

  model.SetText(47, 0x12345678);
  record.id = 47;
  model.Read(&record, 0);
  uint64_t raw = 0;
  std::memcpy(&raw, record.value, sizeof raw);
  EXPECT_EQ(raw, 0x12345678u);

  // Read returns false for an id the model does not know.
  record.id = 909;
  EXPECT_FALSE(model.Read(&record, 0));
}

}  // namespace
}  // namespace pvex::standins
