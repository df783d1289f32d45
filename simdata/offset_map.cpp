// [SECTION] Tables: simulator locations and latches
// [SECTION] Tables: computed values and engines
// [SECTION] Tables: write effects
// [SECTION] Requests
// [SECTION] Translation
// [SECTION] Computed values
// [SECTION] Write effects
// [SECTION] Byte rules

#include "simdata/offset_map.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "platform/guarded_call.h"
#include "platform/memory_check.h"
#include "simdata/offset_conversions.h"
#include "simdata/offset_ids.h"

namespace pvex {

// StoreInteger and LatchWrite copy the first bytes of a wider integer and treat them as its low
// bytes, which holds only on little-endian machines.
static_assert(std::endian::native == std::endian::little, "scratch values are stored little-endian");
// kFloat rows write a float's bytes straight into a float offset, so float must be IEEE single
// precision.
static_assert(std::numeric_limits<float>::is_iec559, "a float offset holds an IEEE single");
// Ties the engine selector distance to its fixed address at the usual GLOBAL base, so changing
// either constant alone fails to compile.
static_assert(kGlobalUsualBase + kEngineSelectorDistance == 0x20CE3605, "engine selector byte address");

namespace {

// Requires strictly ascending offsets, so a duplicate offset also fails; FindByOffset's binary
// search depends on this order.
template <typename Row, size_t N>
constexpr bool SortedByOffset(const Row (&rows)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (!(rows[i - 1].offset < rows[i].offset)) return false;
  }
  return true;
}

// Matches exact offsets only: lower_bound finds the first row not below the offset, and a row
// starting after it gives null, so an offset inside a multi-byte row is not found.
template <typename Row, size_t N>
const Row* FindByOffset(const Row (&rows)[N], uint32_t offset) {
  const Row* found = std::lower_bound(std::begin(rows), std::end(rows), offset,
                                      [](const Row& row, uint32_t key) { return row.offset < key; });
  return found != std::end(rows) && found->offset == offset ? found : nullptr;
}

// ============================================================================================
// [SECTION] Tables: simulator locations and latches
// ============================================================================================

enum class Place : uint8_t {
  kGlobal,          // GLOBAL base + n + distance
  kGlobalReadOnly,  // reads as kGlobal; a write lands in wordResult, set to 0 first
  kGlobalWord,      // wordResult = the 16-bit value at GLOBAL base + n + distance, reads and writes
  kFlight,          // FLIGHT base + n + distance
  kSmallUserArea,   // byte k of the area is offset first + k
  kUserArea1,
  kUserArea2,
};

// One run of consecutive offsets, first to last inclusive, that translate to one place; for the
// GLOBAL and FLIGHT places the address is base + offset + distance, so neighbouring offsets reach
// neighbouring bytes.
struct LocationRow {
  uint32_t offset;  // first offset of the row
  uint32_t last;
  Place place;
  int32_t distance;  // added to the offset number
};

// The same distance is added to every offset in the row: with Global(0x0020, 0x0239, 0x3000),
// offset 0x0100 reaches GLOBAL base + 0x3100.
constexpr LocationRow Global(uint32_t first, uint32_t last, int32_t distance) {
  return {first, last, Place::kGlobal, distance};
}
// One offset at a fixed distance from GLOBAL base.
constexpr LocationRow GlobalAt(uint32_t offset, uint32_t distanceFromBase) {
  // The distance is chosen so that offset + distance equals distanceFromBase: GlobalAt(0x023B,
  // 0x323C) stores 0x3001, and 0x023B + 0x3001 = 0x323C.
  return {offset, offset, Place::kGlobal, static_cast<int32_t>(distanceFromBase - offset)};
}
// The first offset reaches firstDistanceFromBase and the rest follow byte by byte:
// ReadOnly(0x0BB2, 0x0BB4, 0x3BB2) puts 0x0BB4 at base + 0x3BB4.
constexpr LocationRow ReadOnly(uint32_t first, uint32_t last, uint32_t firstDistanceFromBase) {
  return {first, last, Place::kGlobalReadOnly, static_cast<int32_t>(firstDistanceFromBase - first)};
}
// Area rows keep distance 0; TranslateLocation locates a byte by its index from the row's first
// offset instead.
constexpr LocationRow Area(uint32_t first, uint32_t last, Place place) { return {first, last, place, 0}; }

// Must ascend without overlap (checked below) because FindLocation looks only at the last row
// starting at or before an offset. Several single offsets share a place, such as 0x0262 and 0x0264
// at base + 0x326C, so a read of either returns the same bytes.
constexpr LocationRow kLocations[] = {
    Global(0x0020, 0x0239, 0x3000),
    GlobalAt(0x023A, 0x323A),
    GlobalAt(0x023B, 0x323C),
    GlobalAt(0x023C, 0x3240),
    Global(0x023E, 0x0240, 0x3006),
    Global(0x0241, 0x0248, 0x3006),
    GlobalAt(0x0262, 0x326C),
    GlobalAt(0x0264, 0x326C),
    GlobalAt(0x0274, 0x3278),
    GlobalAt(0x0278, 0x3278),
    Global(0x0280, 0x02C4, 0x3000),
    GlobalAt(0x0310, 0x3310),
    Global(0x0330, 0x0365, 0x2FE8),
    Global(0x037C, 0x037C, 0x2FE8),
    Global(0x04B4, 0x04DA, 0x3000),
    Area(0x04E0, 0x0538, Place::kSmallUserArea),
    Global(0x0560, 0x0580, 0x3000),
    Global(0x05DC, 0x05EE, 0x2FF8),
    Global(0x05F4, 0x0609, 0x2FFC),
    Global(0x085C, 0x086F, 0x3000),  // 0870 and 0872 are computed; 0871 stays here
    Global(0x0871, 0x0871, 0x3000),
    Global(0x0874, 0x0884, 0x3000),
    GlobalAt(0x0888, 0x3884),
    Global(0x0B20, 0x0B24, 0x3000),
    GlobalAt(0x0B60, 0x3B60),
    Global(0x0B64, 0x0B73, 0x3000),
    ReadOnly(0x0BB2, 0x0BB4, 0x3BB2),
    ReadOnly(0x0BB6, 0x0BB6, 0x3BB6),
    ReadOnly(0x0BB8, 0x0BB8, 0x3BB6),  // reads 0BB6's place
    ReadOnly(0x0BBA, 0x0BBC, 0x3BBA),
    {0x0BC0, 0x0BC0, Place::kGlobalWord, 0x3000},
    Global(0x0BC2, 0x0C01, 0x3000),
    Global(0x0C18, 0x0C1A, 0x2FF8),
    Global(0x0C20, 0x0C6C, 0x3000),
    GlobalAt(0x0C92, 0x3C8A),
    Global(0x0D0C, 0x0D9C, 0x3000),
    GlobalAt(0x0E8A, 0x3E78),
    Global(0x0E8C, 0x0E92, 0x3000),
    Global(0x0E9A, 0x0F08, 0x3000),
    Global(0x0F1C, 0x0F46, 0x3000),
    Global(0x0F4A, 0x0F8A, 0x3000),
    GlobalAt(0x0F8C, 0x3E7A),
    GlobalAt(0x115E, 0x415E),
    GlobalAt(0x11C6, 0x41C6),
    GlobalAt(0x1274, 0x4274),
    Global(0x3061, 0x3067, 0x3000),
    Global(0x3069, 0x306F, 0x3000),
    Global(0x3071, 0x30C7, 0x3000),
    Global(0x30C9, 0x30D0, 0x3000),
    Global(0x3127, 0x3160, 0x3000),
    Global(0x3178, 0x31D0, 0x3000),
    Global(0x31E8, 0x32FF, 0x3000),
    {0x3F04, 0x3F04, Place::kFlight, 0x1A0AC - 0x3F04},
    Area(0x10000, 0x1FFFF, Place::kUserArea1),
    Area(0x20000, 0x2FFFF, Place::kUserArea2),
};

// Checks that each row ends at or after its start and begins after the previous row's last offset,
// so at most one row holds any offset.
constexpr bool RowsApart(const LocationRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].last < rows[i].offset) return false;
    if (i > 0 && rows[i].offset <= rows[i - 1].last) return false;
  }
  return true;
}
static_assert(RowsApart(kLocations, std::size(kLocations)), "location rows ascend without overlap");

