/*
 * Checks the static event and token catalogues and their lookup functions. It covers table sizes,
 * the empty entry at index 0, the name order set by CatalogueOrderLess, one-line descriptions, id
 * uniqueness and ranges, per-event parameter fields, and lookups by name, id and index.
 * kParameterClasses lists, class by class, every event that takes a parameter with the fields its
 * catalogue entry must carry, and the parameter test then requires every other event to carry
 * zeros. Lookups report kNotInCatalogue on a miss, and EventAt and TokenAt return nullptr one past
 * the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "simdata/catalogue.h"

namespace pvex {
namespace {

TEST(CatalogueTest, EmptyEntryComesFirstAndNamedEntriesFollowInCatalogueOrder) {
  // Both counts include the empty entry at index 0, so there are 1020 named events and 908 named
  // tokens.
  EXPECT_EQ(sizeof(kEventCatalogue) / sizeof(kEventCatalogue[0]), 1021u);
  EXPECT_EQ(sizeof(kTokenCatalogue) / sizeof(kTokenCatalogue[0]), 909u);
  EXPECT_EQ(kEventCatalogue[0].id, 0u);
  EXPECT_STREQ(kEventCatalogue[0].name, "");
  EXPECT_STREQ(kEventCatalogue[0].description, "");
  EXPECT_EQ(kTokenCatalogue[0].id, 0u);
  EXPECT_STREQ(kTokenCatalogue[0].name, "");
  EXPECT_STREQ(kTokenCatalogue[0].description, "");

  // The order rule itself: '_' weighs like a blank, below digits and letters.
  EXPECT_TRUE(CatalogueOrderLess("ADF_1_DEC", "ADF_10_DEC"));
  // In plain ASCII '_' (0x5F) sorts above digits and capital letters, so a byte-wise compare would
  // give the opposite result here and on the line before; here '_' against '1' at index 3 decides
  // for the underscore.
  EXPECT_TRUE(CatalogueOrderLess("ADF_WHOLE_INC", "ADF1_RADIO_TENTHS_DEC"));
  // A name that is a prefix of another sorts first.
  EXPECT_TRUE(CatalogueOrderLess("ADF", "ADF_1_DEC"));
  // The order is strict: equal names are not less than each other.
  EXPECT_FALSE(CatalogueOrderLess("ABORT", "ABORT"));
  EXPECT_STREQ(kEventCatalogue[1].name, "ABORT");
  EXPECT_STREQ(kEventCatalogue[kEventCatalogueSize - 1].name, "ZULU_YEAR_SET");
  EXPECT_STREQ(kTokenCatalogue[1].name, "ADF_500_HZ_TUNABLE");
  EXPECT_STREQ(kTokenCatalogue[kTokenCatalogueSize - 1].name, "ZULU_YEAR");
  EXPECT_TRUE(InCatalogueOrder(kEventCatalogue, kEventCatalogueSize));
  EXPECT_TRUE(InCatalogueOrder(kTokenCatalogue, kTokenCatalogueSize));
}

TEST(CatalogueTest, EveryNamedEntryHasItsOwnNameAndAOneLineDescription) {
  auto check = [](const auto& entries, size_t count) {
    // Starts at 1, so the empty entry, whose name and description are both empty, is exempt.
    for (size_t i = 1; i < count; ++i) {
      const std::string description = entries[i].description;
      EXPECT_NE(entries[i].name[0], '\0') << i;
      EXPECT_FALSE(description.empty()) << entries[i].name;
      EXPECT_EQ(description.find('\n'), std::string::npos) << entries[i].name;
      // The limit counts bytes, since std::string::size counts chars.
      EXPECT_LE(description.size(), 100u) << entries[i].name;
    }
  };
  check(kEventCatalogue, kEventCatalogueSize);
  check(kTokenCatalogue, kTokenCatalogueSize);
  // Checks that the description belongs to the entry its name finds, not only that it is well
  // formed.
  EXPECT_STREQ(kEventCatalogue[EventIndexByName("ABORT")].description, "Abort MSFS without alert");
}

TEST(CatalogueTest, TokenIdsAreUniqueAndOnly19EventIdsCarryTwoNames) {
  std::set<uint32_t> tokenIds;
  for (const TokenEntry& entry : kTokenCatalogue) {
    // set::insert gives false in .second for a repeated id, so each duplicate is reported with its
    // name.
    EXPECT_TRUE(tokenIds.insert(entry.id).second) << entry.name;
    // With 909 distinct ids all at most 908, every id from 0 to 908 is used exactly once.
    EXPECT_LE(entry.id, 908u) << entry.name;
  }

  // Groups event names by id in catalogue order, so each name list below is in catalogue order
  // too.
  std::map<uint32_t, std::vector<std::string>> namesById;
  for (const EventEntry& entry : kEventCatalogue) {
    namesById[entry.id].push_back(entry.name);
    if (entry.id != 0) {
      // Id 0 is exempt for the empty entry; every other event must lie in 0x10001 to 0x10458.
      EXPECT_GE(entry.id, 0x10001u) << entry.name;
      EXPECT_LE(entry.id, 0x10458u) << entry.name;
    }
  }
  std::map<uint32_t, std::vector<std::string>> shared;
  for (const auto& [id, names] : namesById) {
    EXPECT_LE(names.size(), 2u) << id;
    if (names.size() > 1) shared[id] = names;
  }
  // Exactly 19 ids are shared, none by more than two names; three of them are spot-checked below.
  EXPECT_EQ(shared.size(), 19u);
  using Names = std::vector<std::string>;
  EXPECT_EQ(shared[0x10043], (Names{"FLAPS_4", "FLAPS_DOWN"}));
  EXPECT_EQ(shared[0x10344], (Names{"COM_RADIO_SWAP", "COM_STBY_RADIO_SWITCH_TO"}));
  EXPECT_EQ(shared[0x101E7], (Names{"MAGNETO_OFF", "STARTER_OFF"}));
}

// Every event that takes a parameter, by class.
struct ParameterClass {
  // Each field is compared with the EventEntry field of the same name for every member event.
  uint32_t kind;
  uint32_t wholeDigits;
  uint32_t allowNegative;
  double minimum;
  double maximum;
  std::vector<const char*> members;
};

// A name in two classes would fail one class's field checks, and a repeated name would shrink the
// set whose size is checked against 143.
const ParameterClass kParameterClasses[] = {
    {1,
     1,
     0,
     0.0,
     1.0,
     {"ANTI_ICE_SET",
      "ANTI_ICE_SET_ENG1",
      "ANTI_ICE_SET_ENG2",
      "ANTI_ICE_SET_ENG3",
      "ANTI_ICE_SET_ENG4",
      "AP_AIRSPEED_SET",
      "AP_MACH_SET",
      "AP_PANEL_ALTITUDE_SET",
      "AP_PANEL_HEADING_SET",
      "AP_PANEL_MACH_SET",
      "AP_PANEL_SPEED_SET",
      "COM_RECEIVE_ALL_SET",
      "GEAR_SET",
      "LANDING_LIGHTS_SET",
      "PANEL_LIGHTS_SET",
      "PAUSE_SET",
      "PITOT_HEAT_SET",
      "RADIO_ADF_IDENT_SET",
      "RADIO_ADF2_IDENT_SET",
      "RADIO_DME1_IDENT_SET",
      "RADIO_DME2_IDENT_SET",
      "RADIO_VOR1_IDENT_SET",
      "RADIO_VOR2_IDENT_SET",
      "ROTOR_CLUTCH_SWITCH_SET",
      "ROTOR_GOV_SWITCH_SET",
      "SLEW_SET",
      "SMOKE_SET",
      "SOUND_SET",
      "SPOILERS_ARM_SET",
      "STARTER_SET",
      "STARTER1_SET",
      "STARTER2_SET",
      "STARTER3_SET",
      "STARTER4_SET",
      "STROBES_SET",
      "VIRTUAL_COPILOT_SET",
      "YAW_DAMPER_SET"}},
    {2, 0, 0, 0.0, 18.0, {"FUEL_SELECTOR_2_SET", "FUEL_SELECTOR_3_SET", "FUEL_SELECTOR_4_SET", "FUEL_SELECTOR_SET"}},
    {2, 0, 0, 0.0, 24.0, {"CLOCK_HOURS_SET"}},
    {2, 0, 0, 0.0, 59.0, {"CLOCK_MINUTES_SET"}},
    {8, 3, 0, 0.0, 360.0, {"ADF_CARD_SET", "GYRO_DRIFT_SET", "HEADING_BUG_SET", "VOR1_SET", "VOR2_SET"}},
    {8, 4, 0, 0.0, 65535.0, {"AP_SPD_VAR_SET", "AP_VS_SET", "AP_VS_VAR_SET_ENGLISH", "AP_VS_VAR_SET_METRIC"}},
    {8, 5, 0, -16383.0, 16383.0, {"ELEVATOR_SET", "RUDDER_SET"}},
    {8, 5, 0, 0.0, 16383.0, {"COWLFLAP1_SET",          "COWLFLAP2_SET",   "COWLFLAP3_SET",   "COWLFLAP4_SET",
                             "ELEVATOR_TRIM_SET",      "FLAPS_SET",       "MIXTURE_SET",     "MIXTURE1_SET",
                             "MIXTURE2_SET",           "MIXTURE3_SET",    "MIXTURE4_SET",    "PROP_PITCH_SET",
                             "PROP_PITCH1_SET",        "PROP_PITCH2_SET", "PROP_PITCH3_SET", "PROP_PITCH4_SET",
                             "ROTOR_LATERAL_TRIM_SET", "SPOILERS_SET",    "THROTTLE_SET",    "THROTTLE1_SET",
                             "THROTTLE2_SET",          "THROTTLE3_SET",   "THROTTLE4_SET"}},
    {8, 5, 0, 0.0, 32767.0, {"EGT_SET", "EGT1_SET", "EGT2_SET", "EGT3_SET", "EGT4_SET", "SIM_RATE_SET"}},
    {8,
     5,
     0,
     0.0,
     65535.0,
     {"ADD_FUEL_QUANTITY",
      "ADF_COMPLETE_SET",
      "ADF_EXTENDED_SET",
      "ADF_HIGHRANGE_SET",
      "ADF_LOWRANGE_SET",
      "ADF_NEEDLE_SET",
      "ADF_SET",
      "ADF2_COMPLETE_SET",
      "AP_ALT_VAR_SET_ENGLISH",
      "AP_ALT_VAR_SET_METRIC",
      "AP_MACH_VAR_SET",
      "AP_PANEL_VS_SET",
      "AUTOCOORD_SET",
      "AUTOPILOT_PANEL_AIRSPEED_SET",
      "AUTOPILOT_PANEL_CRUISE_SPEED",
      "AXIS_IND_SET",
      "AXIS_PAN_HEADING",
      "AXIS_PAN_PITCH",
      "AXIS_PAN_TILT",
      "COM_RADIO_SET",
      "COM_STBY_RADIO_SET",
      "COM2_RADIO_SET",
      "COM2_STBY_RADIO_SET",
      "KOHLSMAN_SET",
      "NAV1_RADIO_SET",
      "NAV1_STBY_SET",
      "NAV2_RADIO_SET",
      "NAV2_STBY_SET",
      "XPNDR_SET"}},
    {8, 30, 0, 0.0, 360.0, {"TRUE_AIRSPEED_CAL_SET"}},
    {9, 5, 1, -16383.0, 16383.0, {"AILERON_SET",           "AXIS_AILERONS_SET",    "AXIS_ELEV_TRIM_SET",
                                  "AXIS_ELEVATOR_SET",     "AXIS_FLAPS_SET",       "AXIS_LEFT_BRAKE_SET",
                                  "AXIS_MIXTURE_SET",      "AXIS_MIXTURE1_SET",    "AXIS_MIXTURE2_SET",
                                  "AXIS_MIXTURE3_SET",     "AXIS_MIXTURE4_SET",    "AXIS_PROPELLER_SET",
                                  "AXIS_PROPELLER1_SET",   "AXIS_PROPELLER2_SET",  "AXIS_PROPELLER3_SET",
                                  "AXIS_PROPELLER4_SET",   "AXIS_RIGHT_BRAKE_SET", "AXIS_RUDDER_SET",
                                  "AXIS_SLEW_AHEAD_SET",   "AXIS_SLEW_ALT_SET",    "AXIS_SLEW_BANK_SET",
                                  "AXIS_SLEW_HEADING_SET", "AXIS_SLEW_PITCH_SET",  "AXIS_SLEW_SIDEWAYS_SET",
                                  "AXIS_SPOILER_SET",      "AXIS_THROTTLE_SET",    "AXIS_THROTTLE1_SET",
                                  "AXIS_THROTTLE2_SET",    "AXIS_THROTTLE3_SET",   "AXIS_THROTTLE4_SET"}},
};

TEST(CatalogueTest, EventsTakeTheParameterOfTheirClassAndAllOthersNone) {
  std::set<std::string> withParameter;
  for (const ParameterClass& parameterClass : kParameterClasses) {
    for (const char* name : parameterClass.members) {
      const int index = EventIndexByName(name);
      // ASSERT ends the test at once, because the index is used straight away to read
      // kEventCatalogue.
      ASSERT_NE(index, kNotInCatalogue) << name;
      const EventEntry& entry = kEventCatalogue[index];
      EXPECT_EQ(entry.parameterKind, parameterClass.kind) << name;
      EXPECT_EQ(entry.wholeDigits, parameterClass.wholeDigits) << name;
      EXPECT_EQ(entry.allowNegative, parameterClass.allowNegative) << name;
      EXPECT_EQ(entry.minimum, parameterClass.minimum) << name;
      EXPECT_EQ(entry.maximum, parameterClass.maximum) << name;
      withParameter.insert(name);
    }
  }
  // 143 distinct names across all classes.
  EXPECT_EQ(withParameter.size(), 143u);

  size_t counted = 0;
  for (const EventEntry& entry : kEventCatalogue) {
    // These fields hold the same values in every entry, with or without a parameter.
    EXPECT_EQ(entry.reserved, 0u) << entry.name;
    EXPECT_EQ(entry.decimalPlaces, 0u) << entry.name;
    EXPECT_EQ(entry.scaleNumerator, 1.0) << entry.name;
    EXPECT_EQ(entry.scaleDenominator, 1.0) << entry.name;
    // Counted before the skip below, so it counts every entry with a nonzero kind; matching 143
    // ties the catalogue's own parameter events to the class list.
    if (entry.parameterKind != 0) ++counted;
    // Listed events were checked against their class above; every other event must have all-zero
    // parameter fields.
    if (withParameter.count(entry.name) != 0) continue;
    EXPECT_EQ(entry.parameterKind, 0u) << entry.name;
    EXPECT_EQ(entry.wholeDigits, 0u) << entry.name;
    EXPECT_EQ(entry.allowNegative, 0u) << entry.name;
    EXPECT_EQ(entry.minimum, 0.0) << entry.name;
    EXPECT_EQ(entry.maximum, 0.0) << entry.name;
  }
  EXPECT_EQ(counted, 143u);
}

TEST(CatalogueTest, LookupsByIndexNameAndId) {
  const int flaps4 = EventIndexByName("FLAPS_4");
  const int flapsDown = EventIndexByName("FLAPS_DOWN");
  ASSERT_NE(flaps4, kNotInCatalogue);
  ASSERT_NE(flapsDown, kNotInCatalogue);
  EXPECT_NE(flaps4, flapsDown);
  EXPECT_EQ(kEventCatalogue[flaps4].id, 0x10043u);
  EXPECT_EQ(kEventCatalogue[flapsDown].id, 0x10043u);
  // FLAPS_4 sorts before FLAPS_DOWN ('4' is below 'D'), and a lookup by the shared id returns the
  // earlier of the two.
  EXPECT_EQ(EventIndexById(0x10043), flaps4) << "the first entry with the id";

  struct Case {
    const char* name;
    int eventIndex;
    int tokenIndex;
  } const kCases[] = {
      {"", 0, 0},
      {"ABORT", 1, kNotInCatalogue},
      {"abort", kNotInCatalogue, kNotInCatalogue},
      {"ABORT ", kNotInCatalogue, kNotInCatalogue},
      {"ZULU_YEAR_SET", kEventCatalogueSize - 1, kNotInCatalogue},
      {"ZULU_YEAR", kNotInCatalogue, kTokenCatalogueSize - 1},
      {"ADF_500_HZ_TUNABLE", kNotInCatalogue, 1},
  };
  // Name lookups are exact: case and trailing blanks matter, and the empty name finds entry 0 in
  // both tables.
  for (const Case& c : kCases) {
    EXPECT_EQ(EventIndexByName(c.name), c.eventIndex) << c.name;
    EXPECT_EQ(TokenIndexByName(c.name), c.tokenIndex) << c.name;
  }

  EXPECT_EQ(EventIndexById(0), 0);
  // 0x10000 lies just below the lowest named event id.
  EXPECT_EQ(EventIndexById(0x10000), kNotInCatalogue);
  EXPECT_STREQ(kEventCatalogue[EventIndexById(0x100C5)].name, "ABORT");
  EXPECT_EQ(TokenIndexById(0), 0);
  // Entries are in name order, so a token's index need not equal its id.
  EXPECT_STREQ(kTokenCatalogue[TokenIndexById(61)].name, "AIRSPEED");
  // 909 is one past the highest token id.
  EXPECT_EQ(TokenIndexById(909), kNotInCatalogue);

  EXPECT_EQ(EventAt(0), &kEventCatalogue[0]);
  EXPECT_EQ(EventAt(kEventCatalogueSize - 1), &kEventCatalogue[kEventCatalogueSize - 1]);
  // The At functions check the index and return nullptr one past the end, where direct array
  // indexing would not.
  EXPECT_EQ(EventAt(kEventCatalogueSize), nullptr);
  EXPECT_EQ(TokenAt(kTokenCatalogueSize - 1), &kTokenCatalogue[kTokenCatalogueSize - 1]);
  EXPECT_EQ(TokenAt(kTokenCatalogueSize), nullptr);
}

}  // namespace
}  // namespace pvex
