/*
 * Checks the key name table against the event catalogue, then checks FindKeyName on a small
 * hand-made table. The first test walks the full table from entry 1, because entry 0 is the empty
 * entry. It requires catalogue order, the catalogue's id for every name the catalogue holds, and a
 * fixed id for each of the 14 names it lacks. The second test uses four-entry tables so that each
 * rule of the lookup shows up in its own case.
 */
#include "keynamegauge/key_name_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keynamegauge/key_name_lookup.h"
#include "simdata/catalogue.h"

namespace pvex {
namespace {

TEST(KeyNameTableTest, HoldsTheOlderCatalogueBesideTheMainOne) {
  // The 908 entries add up as the empty entry 0, plus 893 names shared with the catalogue
  // (AP_AIRSPEED_HOLD counted twice), plus the 14 own names: 1 + 893 + 14 = 908.
  ASSERT_EQ(sizeof(kKeyNameTable) / sizeof(kKeyNameTable[0]), 908u);
  EXPECT_EQ(kKeyNameTable[0].id, 0u);
  EXPECT_STREQ(kKeyNameTable[0].name, "");

  const std::map<std::string, uint32_t> kOwnNames = {{"ADF_SOUND_SET", 0x103AC},
                                                     {"ADF_SOUND_TOGGLE", 0x103AB},
                                                     {"ADF1_RADIO_FRACT_DEC_CARRY", 0x10395},
                                                     {"ADF1_RADIO_FRACT_INC_CARRY", 0x10396},
                                                     {"ATC_MENU_EXIT", 0x1027B},
                                                     {"DME_SOUND_SET", 0x103AA},
                                                     {"DME_SOUND_TOGGLE", 0x103A9},
                                                     {"DME1_SOUND_SET", 0x103A6},
                                                     {"DME1_SOUND_TOGGLE", 0x103A5},
                                                     {"NAV1_SOUND_SET", 0x103A4},
                                                     {"NAV1_SOUND_TOGGLE", 0x103A3},
                                                     {"NAV2_SOUND_SET", 0x103A8},
                                                     {"NAV2_SOUND_TOGGLE", 0x103A7},
                                                     {"TOGGLE_PUSHBACK", 0x103B3}};
  size_t shared = 0;
  std::map<std::string, int> seen;
  for (size_t i = 1; i < kKeyNameTableSize; ++i) {
    const KeyNameEntry& entry = kKeyNameTable[i];
    ++seen[entry.name];
    // An entry may equal the one before it under CatalogueOrderLess but must not sort before it,
    // which leaves room for the one repeated name.
    EXPECT_FALSE(CatalogueOrderLess(entry.name, kKeyNameTable[i - 1].name)) << entry.name;
    const int index = EventIndexByName(entry.name);
    // A name the catalogue lacks must be one of kOwnNames and carry exactly its listed id. The
    // ASSERT stops at an unknown name before .at could throw.
    if (index == kNotInCatalogue) {
      ASSERT_EQ(kOwnNames.count(entry.name), 1u) << entry.name;
      EXPECT_EQ(entry.id, kOwnNames.at(entry.name)) << entry.name;
      continue;
    }
    ++shared;
    EXPECT_EQ(entry.id, kEventCatalogue[index].id) << entry.name;
  }
  EXPECT_EQ(shared, 893u);
  // Every name occurs once except AP_AIRSPEED_HOLD, which must occur exactly twice.
  for (const auto& [name, count] : seen) EXPECT_EQ(count, name == "AP_AIRSPEED_HOLD" ? 2 : 1) << name;
  // Every own name must actually occur in the table, so kOwnNames cannot keep a name the table no
  // longer has.
  for (const auto& [name, id] : kOwnNames) EXPECT_EQ(seen.count(name), 1u) << name;
}

// The lookup on a small table, for what the full tables do not show.
TEST(KeyNameTableTest, LookupTakesTheFirstTableNameTheCatalogueHolds) {
  // Apart from id and name the rows are alike, so only id and name decide the lookup.
  const KeyNameEntry table[] = {
      {0, "", 0, 0, 0, 0, 0, 1.0, 1.0, 0.0, 0.0},
      {7, "OLD_SEVEN", 0, 8, 5, 0, 0, 1.0, 1.0, 0.0, 65536.0},
      {7, "SEVEN", 0, 8, 5, 0, 0, 1.0, 1.0, 0.0, 65536.0},
      {7, "SEVEN_TOO", 0, 8, 5, 0, 0, 1.0, 1.0, 0.0, 65536.0},
  };
  // The catalogue ids are 99, not 7, so a match can only come from comparing names. Entry 1 has a
  // null name, which the count-2 case shows is skipped and never compared.
  const EventEntry catalogue[] = {
      {0, "", "", 0, 0, 0, 0, 0, 1.0, 1.0, 0.0, 0.0},
      {99, nullptr, "", 0, 0, 0, 0, 0, 1.0, 1.0, 0.0, 0.0},
      {99, "SEVEN_TOO", "", 0, 0, 0, 0, 0, 1.0, 1.0, 0.0, 0.0},
      {99, "SEVEN", "", 0, 0, 0, 0, 0, 1.0, 1.0, 0.0, 0.0},
  };
  struct Case {
    uint32_t id;
    const EventEntry* catalogue;
    uint32_t count;
    const char* expected;
  } const kCases[] = {
      {7, catalogue, 4, "SEVEN"},      // table order decides, not catalogue order; the id is the table's
      {7, catalogue, 3, "SEVEN_TOO"},  // only the first `count` catalogue entries are searched
      {7, catalogue, 2, ""},           // an entry without a name is passed over
      {0, catalogue, 1, ""},           // the empty entries match
      {7, nullptr, 4, ""},             // no catalogue, no name
      {8, catalogue, 4, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_STREQ(FindKeyName(table, 4, c.id, c.catalogue, c.count), c.expected) << c.id << " " << c.count;
  }
  // EXPECT_EQ on two const char* compares addresses, so a miss must return the pointer of
  // table[0].name itself, not just an equal empty text.
  EXPECT_EQ(FindKeyName(table, 4, 8, catalogue, 4), table[0].name) << "the empty text is the table's own";
}

}  // namespace
}  // namespace pvex