// Offsets whose WriteOffset also copies the written value into wordResult, for the write effect.
constexpr uint32_t kLatches[] = {
    0x023A, 0x023B, 0x023C, 0x023E, 0x0240, 0x0262, 0x0280, 0x0281, 0x028C, 0x034C, 0x034E,
    0x0350, 0x0352, 0x0354, 0x0BC4, 0x0BC6, 0x0BD0, 0x0BDC, 0x0BE8, 0x0C1A, 0x0C4E, 0x31F4,
};
// TranslateLocation finds a latch by binary search, which needs this order.
static_assert(std::is_sorted(std::begin(kLatches), std::end(kLatches)), "latches ascend");

// upper_bound gives the first row starting after the offset, so the row before it is the only one
// that can hold it. For offset 0x0239 that is the row 0x0020..0x0239, a hit; for 0x023D it is the
// row 0x023C..0x023C, whose last is below 0x023D, so the result is null.
const LocationRow* FindLocation(uint32_t offset) {
  const LocationRow* found = std::upper_bound(std::begin(kLocations), std::end(kLocations), offset,
                                              [](uint32_t key, const LocationRow& row) { return key < row.offset; });
  // The offset lies below the first row's start, which is 0x0020.
  if (found == std::begin(kLocations)) return nullptr;
  --found;
  return offset <= found->last ? found : nullptr;
}

}  // namespace

// ============================================================================================
// [SECTION] Tables: computed values and engines
// ============================================================================================

namespace offset_map_rows {

// Which scratch area a computed value lands in; ScratchTarget gives each kind its area and size.
enum class ScratchKind : uint8_t { kByte, kWord, kDword, kQword, kFloat, kRaw, kText };

// RC in the comments below stands for RankineToCelsius.
enum class Rule : uint8_t {
  kNone,           // no such column
  kConstant,       // the factor itself
  kTrunc,          // trunc(v x factor)
  kRounded,        // RoundHalfUp(v x factor)
  kTruncCelsius,   // trunc(RC(v) x factor)
  kCappedCelsius,  // RC(v) x factor, above 16384 taken as 16384, then trunc
  kRaw,            // the value field's first bytes, as many as the scratch area holds
  kFloat,          // v as a 32-bit float
  kEquals,         // 1 when v equals the factor, else 0
  kText,           // the first 6 bytes of the text at the value's low 32 bits
  kFuelSum,        // FUEL_QUANTITY_CENTER + LEFT + RIGHT, each truncated
  kSwitchBits,     // 3122
  kFuelPumpBits,   // 3125
  kIdentFlags,     // 3300
};

// How one computed value is read and converted; the stride is 0 outside the engine rows, so the
// token id is used as it stands.
struct ComputeRule {
  Rule rule;
  uint32_t token;   // token variable id (engine 1 for the engine rows)
  uint32_t stride;  // engine rows: id distance between engines of the token's family
  double factor;
};

}  // namespace offset_map_rows

namespace {

using offset_map_rows::ComputeRule;
using offset_map_rows::Rule;
using offset_map_rows::ScratchKind;

constexpr ScratchKind k8 = ScratchKind::kByte;
constexpr ScratchKind k16 = ScratchKind::kWord;
constexpr ScratchKind k32 = ScratchKind::kDword;
constexpr ScratchKind k64 = ScratchKind::kQword;
constexpr ScratchKind kRaw8 = ScratchKind::kRaw;
constexpr ScratchKind kFloat32 = ScratchKind::kFloat;
constexpr ScratchKind kText6 = ScratchKind::kText;

// A single offset whose bytes are produced by a rule into a scratch area instead of being read
// from simulator memory.
struct ComputedRow {
  uint32_t offset;
  ScratchKind scratch;
  ComputeRule compute;
};

// Factor 1, so the token's value is only truncated.
constexpr ComputedRow Trunc(uint32_t offset, ScratchKind scratch, uint32_t token) {
  return {offset, scratch, {Rule::kTrunc, token, 0, 1.0}};
}
constexpr ComputedRow Rounded(uint32_t offset, ScratchKind scratch, uint32_t token, double factor) {
  return {offset, scratch, {Rule::kRounded, token, 0, factor}};
}
// The factor is unused by kRaw.
constexpr ComputedRow Raw(uint32_t offset, ScratchKind scratch, uint32_t token) {
  return {offset, scratch, {Rule::kRaw, token, 0, 0}};
}
// The value is stored through TruncToInt64, so a fractional constant would lose its fraction.
constexpr ComputedRow Constant(uint32_t offset, ScratchKind scratch, double value) {
  return {offset, scratch, {Rule::kConstant, 0, 0, value}};
}
// Token and factor default to 0 for rules that read fixed tokens of their own.
constexpr ComputedRow Special(uint32_t offset, ScratchKind scratch, Rule rule, uint32_t token = 0, double factor = 0) {
  return {offset, scratch, {rule, token, 0, factor}};
}

namespace t = tokens;

// Looked up before engines and locations, and only by exact offset. For example Rounded(0x07CC)
// with heading 90 gives RoundHalfUp(90 × 182.04444444444445) = 16384, and Rounded(0x0842) with
// vertical speed 10 gives RoundHalfUp(−2.34375) = −2.
constexpr ComputedRow kComputed[] = {
    Constant(0x0000, k32, 1),
    Trunc(0x02C8, k32, t::kVerticalSpeed),
    Raw(0x02CC, kRaw8, t::kWhiskeyCompassDegrees),
    Trunc(0x0366, k16, t::kAircraftOnGround),
    Trunc(0x036C, k8, t::kStallWarning),
    Trunc(0x036D, k8, t::kOverspeedWarning),
    Trunc(0x036E, k8, t::kTurnCoordinatorBallPos),
    Trunc(0x05D8, k16, t::kSmokeEnable),
    Trunc(0x0764, k32, t::kAircraftAutopilotAvailable),
    Trunc(0x0778, k32, t::kAircraftFlapsAvailable),
    Trunc(0x077C, k32, t::kAircraftStallHornAvailable),
    Trunc(0x0780, k32, t::kAircraftEngineMixtureAvailable),
    Trunc(0x0784, k32, t::kAircraftCarbHeatAvailable),
    Trunc(0x078C, k32, t::kAircraftSpoilerAvailable),
    Trunc(0x0790, k32, t::kAircraftIsTailDragger),
    Trunc(0x0794, k32, t::kAircraftStrobesAvailable),
    Trunc(0x079C, k32, t::kAircraftToeBrakesAvailable),
    Trunc(0x07A0, k32, t::kAircraftNav1Available),
    Trunc(0x07A4, k32, t::kAircraftNav2Available),
    Trunc(0x07BC, k32, t::kAutopilotActive),
    Trunc(0x07C0, k32, t::kAutopilotWingLeveler),
    Trunc(0x07C4, k32, t::kAutopilotNav1Lock),
    Trunc(0x07C8, k32, t::kAutopilotHeadingLock),
    Rounded(0x07CC, k32, t::kAutopilotHeadingLockDir, 182.04444444444445),
    Trunc(0x07D0, k32, t::kAutopilotAltitudeLock),
    Rounded(0x07D4, k32, t::kAutopilotAltitudeLockVar, 19975.37216078809),
    Trunc(0x07D8, k32, t::kAutopilotAttitudeHold),
    Trunc(0x07DC, k32, t::kAutopilotAirspeedHold),
    Trunc(0x07E2, k16, t::kAutopilotAirspeedHoldVar),
    Trunc(0x07E4, k32, t::kAutopilotMachHold),
    Rounded(0x07E8, k32, t::kAutopilotMachHoldVar, 65536),
    Trunc(0x07EC, k32, t::kAutopilotVerticalHold),
    Trunc(0x07F2, k16, t::kAutopilotVerticalHoldVar),
    Trunc(0x07F4, k32, t::kEngineRpmHold),
    Trunc(0x07FC, k32, t::kAutopilotGlideslopeHold),
    Trunc(0x0800, k32, t::kAutopilotAproachHold),
    Trunc(0x0804, k32, t::kAutopilotBackcourseHold),
    Trunc(0x0808, k32, t::kAutopilotYawDamper),
    Trunc(0x080C, k32, t::kAutopilotTakeoffPowerActive),
    Trunc(0x0810, k32, t::kAutopilotAutoThrottleArm),
    Rounded(0x0842, k16, t::kVerticalSpeed, -0.234375),
    Trunc(0x0870, k16, t::kVor1Needle),
    Trunc(0x0872, k16, t::kVor1GsNeedle),
    Trunc(0x0B0C, k32, t::kMachMaxOperate),
    Raw(0x0B18, kRaw8, t::kSuctionPressure),
    Rounded(0x0B4C, k16, t::kGroundAltitude, 0.00390625),
    // 0B74 + 4k: the fuel tank levels and capacities, ids 289 + k.
    Trunc(0x0B74, k32, t::kFuelTankCenterLevel + 0),
    Trunc(0x0B78, k32, t::kFuelTankCenterLevel + 1),
    Trunc(0x0B7C, k32, t::kFuelTankCenterLevel + 2),
    Trunc(0x0B80, k32, t::kFuelTankCenterLevel + 3),
    Trunc(0x0B84, k32, t::kFuelTankCenterLevel + 4),
    Trunc(0x0B88, k32, t::kFuelTankCenterLevel + 5),
    Trunc(0x0B8C, k32, t::kFuelTankCenterLevel + 6),
    Trunc(0x0B90, k32, t::kFuelTankCenterLevel + 7),
    Trunc(0x0B94, k32, t::kFuelTankCenterLevel + 8),
    Trunc(0x0B98, k32, t::kFuelTankCenterLevel + 9),
    Trunc(0x0B9C, k32, t::kFuelTankCenterLevel + 10),
    Trunc(0x0BA0, k32, t::kFuelTankCenterLevel + 11),
    Trunc(0x0BA4, k32, t::kFuelTankCenterLevel + 12),
    Trunc(0x0BA8, k32, t::kFuelTankCenterLevel + 13),
    Special(0x0BAC, k16, Rule::kEquals, t::kMarkerBeaconState, 3),
    Special(0x0BAE, k16, Rule::kEquals, t::kMarkerBeaconState, 2),
    Special(0x0BB0, k16, Rule::kEquals, t::kMarkerBeaconState, 1),
    Rounded(0x0F48, k16, t::kKohlsmanSettingMb, 16),
    Trunc(0x11BA, k16, t::kGForce),
    Trunc(0x11BE, k16, t::kAngleOfAttackIndicator),
    Rounded(0x11D0, k16, t::kTotalAirTemp, 65536),  // its low 16 bits
    Trunc(0x1244, k32, t::kFuelTankCenter2Level),
    Trunc(0x1248, k32, t::kFuelTankCenter2Capacity),
    Constant(0x124C, k32, 0),
    Constant(0x1250, k32, 0),
    Constant(0x1254, k32, 0),
    Constant(0x1258, k32, 0),
    Constant(0x125C, k32, 0),
    Constant(0x1260, k32, 0),
    Trunc(0x132C, k32, t::kGpsDrivesNav1),
    Trunc(0x2EE0, k32, t::kFlightDirectorActive),
    Raw(0x2EE8, kRaw8, t::kFlightDirectorPitch),
    Raw(0x2EF0, kRaw8, t::kFlightDirectorBank),
    Raw(0x2F70, kRaw8, t::kAttitudeIndicatorPitchDegrees),
    Raw(0x2F78, kRaw8, t::kAttitudeIndicatorBankDegrees),
    Raw(0x2F80, k8, t::kPanelAutobrakeSwitch),
    Special(0x3000, kText6, Rule::kText, t::kVor1Identity),
    Special(0x3006, kText6, Rule::kText, t::kVor1Identity),
    Special(0x301F, kText6, Rule::kText, t::kVor2Identity),
    Special(0x3025, kText6, Rule::kText, t::kVor2Identity),
    Special(0x303E, kText6, Rule::kText, t::kAdfIdentity),
    Special(0x3044, kText6, Rule::kText, t::kAdfIdentity),
    Special(0x3060, kFloat32, Rule::kFloat, t::kSideGroundVelocity),
    Special(0x3068, kFloat32, Rule::kFloat, t::kVerticalGroundVelocity),
    Special(0x3070, kFloat32, Rule::kFloat, t::kForwardGroundVelocity),
    Special(0x30C8, k16, Rule::kFuelSum),
    Trunc(0x30D8, k64, t::kBarometricPressure),
    Trunc(0x3100, k8, t::kEnginePrimer),
    Trunc(0x3101, k8, t::kMasterAlternator),
    Trunc(0x3102, k8, t::kMasterBattery),
    Trunc(0x3103, k8, t::kAvionicsMasterSwitch),
    Trunc(0x3104, k8, t::kFuelPump),
    Trunc(0x3105, k8, t::kNav1MorseIdent),
    Trunc(0x3106, k8, t::kNav2MorseIdent),
    Trunc(0x3107, k8, t::kAdfMorseIdent),
    Raw(0x3118, k16, t::kCom2Frequency),
    Raw(0x311A, k16, t::kComStbyFrequency),
    Raw(0x311C, k16, t::kCom2StbyFrequency),
    Raw(0x311E, k16, t::kNav1StbyFrequency),
    Raw(0x3120, k16, t::kNav2StbyFrequency),
    Special(0x3122, k8, Rule::kSwitchBits),
    Constant(0x3123, k8, 0),
    Special(0x3125, k8, Rule::kFuelPumpBits),
    Special(0x3300, k16, Rule::kIdentFlags),
    Trunc(0x3364, k64, t::kIncidenceBeta),
    Trunc(0x3365, k64, t::kIncidenceBeta),
};
// Required by FindByOffset in TranslateComputed.
static_assert(SortedByOffset(kComputed), "computed rows ascend");

// Engines: the rows of engine 1; engine n (2 to 4) is the same row at offset + 0x98 x (n - 1),
// reading the token id + stride x (n - 1). A row with a `selected` column reads the engine
// selector byte; a non-zero byte picks that column.
constexpr uint32_t kEngine1First = 0x088C;
// Engine n's copy of each row sits 0x98 × (n − 1) above engine 1's, so engine 2's throttle is at
// 0x088C + 0x98 = 0x0924.
constexpr uint32_t kEngineSpacing = 0x98;
// Together with the first offset and spacing this bounds the engine range to 0x088C up to, but not
// including, 0x0AEC.
constexpr uint32_t kEngineCount = 4;

// normal is used unless the row has a selected column and the selector byte is non-zero; the
// offset and scratch kind hold for both columns.
struct EngineRow {
  uint32_t offset;  // engine 1
  ScratchKind scratch;
  ComputeRule normal;
  ComputeRule selected;
};

constexpr uint32_t kE = t::kEngineStride;
// Uses the general engine stride unless the row's token family spaces its engines differently.
constexpr ComputeRule EngineTrunc(uint32_t token, uint32_t stride = kE, double factor = 1.0) {
  return {Rule::kTrunc, token, stride, factor};
}
constexpr ComputeRule EngineRule(Rule rule, uint32_t token, uint32_t stride = kE, double factor = 0) {
  return {rule, token, stride, factor};
}
// Rule kNone marks a row without a selected column; TranslateEngine never picks it.
constexpr ComputeRule kNoSelector = {Rule::kNone, 0, 0, 0};

// Listed for engine 1 only. A read of 0x0926 gives engine index (0x0926 − 0x088C) / 0x98 = 1 and
// row offset 0x0926 − 0x98 = 0x088E, the propeller lever, read from token
// kEngine1PropellerLeverPos + kE.
constexpr EngineRow kEngineRows[] = {
    {0x088C, k16, EngineTrunc(t::kEngine1ThrottleLeverPos), kNoSelector},
    {0x088E, k16, EngineTrunc(t::kEngine1PropellerLeverPos), kNoSelector},
    {0x0890, k16, EngineTrunc(t::kEngine1MixtureLeverPos), kNoSelector},
    {0x0892, k16, EngineTrunc(t::kEngine1StarterSwitchPos), kNoSelector},
    {0x0894, k16, EngineTrunc(t::kEngine1Combustion), kNoSelector},
    {0x0896, k16, EngineTrunc(t::kEngine1N2Rpm),
     EngineRule(Rule::kRounded, t::kTurbEngine1N2, t::kTurbEngineStride, 163.84)},
    {0x0898, k16, EngineTrunc(t::kEngine1N1Rpm),
     EngineRule(Rule::kRounded, t::kTurbEngine1N1, t::kTurbEngineStride, 163.84)},
    {0x08A0, k16, EngineTrunc(t::kEngine1FfPphSsl, kE, 62), kNoSelector},
    {0x08B2, k16, EngineTrunc(t::kEngine1AntiIceSwitch), kNoSelector},
    {0x08B8, k16, EngineTrunc(t::kEngine1OilTemperature), kNoSelector},
    {0x08BA, k16, EngineTrunc(t::kEngine1OilPressure), kNoSelector},
    {0x08BC, k16, EngineTrunc(t::kEngine1PressureRatio, kE, 10240), kNoSelector},
    {0x08BE, k16, EngineTrunc(t::kEngine1Egt),
     EngineRule(Rule::kCappedCelsius, t::kGeneralEngine1Egt, t::kGeneralEngineEgtStride, 19.051162790697674)},
    {0x08C0, k16, EngineTrunc(t::kEngine1ManifoldPressure), kNoSelector},
    {0x08C8, k16, EngineTrunc(t::kEngine1RpmScaler), kNoSelector},
    {0x08D0, k32, EngineTrunc(t::kEngine1OilQuantity), kNoSelector},
    {0x08D4, k32, EngineRule(Rule::kRounded, t::kEngine1EngineVibration, kE, 3276.8), kNoSelector},
    {0x08D8, k32, EngineTrunc(t::kHydraulics1PressurePsf, t::kHydraulicsStride, 0.025), kNoSelector},
    {0x08DC, k32, EngineTrunc(t::kEngine1HydraulicQuantity), kNoSelector},
    {0x08E8, kRaw8, EngineRule(Rule::kRaw, t::kEngine1Cht),
     EngineRule(Rule::kRaw, t::kRecipEngine1ChtDegr, t::kRecipEngineStride)},
    {0x08F0, k32, EngineRule(Rule::kTruncCelsius, t::kRecipEngine1TitDegr, t::kRecipEngineStride, 16384), kNoSelector},
    {0x08F4, k32, EngineTrunc(t::kEngine1TorquePercent), kNoSelector},
    {0x08F8, k32, EngineTrunc(t::kGeneralEngine1FuelPressure, t::kFuelPressureStride), kNoSelector},
    {0x0900, k32, EngineTrunc(t::kEngine1TransmissionPressure), kNoSelector},
    {0x0904, k32, EngineTrunc(t::kEngine1TransmissionTemperature), kNoSelector},
    {0x0908, k32, EngineTrunc(t::kEngine1RotorRpm), kNoSelector},
    {0x0918, kRaw8, EngineRule(Rule::kRaw, t::kEngine1FfPph), kNoSelector},
};
// FindByOffset in TranslateEngine needs this order.
static_assert(SortedByOffset(kEngineRows), "engine rows ascend");
// Keeps every engine 1 row below engine 2's start, so dividing by the spacing gives the right
// engine index.
static_assert(kEngineRows[std::size(kEngineRows) - 1].offset < kEngine1First + kEngineSpacing,
              "engine 1 rows end before engine 2");

// ============================================================================================
// [SECTION] Tables: write effects
// ============================================================================================

// The written value, read back from the scratch area that received or latched it.
enum class Source : uint8_t {
  kW,  // wordResult, signed 16-bit
  kD,  // dwordResult, signed 32-bit
  kB,  // byteResult, signed 8-bit
};

// What a write to an offset sends to the simulator, after the written value has been read back
// from its scratch area.
enum class Effect : uint8_t {
  kParam,         // events[0] with the value as parameter
  kNegatedParam,  // events[0] with minus the value
  kRoundedParam,  // events[0] with RoundHalfUp(value x factor)
  kIfEquals,      // value == values[0]: events[0]; otherwise events[1]
  kOnValues,      // each events[i] whose values[i] equals the value, in order
  kOnBits,        // each events[i] whose bit values[i] is set in the value, in order
  kToggle,        // events[0] when the value differs from the token variable, truncated
  kFlaps,         // the flap positions of 0BDC
  kFuelPumps,     // the four electric fuel pumps of 3125
};

// One value and the event sent for it, as given to OnValues and OnBits.
struct EffectCase {
  int32_t value;
  uint32_t event;
};

// events[i] of 0 marks an unused slot; values[i] is a value to compare with or a bit mask,
// depending on effect, and token and factor are used only by kToggle and kRoundedParam.
struct EffectRow {
  uint32_t offset;
  Effect effect;
  Source source;
  uint32_t events[4];
  int32_t values[4];
  uint32_t token;
  double factor;
};

// A parameter is sent even when it is zero.
constexpr EffectRow Param(uint32_t offset, Source source, uint32_t event) {
  return {offset, Effect::kParam, source, {event}, {}, 0, 0};
}
// Reads wordResult, as the read-only GLOBAL offsets these rows use put the written word there.
constexpr EffectRow NegatedParam(uint32_t offset, uint32_t event) {
  return {offset, Effect::kNegatedParam, Source::kW, {event}, {}, 0, 0};
}
// Reads dwordResult, the 32-bit scratch area of the computed offsets these rows use.
constexpr EffectRow RoundedParam(uint32_t offset, uint32_t event, double factor) {
  return {offset, Effect::kRoundedParam, Source::kD, {event}, {}, 0, factor};
}
constexpr EffectRow IfEquals(uint32_t offset, Source source, int32_t value, uint32_t equal, uint32_t otherwise) {
  return {offset, Effect::kIfEquals, source, {equal, otherwise}, {value}, 0, 0};
}
// Non-zero: onEvent; zero: offEvent.
constexpr EffectRow OnOff(uint32_t offset, Source source, uint32_t onEvent, uint32_t offEvent) {
  // values[0] = 0, so a zero write matches and sends offEvent (events[0]), and any other value
  // sends onEvent.
  return IfEquals(offset, source, 0, offEvent, onEvent);
}
// Slots past N stay zero, and the OnValues and OnBits loops skip them.
template <size_t N>
constexpr EffectRow Cases(uint32_t offset, Effect effect, Source source, const EffectCase (&cases)[N]) {
  static_assert(N <= 4, "at most four cases");
  EffectRow row{offset, effect, source, {}, {}, 0, 0};
  for (size_t i = 0; i < N; ++i) {
    row.values[i] = cases[i].value;
    row.events[i] = cases[i].event;
  }
  return row;
}
template <size_t N>
constexpr EffectRow OnValues(uint32_t offset, Source source, const EffectCase (&cases)[N]) {
  return Cases(offset, Effect::kOnValues, source, cases);
}
template <size_t N>
constexpr EffectRow OnBits(uint32_t offset, Source source, const EffectCase (&cases)[N]) {
  return Cases(offset, Effect::kOnBits, source, cases);
}
// The token is read again when the write arrives, so the toggle depends on the simulator's state
// at that moment.
constexpr EffectRow Toggle(uint32_t offset, Source source, uint32_t token, uint32_t event) {
  return {offset, Effect::kToggle, source, {event}, {}, token, 0};
}
// Used by kFlaps and kFuelPumps, whose events and cases are written into RunWriteEffects.
constexpr EffectRow Special(uint32_t offset, Effect effect, Source source) {
  return {offset, effect, source, {}, {}, 0, 0};
}

namespace e = events;
constexpr Source kW = Source::kW;
constexpr Source kD = Source::kD;
constexpr Source kB = Source::kB;

// Each row's source must be the scratch area its offset is written into: latch offsets, read-only
// offsets and 16-bit computed offsets use the word; 32-bit computed offsets use the dword; 8-bit
// ones use the byte. Writing 1 to 0x0280 sends all four light toggles in order, and writing any
// value other than 0 or 16383 to 0x0BE8 sends nothing.
constexpr EffectRow kEffects[] = {
    Param(0x023B, kW, e::kZuluHoursSet),
    Param(0x023C, kW, e::kZuluMinutesSet),
    Param(0x023E, kW, e::kZuluDaySet),
    Param(0x0240, kW, e::kZuluYearSet),
    OnOff(0x0262, kW, e::kPauseOn, e::kPauseOff),
    OnValues(0x0280, kW,
             {{1, e::kToggleLogoLights},
              {1, e::kToggleRecognitionLights},
              {1, e::kToggleWingLights},
              {1, e::kToggleNavLights}}),
    OnValues(0x0281, kW, {{0, e::kStrobesOff}, {1, e::kStrobesOn}}),
    OnValues(0x028C, kW, {{0, e::kLandingLightsOff}, {1, e::kLandingLightsOn}}),
    Param(0x034C, kW, e::kAdfSet),
    Param(0x034E, kW, e::kComRadioSet),
    Param(0x0350, kW, e::kNav1RadioSet),
    Param(0x0352, kW, e::kNav2RadioSet),
    Param(0x0354, kW, e::kXpndrSet),
    OnOff(0x05D8, kW, e::kSmokeOn, e::kSmokeOff),
    Toggle(0x07BC, kD, t::kAutopilotActive, e::kApMaster),
    OnOff(0x07C0, kD, e::kApWingLevelerOn, e::kApWingLevelerOff),
    Toggle(0x07C4, kD, t::kAutopilotNav1Lock, e::kApNav1Hold),
    OnOff(0x07C8, kD, e::kApHdgHoldOn, e::kApHdgHoldOff),
    RoundedParam(0x07CC, e::kHeadingBugSet, 0.0054931640625),
    OnOff(0x07D0, kD, e::kApPanelAltitudeOn, e::kApPanelAltitudeOff),
    RoundedParam(0x07D4, e::kApAltVarSetEnglish, 0.0000500616455078125),
    OnOff(0x07D8, kD, e::kApAttHoldOn, e::kApAttHoldOff),
    OnOff(0x07DC, kD, e::kApAirspeedOn, e::kApAirspeedOff),
    Param(0x07E2, kW, e::kAutopilotPanelAirspeedSet),
    OnOff(0x07E4, kD, e::kApMachOn, e::kApMachOff),
    RoundedParam(0x07E8, e::kApMachVarSet, 0.00152587890625),
    OnOff(0x07EC, kD, e::kApPanelVsOn, e::kApPanelVsOff),
    Param(0x07F2, kW, e::kApVsVarSetEnglish),
    OnOff(0x07FC, kD, e::kApLocHoldOn, e::kApLocHoldOff),
    OnOff(0x0800, kD, e::kApAprHoldOn, e::kApAprHoldOff),
    OnOff(0x0804, kD, e::kApBcHoldOn, e::kApBcHoldOff),
    OnOff(0x0808, kD, e::kYawDamperOn, e::kYawDamperOff),
    Toggle(0x080C, kD, t::kAutopilotTakeoffPowerActive, e::kAutoThrottleToGa),
    Toggle(0x0810, kD, t::kAutopilotAutoThrottleArm, e::kAutoThrottleArm),
    Param(0x088C, kW, e::kThrottle1Set + 0),
    Param(0x088E, kW, e::kPropPitch1Set + 0),
    Param(0x0890, kW, e::kMixture1Set + 0),
    Param(0x0924, kW, e::kThrottle1Set + 1),
    Param(0x0926, kW, e::kPropPitch1Set + 1),
    Param(0x0928, kW, e::kMixture1Set + 1),
    Param(0x09BC, kW, e::kThrottle1Set + 2),
    Param(0x09BE, kW, e::kPropPitch1Set + 2),
    Param(0x09C0, kW, e::kMixture1Set + 2),
    Param(0x0A54, kW, e::kThrottle1Set + 3),
    Param(0x0A56, kW, e::kPropPitch1Set + 3),
    Param(0x0A58, kW, e::kMixture1Set + 3),
    NegatedParam(0x0BB2, e::kElevatorSet),
    NegatedParam(0x0BB6, e::kAileronSet),
    NegatedParam(0x0BBA, e::kRudderSet),
    Param(0x0BC0, kW, e::kElevatorTrimSet),
    Param(0x0BC4, kW, e::kBrakesLeft),
    Param(0x0BC6, kW, e::kBrakesRight),
    OnValues(0x0BD0, kW, {{0, e::kSpoilersOff}, {1, e::kSpoilersOn}}),
    Special(0x0BDC, Effect::kFlaps, kW),
    OnValues(0x0BE8, kW, {{0, e::kGearUp}, {16383, e::kGearDown}}),
    Param(0x0C1A, kW, e::kSimRateSet),
    Param(0x0C4E, kW, e::kVor1Set),
    Param(0x3100, kB, e::kEnginePrimer),
    Toggle(0x3101, kB, t::kMasterAlternator, e::kToggleMasterAlternator),
    Toggle(0x3102, kB, t::kMasterBattery, e::kToggleMasterBattery),
    Toggle(0x3103, kB, t::kAvionicsMasterSwitch, e::kToggleAvionicsMaster),
    Param(0x3104, kB, e::kFuelPump),
    IfEquals(0x3105, kB, 1, e::kRadioVor1IdentEnable, e::kRadioVor1IdentDisable),
    IfEquals(0x3106, kB, 1, e::kRadioVor2IdentEnable, e::kRadioVor2IdentDisable),
    IfEquals(0x3107, kB, 1, e::kRadioAdfIdentEnable, e::kRadioAdfIdentDisable),
    Param(0x3118, kW, e::kCom2RadioSet),
    Param(0x311A, kW, e::kComStbyRadioSet),
    Param(0x311C, kW, e::kCom2StbyRadioSet),
    Param(0x311E, kW, e::kNav1StbySet),
    Param(0x3120, kW, e::kNav2StbySet),
    OnBits(0x3123, kB,
           {{0x08, e::kComStbyRadioSwitchTo},
            {0x04, e::kCom2RadioSwap},
            {0x02, e::kNav1RadioSwap},
            {0x01, e::kNav2RadioSwap}}),
    Special(0x3125, Effect::kFuelPumps, kB),
    OnValues(0x31F4, kW, {{1, e::kPushbackSet}}),
};
// Required by FindByOffset in RunWriteEffects.
static_assert(SortedByOffset(kEffects), "effect rows ascend");

}  // namespace

// ============================================================================================
// [SECTION] Requests
// ============================================================================================

HostOffsetMap::HostOffsetMap(SimulatorHost& host)
    : host_(host), userArea1_(new uint8_t[kUserAreaSize]()), userArea2_(new uint8_t[kUserAreaSize]()) {}

HostOffsetMap::~HostOffsetMap() = default;

// Runs one read or write under the map's lock; a fault during it is caught so the call still
// returns.
void HostOffsetMap::ProcessOffsetRequest(OffsetRequest* request) {
  if (request == nullptr) return;
  // A zero-size request with no buffer goes through and copies nothing.
  if (request->data == nullptr && request->size != 0) return;
  std::lock_guard<std::mutex> guard(mutex_);
  // The guard sits inside the lock: a fault jumps back to here, and the lock is released on
  // the way out. Nothing in ProcessLocked owns memory or takes a lock of its own.
  if (!GuardedCall([&] { ProcessLocked(*request); })) {
    // After a fault, a read's whole buffer is zeroed so the caller never gets a partial copy; a
    // write that faulted may already have changed some bytes.
    if ((request->kind == kReadOffset || request->kind == kReadAddress) && request->size != 0) {
      std::memset(request->data, 0, request->size);
    }
  }
}

// Only offset requests set requestMode_, and only TranslateLocation reads it, which address
// requests never reach.
void HostOffsetMap::ProcessLocked(OffsetRequest& request) {
  // A raw address is a 32-bit address in the simulator's process.
  const Target raw = {reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(request.offset)), 0, true};
  switch (request.kind) {
    case kReadOffset:
      // Must be set before translating: read-only offsets and latches behave differently for reads
      // and writes.
      requestMode_ = kModeRead;
      CopyOut(TranslateOffset(request.offset), request.data, request.size);
      break;
    case kReadAddress:
      CopyOut(raw, request.data, request.size);
      break;
    case kWriteOffset:
      requestMode_ = kModeWrite;
      // LatchWrite reads these during TranslateOffset, so they are set first.
      writeData_ = request.data;
      writeSize_ = request.size;
      // A computed offset is recomputed while it is translated, and the written bytes then
      // overwrite the start of its scratch area; a one-byte write to 0x07BC changes only the low
      // byte of the freshly read dword.
      CopyIn(TranslateOffset(request.offset), request.data, request.size);
      // Runs after CopyIn so the scratch area already holds the written value.
      RunWriteEffects(request.offset);
      break;
    case kWriteAddress:
      CopyIn(raw, request.data, request.size);
      break;
    default:  // not a request kind: nothing to do
      break;
  }
}

// Only the text copy is cleared; the other scratch areas and the user areas keep their contents.
void HostOffsetMap::Release() {
  std::lock_guard<std::mutex> guard(mutex_);
  std::memset(scratch_.textCopy, 0, sizeof scratch_.textCopy);
}

// Reads under the lock so it never sees a word in the middle of a request.
uint16_t HostOffsetMap::WordResultForTesting() {
  std::lock_guard<std::mutex> guard(mutex_);
  uint16_t value = 0;
  std::memcpy(&value, scratch_.wordResult, sizeof value);
  return value;
}

// ============================================================================================
// [SECTION] Translation
// ============================================================================================

HostOffsetMap::Target HostOffsetMap::TranslateOffset(uint32_t offset) {
  Target target = {};
  // The first translation that matches wins: computed, then engine, then location.
  if (TranslateComputed(offset, &target) || TranslateEngine(offset, &target) || TranslateLocation(offset, &target)) {
    return target;
  }
  // Unmapped: reads give zeros, writes are kept nowhere.
  std::memset(scratch_.qwordResult, 0, sizeof scratch_.qwordResult);
  return ScratchTarget(ScratchKind::kQword);
}

bool HostOffsetMap::TranslateComputed(uint32_t offset, Target* target) {
  const ComputedRow* row = FindByOffset(kComputed, offset);
  if (row == nullptr) return false;
  *target = Compute(row->compute, row->scratch, /*engineIndex=*/0);
  return true;
}

bool HostOffsetMap::TranslateEngine(uint32_t offset, Target* target) {
  // Outside 0x088C to 0x0AEB no offset can belong to an engine.
  if (offset < kEngine1First || offset >= kEngine1First + kEngineCount * kEngineSpacing) return false;
  // For example 0x09BC: (0x09BC − 0x088C) / 0x98 = 2, engine 3.
  const uint32_t engineIndex = (offset - kEngine1First) / kEngineSpacing;
  // Offsets inside an engine block that match no row fall through to the location table.
  const EngineRow* row = FindByOffset(kEngineRows, offset - engineIndex * kEngineSpacing);
  if (row == nullptr) return false;
  // The selector byte is read only for rows that have a selected column.
  const bool selected = row->selected.rule != Rule::kNone && EngineSelected();
  *target = Compute(selected ? row->selected : row->normal, row->scratch, engineIndex);
  return true;
}

bool HostOffsetMap::TranslateLocation(uint32_t offset, Target* target) {
  const LocationRow* row = FindLocation(offset);
  if (row == nullptr) return false;
  // Used only by the area places.
  const uint32_t index = offset - row->offset;  // byte index within a module area
  switch (row->place) {
    case Place::kGlobal:
      // Latches only when the write starts at a listed offset; the value is still written to
      // simulator memory, and wordResult keeps a copy for the effect row.
      if (requestMode_ == kModeWrite && std::binary_search(std::begin(kLatches), std::end(kLatches), offset)) {
        LatchWrite();
      }
      *target = {SimulatorPlace(host_.GlobalBase(), static_cast<int32_t>(offset) + row->distance), 0, true};
      return true;
    case Place::kGlobalReadOnly:
      // Simulator memory is left unchanged; the written bytes go to wordResult instead, zeroed
      // first so a one-byte write reads back with a zero high byte.
      if (requestMode_ == kModeWrite) {
        std::memset(scratch_.wordResult, 0, sizeof scratch_.wordResult);
        *target = ScratchTarget(ScratchKind::kWord);
      } else {
        *target = {SimulatorPlace(host_.GlobalBase(), static_cast<int32_t>(offset) + row->distance), 0, true};
      }
      return true;
    // The word is read into wordResult on every translation, so a read returns it and a write
    // overwrites it there without reaching simulator memory; a one-byte write keeps the high byte
    // read from the simulator.
    case Place::kGlobalWord: {
      // An unreadable GLOBAL gives 0, like a variable that reads nothing.
      const uint8_t* from = SimulatorPlace(host_.GlobalBase(), static_cast<int32_t>(offset) + row->distance);
      if (IsReadableRange(from, sizeof scratch_.wordResult)) {
        std::memcpy(scratch_.wordResult, from, sizeof scratch_.wordResult);
      } else {
        std::memset(scratch_.wordResult, 0, sizeof scratch_.wordResult);
      }
      *target = ScratchTarget(ScratchKind::kWord);
      return true;
    }
    case Place::kFlight:
      *target = {SimulatorPlace(host_.FlightBase(), static_cast<int32_t>(offset) + row->distance), 0, true};
      return true;
    case Place::kSmallUserArea:
      *target = {smallUserArea_ + index, kSmallUserAreaSize - index, false};
      return true;
    case Place::kUserArea1:
      *target = {userArea1_.get() + index, kUserAreaSize - index, false};
      return true;
    case Place::kUserArea2:
      *target = {userArea2_.get() + index, kUserAreaSize - index, false};
      return true;
  }
  // Reached only by a Place value outside the enum.
  return false;
}

// The value being written, into wordResult: its first two bytes, or one byte with a zero high byte.
void HostOffsetMap::LatchWrite() {
  // For a one-byte write of 0x05 the word becomes 05 00; longer writes keep only their first two
  // bytes.
  std::memset(scratch_.wordResult, 0, sizeof scratch_.wordResult);
  const uint32_t count = std::min<uint32_t>(writeSize_, sizeof scratch_.wordResult);
  if (writeData_ != nullptr && count != 0) std::memcpy(scratch_.wordResult, writeData_, count);
}

// base + distance, or null when the library is not loaded.
uint8_t* HostOffsetMap::SimulatorPlace(uint8_t* base, int32_t distance) const {
  // A null base gives a null target, left to the range checks in CopyOut and CopyIn.
  if (base == nullptr) return nullptr;
  // The distance is sign-extended before adding, so a negative distance lands below the base.
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(base) +
                                    static_cast<uintptr_t>(static_cast<intptr_t>(distance)));
}

// The engine selector byte sits at GLOBAL base + 0x3605: at its usual base that is the fixed
// address 0x20CE3605; elsewhere (another base, or the stand-ins) the same distance from it.
bool HostOffsetMap::EngineSelected() {
  // The selector is read through the current base, so it follows the base wherever it is.
  const uint8_t* selector = SimulatorPlace(host_.GlobalBase(), static_cast<int32_t>(kEngineSelectorDistance));
  return IsReadableRange(selector, 1) && *selector != 0;
}

// Scratch targets are unchecked; their extent is the size of the area.
HostOffsetMap::Target HostOffsetMap::ScratchTarget(ScratchKind kind) {
  switch (kind) {
    case ScratchKind::kByte:
      return {scratch_.byteResult, sizeof scratch_.byteResult, false};
    case ScratchKind::kWord:
      return {scratch_.wordResult, sizeof scratch_.wordResult, false};
    case ScratchKind::kDword:
      return {scratch_.dwordResult, sizeof scratch_.dwordResult, false};
    case ScratchKind::kQword:
      return {scratch_.qwordResult, sizeof scratch_.qwordResult, false};
    case ScratchKind::kFloat:
      return {scratch_.floatResult, sizeof scratch_.floatResult, false};
    case ScratchKind::kRaw:
      return {scratch_.rawResult, sizeof scratch_.rawResult, false};
    case ScratchKind::kText:
      return {scratch_.textCopy, sizeof scratch_.textCopy, false};
  }
  // Reached only by a kind outside the enum.
  return {scratch_.qwordResult, sizeof scratch_.qwordResult, false};
}

// ============================================================================================
// [SECTION] Computed values
// ============================================================================================

double HostOffsetMap::ReadValue(uint32_t tokenId) {
  // The 8 value bytes are taken as a double exactly as they are.
  const uint64_t bits = ReadValueBits(tokenId);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint64_t HostOffsetMap::ReadValueBits(uint32_t tokenId) {
  // Zeroing meets the interface's rule that the caller clears pointer and value; if the host fills
  // nothing, the value is 0.0.
  VariableRecord record = {};
  record.id = tokenId;
  host_.ReadVariable(&record);
  uint64_t bits = 0;
  std::memcpy(&bits, record.value, sizeof bits);
  return bits;
}

// The low bytes of value, as many as the scratch area holds.
void HostOffsetMap::StoreInteger(ScratchKind kind, int64_t value) {
  const Target target = ScratchTarget(kind);
  // On this little-endian layout, a word area given 70000 (0x11170) keeps 0x1170 = 4464.
  std::memcpy(target.address, &value, std::min<size_t>(target.extent, sizeof value));
}

HostOffsetMap::Target HostOffsetMap::Compute(const ComputeRule& rule, ScratchKind kind, uint32_t engineIndex) {
  // Engine n reads token + stride × (n − 1); outside the engine rows the stride is 0.
  const uint32_t token = rule.token + rule.stride * engineIndex;
  switch (rule.rule) {
    case Rule::kNone:
      // Stores nothing and returns the area as it stands.
      break;
    case Rule::kConstant:
      StoreInteger(kind, TruncToInt64(rule.factor));
      break;
    case Rule::kTrunc:
      // For example 0x08A0 multiplies by 62 before truncating, so 1.5 becomes 93.
      StoreInteger(kind, TruncToInt64(ReadValue(token) * rule.factor));
      break;
    case Rule::kRounded:
      StoreInteger(kind, RoundHalfUp(ReadValue(token) * rule.factor));
      break;
    case Rule::kTruncCelsius:
      StoreInteger(kind, TruncToInt64(RankineToCelsius(ReadValue(token)) * rule.factor));
      break;
    case Rule::kCappedCelsius: {
      const double x = RankineToCelsius(ReadValue(token)) * rule.factor;
      // Only values above 16384 are capped; negative results pass through and are truncated.
      StoreInteger(kind, TruncToInt64(x > 16384 ? 16384 : x));
      break;
    }
    case Rule::kRaw: {
      // A k16 raw row such as 0x3118 keeps the first two bytes of the value field; kRaw8 rows keep
      // all eight.
      const uint64_t bits = ReadValueBits(token);
      const Target target = ScratchTarget(kind);
      std::memcpy(target.address, &bits, std::min<size_t>(target.extent, sizeof bits));
      break;
    }
    case Rule::kFloat: {
      // Always written to floatResult, so the rows using this rule name kFloat32 as their scratch
      // kind.
      const float value = static_cast<float>(ReadValue(token));
      std::memcpy(scratch_.floatResult, &value, sizeof value);
      break;
    }
    case Rule::kEquals:
      // Exact comparison: marker state 3 sets 0x0BAC to 1 and the other two marker offsets to 0.
      StoreInteger(kind, ReadValue(token) == rule.factor ? 1 : 0);
      break;
    case Rule::kText:
      CopyText(token);
      break;
    case Rule::kFuelSum: {
      // Summed as unsigned: only the low bytes are kept, and huge values must not overflow.
      uint64_t sum = 0;
      // Each tank is truncated first and the sum is taken modulo 2^64, so tanks of 10.9, 20.9 and
      // 30.9 give 60.
      for (uint32_t tank : {tokens::kFuelQuantityCenter, tokens::kFuelQuantityLeft, tokens::kFuelQuantityRight}) {
        sum += static_cast<uint64_t>(TruncToInt64(ReadValue(tank)));
      }
      StoreInteger(kind, static_cast<int64_t>(sum));
      break;
    }
    case Rule::kSwitchBits: {
      static constexpr struct {
        uint32_t token;
        uint8_t bit;
      } kSwitches[] = {
          {tokens::kCom1TransmitSelect, 0x80}, {tokens::kCom2TransmitSelect, 0x40}, {tokens::kComBothReceive, 0x20},
          {tokens::kNav1SoundToggle, 0x10},    {tokens::kNav2SoundToggle, 0x08},    {tokens::kMarkerSoundToggle, 0x04},
          {tokens::kDmeSoundToggle, 0x02},     {tokens::kAdfSoundToggle, 0x01},
      };
      int64_t bits = 0;
      for (const auto& one : kSwitches) {
        // A switch counts only when its value is exactly 1.0.
        if (ReadValue(one.token) == 1.0) bits |= one.bit;
      }
      StoreInteger(kind, bits);
      break;
    }
    case Rule::kFuelPumpBits: {
      int64_t bits = 0;
      // Assumes the four pump tokens are consecutive, engine 1 first; engine n sets bit n − 1.
      for (uint32_t engine = 0; engine < kEngineCount; ++engine) {
        if (ReadValue(tokens::kEngine1FuelPumpOn + engine) == 1.0) bits |= int64_t{1} << engine;
      }
      StoreInteger(kind, bits);
      break;
    }
    case Rule::kIdentFlags: {
      // The codes are the value fields' low 32 bits as signed integers.
      const int32_t vor1Code = static_cast<int32_t>(static_cast<uint32_t>(ReadValueBits(tokens::kVor1Code)));
      const int32_t vor2Code = static_cast<int32_t>(static_cast<uint32_t>(ReadValueBits(tokens::kVor2Code)));
      int64_t flags = 0;
      if (TextNotEmpty(tokens::kVor1Identity)) flags |= 0x02;
      if (TextNotEmpty(tokens::kVor2Identity)) flags |= 0x04;
      if (TextNotEmpty(tokens::kAdfIdentity)) flags |= 0x08;
      if (vor1Code % 2 == 1) flags |= 0x10;
      if (vor2Code % 2 == 1) flags |= 0x20;
      if ((vor1Code / 64) % 2 == 1) flags |= 0x40;
      StoreInteger(kind, flags);
      break;
    }
  }
  // The rules without a scratch kind of their own (text and float) still return the area named by
  // the row.
  return ScratchTarget(kind);
}

// The text's address is the low 32 bits of the value. Up to 6 bytes are copied, stopping at the
// terminator or at memory that cannot be read; the rest of textCopy is zero.
void HostOffsetMap::CopyText(uint32_t tokenId) {
  // Cleared first so a shorter text, or a failed read, leaves no bytes from the previous text.
  std::memset(scratch_.textCopy, 0, sizeof scratch_.textCopy);
  const auto* text =
      reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(ReadValueBits(tokenId))));
  if (text == nullptr) return;
  // A single check covers all 6 bytes when it can; otherwise each byte is checked before it is
  // read, and copying stops at the first unreadable byte.
  const bool wholeReadable = IsReadableRange(text, sizeof scratch_.textCopy);
  for (size_t i = 0; i < sizeof scratch_.textCopy; ++i) {
    if (!wholeReadable && !IsReadableRange(text + i, 1)) return;
    if (text[i] == 0) return;
    scratch_.textCopy[i] = text[i];
  }
}

// Only the first byte is checked and read, so a one-character text counts as not empty.
bool HostOffsetMap::TextNotEmpty(uint32_t tokenId) {
  const auto* text =
      reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(ReadValueBits(tokenId))));
  return IsReadableRange(text, 1) && text[0] != 0;
}

// ============================================================================================
// [SECTION] Write effects
// ============================================================================================

void HostOffsetMap::RunWriteEffects(uint32_t offset) {
  // Looked up by the request's starting offset only, so a write that starts below an effect offset
  // and covers it sends nothing.
  const EffectRow* row = FindByOffset(kEffects, offset);
  if (row == nullptr) return;

  // The value is widened with its sign: a word of 0xFFFF becomes −1.
  int32_t value = 0;
  switch (row->source) {
    case Source::kW: {
      int16_t word = 0;
      std::memcpy(&word, scratch_.wordResult, sizeof word);
      value = word;
      break;
    }
    case Source::kD:
      std::memcpy(&value, scratch_.dwordResult, sizeof value);
      break;
    case Source::kB: {
      int8_t byte = 0;
      std::memcpy(&byte, scratch_.byteResult, sizeof byte);
      value = byte;
      break;
    }
  }
  // The parameter keeps its two's-complement bits, so −1 is sent as 0xFFFFFFFF.
  const auto send = [this](uint32_t event, int32_t parameter = 0) {
    host_.SendEvent(event, static_cast<uint32_t>(parameter));
  };

  switch (row->effect) {
    case Effect::kParam:
      send(row->events[0], value);
      break;
    case Effect::kNegatedParam:
      // The value came from a 16-bit word, so negating it cannot overflow a 32-bit int; 16383 is
      // sent as −16383.
      send(row->events[0], -value);
      break;
    case Effect::kRoundedParam:
      // The value is scaled back before rounding: 16384 at 0x07CC × 0.0054931640625 = 90.0, sent
      // as 90.
      send(row->events[0], RoundHalfUp(value * row->factor));
      break;
    case Effect::kIfEquals:
      // For OnOff rows values[0] is 0, so zero sends events[0] (off) and anything else sends
      // events[1] (on).
      send(value == row->values[0] ? row->events[0] : row->events[1]);
      break;
    case Effect::kOnValues:
      for (size_t i = 0; i < std::size(row->events); ++i) {
        // Every matching slot fires, in table order, and zero slots are skipped.
        if (row->events[i] != 0 && value == row->values[i]) send(row->events[i]);
      }
      break;
    case Effect::kOnBits:
      for (size_t i = 0; i < std::size(row->events); ++i) {
        // A value with several bits set sends one event per bit, in table order: 0x0C sends the
        // COM standby switch, then the COM2 swap.
        if (row->events[i] != 0 && (value & row->values[i]) != 0) send(row->events[i]);
      }
      break;
    case Effect::kToggle: {
      // The current state is truncated, and for byte rows narrowed to 8 bits, so it is compared on
      // the same range as the written value; the event is sent only when they differ.
      const int64_t now = TruncToInt64(ReadValue(row->token));
      const int32_t current = row->source == Source::kB ? static_cast<int8_t>(now) : static_cast<int32_t>(now);
      if (current != value) send(row->events[0]);
      break;
    }
    case Effect::kFlaps:
      // Bands: 0 up; negative or 1 to 3277 FLAPS_1; up to 6554 FLAPS_2; up to 9831 FLAPS_3; up to
      // 13108 or 16383 and above FLAPS_DOWN. For example 5000 sends FLAPS_2, and 14000 sends
      // nothing.
      if (value == 0) {
        send(events::kFlapsUp);
      } else if (value < 0 || (value >= 1 && value <= 3277)) {
        send(events::kFlaps1);
      } else if (value <= 6554) {
        send(events::kFlaps2);
      } else if (value <= 9831) {
        send(events::kFlaps3);
      } else if (value <= 13108 || value >= 16383) {
        send(events::kFlapsDown);
      }  // 13109 to 16382: no flap event
      break;
    case Effect::kFuelPumps:
      // Pumps are handled from engine 4 down to engine 1; a pump is toggled only when its bit and
      // its current state differ, and a state other than exactly 1.0 or 0.0 counts as differing
      // from both.
      for (uint32_t engine = kEngineCount; engine-- > 0;) {
        const bool bit = (value & (1 << engine)) != 0;
        const double on = ReadValue(tokens::kEngine1FuelPumpOn + engine);
        if (bit ? on != 1.0 : on != 0.0) send(events::kToggleElectFuelPump1 + engine);
      }
      break;
  }
}

// ============================================================================================
// [SECTION] Byte rules
// ============================================================================================

void HostOffsetMap::CopyOut(const Target& target, void* data, uint32_t size) {
  // A zero-size request copies nothing, even for a null buffer.
  if (size == 0) return;
  // For a checked target, either the whole range is readable or nothing is copied and the caller's
  // buffer is left as it was.
  if (target.checked) {
    if (IsReadableRange(target.address, size)) std::memcpy(data, target.address, size);
    return;
  }
  // An unchecked read copies what the area holds and zeros the rest: a 4-byte read of wordResult
  // gets two bytes and two zeros.
  const uint32_t held = std::min(size, target.extent);
  std::memcpy(data, target.address, held);
  std::memset(static_cast<uint8_t*>(data) + held, 0, size - held);
}

void HostOffsetMap::CopyIn(const Target& target, const void* data, uint32_t size) {
  // A zero-size write changes nothing.
  if (size == 0) return;
  if (target.checked) {
    // A checked write is dropped whole when any byte of the range is not writable.
    if (IsWritableRange(target.address, size)) std::memcpy(target.address, data, size);
    return;
  }
  // An unchecked write is cut to the area's extent with no error; bytes beyond it are dropped.
  std::memcpy(target.address, data, std::min(size, target.extent));
}

}  // namespace pvex
