/*
 * Models a small aircraft behind the token variables: a mutex-guarded array indexed by variable id
 * holds each variable's value, type, fixed and text flags, and the bytes last returned. Read
 * encodes the current value by the variable's type. CurrentLocked derives time-driven values from
 * the elapsed milliseconds unless a value is fixed. Apply changes values for known event ids, and
 * the scenario setters fix values, types and text addresses. Every public member except the
 * constructor and EventName takes the lock; CurrentLocked and Toggle expect it held.
 */
#include "standins/host/aircraft_model.h"

#include <cmath>
#include <cstring>

namespace pvex::standins {
namespace {

// Token variable ids.
constexpr uint32_t kTick18 = 1;
constexpr uint32_t kPanelLights = 10;
constexpr uint32_t kStrobeLights = 11;
constexpr uint32_t kLandingLights = 14;
constexpr uint32_t kComFrequency = 23;
constexpr uint32_t kNav1Frequency = 24;
constexpr uint32_t kNav2Frequency = 27;
constexpr uint32_t kAirspeed = 61;
constexpr uint32_t kVerticalSpeed = 65;
constexpr uint32_t kPlaneAltitude = 73;
constexpr uint32_t kHeadingMagnetic = 81;
constexpr uint32_t kHeadingTrue = 86;
constexpr uint32_t kAutopilotActive = 103;
constexpr uint32_t kAutopilotHeadingLock = 106;
constexpr uint32_t kAutopilotHeadingLockDir = 107;
constexpr uint32_t kAutopilotAltitudeLock = 108;
constexpr uint32_t kAutopilotAltitudeLockVar = 109;
constexpr uint32_t kFlapsHandlePos = 328;
constexpr uint32_t kFlapsPosLeft = 329;
constexpr uint32_t kFlapsPosRight = 330;
constexpr uint32_t kGearHandlePos = 331;
constexpr uint32_t kGearPosNose = 332;
constexpr uint32_t kGearPosLeft = 333;
constexpr uint32_t kGearPosRight = 334;
constexpr uint32_t kBeaconLights = 368;
constexpr uint32_t kTaxiLights = 369;
constexpr uint32_t kEngine1Rpm = 390;
constexpr uint32_t kComStbyFrequency = 617;
constexpr uint32_t kNavLights = 619;
constexpr uint32_t kPropeller1Rpm = 700;
constexpr uint32_t kCom2Frequency = 870;
constexpr uint32_t kCom2StbyFrequency = 871;
constexpr uint32_t kNav1StbyFrequency = 872;
constexpr uint32_t kNav2StbyFrequency = 873;

// Pairs an event id with its name; EventName searches kEvents in order and returns the first
// match.
struct EventName {
  uint32_t id;
  const char* name;
};

// The events the model follows.
constexpr EventName kEvents[] = {
    {0x1002C, "AP_MASTER"},         {0x10100, "AUTOPILOT_ON"},           {0x100FF, "AUTOPILOT_OFF"},
    {0x100BD, "AP_HDG_HOLD"},       {0x1010F, "AP_HDG_HOLD_ON"},         {0x10117, "AP_HDG_HOLD_OFF"},
    {0x101FA, "HEADING_BUG_SET"},   {0x10157, "HEADING_BUG_INC"},        {0x10158, "HEADING_BUG_DEC"},
    {0x100BE, "AP_ALT_HOLD"},       {0x10110, "AP_ALT_HOLD_ON"},         {0x10118, "AP_ALT_HOLD_OFF"},
    {0x1024C, "AP_ALT_VAR_SET_ENGLISH"}, {0x10164, "AP_ALT_VAR_INC"},    {0x10165, "AP_ALT_VAR_DEC"},
    {0x1003B, "FLAPS_UP"},          {0x1003D, "FLAPS_1"},                {0x1003F, "FLAPS_2"},
    {0x10041, "FLAPS_3"},           {0x10043, "FLAPS_DOWN"},             {0x100DE, "FLAPS_INCR"},
    {0x100DF, "FLAPS_DECR"},        {0x100A2, "FLAPS_SET"},              {0x1021F, "GEAR_UP"},
    {0x10220, "GEAR_DOWN"},         {0x10022, "GEAR_TOGGLE"},            {0x100A4, "GEAR_SET"},
    {0x1020B, "LANDING_LIGHTS_ON"}, {0x1020C, "LANDING_LIGHTS_OFF"},     {0x100D7, "LANDING_LIGHTS_TOGGLE"},
    {0x1020D, "LANDING_LIGHTS_SET"}, {0x10204, "STROBES_ON"},            {0x10205, "STROBES_OFF"},
    {0x10018, "STROBES_TOGGLE"},    {0x10206, "STROBES_SET"},            {0x10208, "PANEL_LIGHTS_ON"},
    {0x10209, "PANEL_LIGHTS_OFF"},  {0x100D6, "PANEL_LIGHTS_TOGGLE"},    {0x1020A, "PANEL_LIGHTS_SET"},
    {0x1034B, "TOGGLE_NAV_LIGHTS"}, {0x102BF, "TOGGLE_BEACON_LIGHTS"},   {0x102C0, "TOGGLE_TAXI_LIGHTS"},
    {0x100AB, "COM_RADIO_SET"},     {0x10343, "COM_STBY_RADIO_SET"},     {0x10344, "COM_STBY_RADIO_SWITCH_TO"},
    {0x1038A, "COM2_RADIO_SET"},    {0x1038B, "COM2_STBY_RADIO_SET"},    {0x1038C, "COM2_RADIO_SWAP"},
    {0x100AC, "NAV1_RADIO_SET"},    {0x1038F, "NAV1_STBY_SET"},          {0x10390, "NAV1_RADIO_SWAP"},
    {0x100AD, "NAV2_RADIO_SET"},    {0x10393, "NAV2_STBY_SET"},          {0x10394, "NAV2_RADIO_SWAP"},
};

constexpr double kPi = 3.14159265358979323846;

// Types that Read writes as a signed 32-bit integer; type 15 is handled separately as unsigned,
// and every other type, including the default 0, gets a 64-bit float.
bool IsSignedIntegerType(uint32_t type) {
  switch (type) {
    case 1: case 5: case 6: case 13: case 14: case 17: case 24: case 34: case 36:
      return true;
    default:
      return false;
  }
}

// fmod keeps the sign of its argument, so negatives are lifted by 360: -1 gives 359, 725 gives 5,
// 360 gives 0.
double Wrap360(double degrees) {
  const double wrapped = std::fmod(degrees, 360.0);
  return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

}  // namespace

// Every other variable starts at zero with type 0, so Read delivers it as a double until a
// scenario sets a type.
AircraftModel::AircraftModel() {
  variables_[kComFrequency].value = 0x2345;       // 123.45
  variables_[kComStbyFrequency].value = 0x2190;   // 121.90
  variables_[kCom2Frequency].value = 0x1880;      // 118.80
  variables_[kCom2StbyFrequency].value = 0x2500;  // 125.00
  variables_[kNav1Frequency].value = 0x1100;      // 111.00
  variables_[kNav1StbyFrequency].value = 0x1150;  // 111.50
  variables_[kNav2Frequency].value = 0x1090;      // 110.90
  variables_[kNav2StbyFrequency].value = 0x1130;  // 113.00
  variables_[kGearHandlePos].value = 1;           // on the ground, gear down
  variables_[kGearPosNose].value = 1;
  variables_[kGearPosLeft].value = 1;
  variables_[kGearPosRight].value = 1;
  variables_[kAutopilotHeadingLockDir].value = 90;
  variables_[kAutopilotAltitudeLockVar].value = 3000;
}

const char* AircraftModel::EventName(uint32_t eventId) {
  for (const auto& event : kEvents) {
    if (event.id == eventId) return event.name;
  }
  return nullptr;
}

// A fixed variable returns its stored value; otherwise ids with a formula derive one from t in
// seconds, and all other ids return their stored value, which is where changes made by events
// show.
double AircraftModel::CurrentLocked(uint32_t id, uint32_t elapsedMs) const {
  const Variable& variable = variables_[id];
  if (variable.fixed) return variable.value;
  const double t = elapsedMs / 1000.0;
  switch (id) {
    case kTick18:
      // 18.2 ticks a second, whole ticks only: 1000 ms gives 18, 2500 ms gives 45.
      return std::floor(t * 18.2);
    case kAirspeed:
      // Swings between 100 and 120 with a 20 s period; at 5 s the sine is 1, giving 120.
      return 110.0 + 10.0 * std::sin(2 * kPi * t / 20.0);
    case kVerticalSpeed:  // feet per minute; the altitude below is its integral
      return 500.0 * std::cos(2 * kPi * t / 30.0);
    case kPlaneAltitude:
      // The amplitude (500/60)·(30/2π), about 39.8, makes the derivative (500/60)·cos per second,
      // that is 500·cos per minute, matching the vertical speed; the altitude stays within about
      // 3000 ± 40.
      return 3000.0 + (500.0 / 60.0) * (30.0 / (2 * kPi)) * std::sin(2 * kPi * t / 30.0);
    case kHeadingMagnetic:
    case kHeadingTrue:
      // Starts at 90 and turns 3 degrees a second; after 100 s, 390 wraps to 30.
      return Wrap360(90.0 + 3.0 * t);
    case kEngine1Rpm:
    case kPropeller1Rpm:
      // Between 2200 and 2400 with a 15 s period; both ids share one curve.
      return 2300.0 + 100.0 * std::sin(2 * kPi * t / 15.0);
    default:
      return variable.value;
  }
}

bool AircraftModel::Read(VariableRecord* record, uint32_t elapsedMs) {
  std::lock_guard<std::mutex> guard(mutex_);
  const uint32_t id = record->id;
  // Out-of-range ids get a zeroed record, type 0 and false, and no stored state changes.
  if (id > kLastVariableId) {
    record->type = 0;
    std::memset(record->value, 0, sizeof record->value);
    std::memset(record->previousValue, 0, sizeof record->previousValue);
    return false;
  }
  Variable& variable = variables_[id];
  uint8_t bytes[8] = {};
  // A text variable delivers its 32-bit address in the first four bytes, with the rest zero,
  // whatever its type.
  if (variable.isText) {
    std::memcpy(bytes, &variable.textAddress, sizeof variable.textAddress);
  } else {
    const double value = CurrentLocked(id, elapsedMs);
    if (IsSignedIntegerType(variable.type)) {
      // Conversion truncates toward zero (120.7 gives 120); bytes four to seven stay zero from the
      // initialiser.
      const int32_t integer = static_cast<int32_t>(value);
      std::memcpy(bytes, &integer, sizeof integer);
    } else if (variable.type == 15) {
      // Going through int64_t first lets a negative value wrap instead of being out of range for
      // uint32_t: -1 becomes 0xFFFFFFFF.
      const uint32_t integer = static_cast<uint32_t>(static_cast<int64_t>(value));
      std::memcpy(bytes, &integer, sizeof integer);
    } else {
      std::memcpy(bytes, &value, sizeof value);
    }
  }
  // previousValue is what this model last returned for the id, zero before the first read; each
  // Read from any caller then stores the new bytes, so two callers reading in turn see each
  // other's reads as the previous value.
  record->type = variable.type;
  std::memcpy(record->value, bytes, sizeof bytes);
  std::memcpy(record->previousValue, variable.previous, sizeof variable.previous);
  std::memcpy(variable.previous, bytes, sizeof bytes);
  return true;
}

// Any non-zero value becomes 0 and zero becomes 1; called only from Apply, under its lock.
void AircraftModel::Toggle(uint32_t id) { variables_[id].value = variables_[id].value != 0 ? 0 : 1; }

// Unknown ids return false and change nothing. Events write only value; fixed and isText stay as
// they were, so a fixed variable still takes the event's value, while a text variable keeps
// delivering its address.
bool AircraftModel::Apply(uint32_t eventId, uint32_t parameter) {
  std::lock_guard<std::mutex> guard(mutex_);
  Variable* v = variables_;
  const double p = static_cast<double>(parameter);
  auto setFlaps = [&](double percent) {
    // Clamps to 0..100 and moves the handle and both flap positions together: from 90, FLAPS_INCR
    // gives 115, clamped to 100.
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    v[kFlapsHandlePos].value = v[kFlapsPosLeft].value = v[kFlapsPosRight].value = percent;
  };
  auto setGear = [&](double down) {
    v[kGearHandlePos].value = v[kGearPosNose].value = v[kGearPosLeft].value = v[kGearPosRight].value = down;
  };
  auto swap = [&](uint32_t active, uint32_t standby) {
    const double value = v[active].value;
    v[active].value = v[standby].value;
    v[standby].value = value;
  };
  switch (eventId) {
    case 0x1002C: Toggle(kAutopilotActive); break;
    case 0x10100: v[kAutopilotActive].value = 1; break;
    case 0x100FF: v[kAutopilotActive].value = 0; break;
    case 0x100BD: Toggle(kAutopilotHeadingLock); break;
    case 0x1010F: v[kAutopilotHeadingLock].value = 1; break;
    case 0x10117: v[kAutopilotHeadingLock].value = 0; break;
    // The parameter is wrapped into 0..360: 370 sets 10.
    case 0x101FA: v[kAutopilotHeadingLockDir].value = Wrap360(p); break;
    case 0x10157: v[kAutopilotHeadingLockDir].value = Wrap360(v[kAutopilotHeadingLockDir].value + 1); break;
    case 0x10158: v[kAutopilotHeadingLockDir].value = Wrap360(v[kAutopilotHeadingLockDir].value - 1); break;
    case 0x100BE: Toggle(kAutopilotAltitudeLock); break;
    case 0x10110: v[kAutopilotAltitudeLock].value = 1; break;
    case 0x10118: v[kAutopilotAltitudeLock].value = 0; break;
    case 0x1024C: v[kAutopilotAltitudeLockVar].value = p; break;
    case 0x10164: v[kAutopilotAltitudeLockVar].value += 100; break;
    case 0x10165:
      v[kAutopilotAltitudeLockVar].value =
          v[kAutopilotAltitudeLockVar].value >= 100 ? v[kAutopilotAltitudeLockVar].value - 100 : 0;
      break;
    case 0x1003B: setFlaps(0); break;
    case 0x1003D: setFlaps(25); break;
    case 0x1003F: setFlaps(50); break;
    case 0x10041: setFlaps(75); break;
    case 0x10043: setFlaps(100); break;
    case 0x100DE: setFlaps(v[kFlapsHandlePos].value + 25); break;
    case 0x100DF: setFlaps(v[kFlapsHandlePos].value - 25); break;
    // Scales a 0..16383 parameter to percent: 8192 gives about 50.003.
    case 0x100A2: setFlaps(p * 100.0 / 16383.0); break;
    case 0x1021F: setGear(0); break;
    case 0x10220: setGear(1); break;
    case 0x10022: setGear(v[kGearHandlePos].value != 0 ? 0 : 1); break;
    case 0x100A4: setGear(parameter != 0 ? 1 : 0); break;
    case 0x1020B: v[kLandingLights].value = 1; break;
    case 0x1020C: v[kLandingLights].value = 0; break;
    case 0x100D7: Toggle(kLandingLights); break;
    case 0x1020D: v[kLandingLights].value = parameter != 0 ? 1 : 0; break;
    case 0x10204: v[kStrobeLights].value = 1; break;
    case 0x10205: v[kStrobeLights].value = 0; break;
    case 0x10018: Toggle(kStrobeLights); break;
    case 0x10206: v[kStrobeLights].value = parameter != 0 ? 1 : 0; break;
    case 0x10208: v[kPanelLights].value = 1; break;
    case 0x10209: v[kPanelLights].value = 0; break;
    case 0x100D6: Toggle(kPanelLights); break;
    case 0x1020A: v[kPanelLights].value = parameter != 0 ? 1 : 0; break;
    case 0x1034B: Toggle(kNavLights); break;
    case 0x102BF: Toggle(kBeaconLights); break;
    case 0x102C0: Toggle(kTaxiLights); break;
    // Frequencies take the parameter as it stands, with no check of its BCD digits.
    case 0x100AB: v[kComFrequency].value = p; break;
    case 0x10343: v[kComStbyFrequency].value = p; break;
    case 0x10344: swap(kComFrequency, kComStbyFrequency); break;
    case 0x1038A: v[kCom2Frequency].value = p; break;
    case 0x1038B: v[kCom2StbyFrequency].value = p; break;
    case 0x1038C: swap(kCom2Frequency, kCom2StbyFrequency); break;
    case 0x100AC: v[kNav1Frequency].value = p; break;
    case 0x1038F: v[kNav1StbyFrequency].value = p; break;
    case 0x10390: swap(kNav1Frequency, kNav1StbyFrequency); break;
    case 0x100AD: v[kNav2Frequency].value = p; break;
    case 0x10393: v[kNav2StbyFrequency].value = p; break;
    case 0x10394: swap(kNav2Frequency, kNav2StbyFrequency); break;
    default: return false;
  }
  return true;
}

bool AircraftModel::SetValue(uint32_t id, double value) {
  // The range is checked before locking since it reads no shared state; setting a value also marks
  // it fixed and clears isText, so Read delivers the number again.
  if (id > kLastVariableId) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  variables_[id].value = value;
  variables_[id].fixed = true;
  variables_[id].isText = false;
  return true;
}

// The type only chooses how Read encodes the value, and is copied into the record.
bool AircraftModel::SetType(uint32_t id, uint32_t type) {
  if (id > kLastVariableId) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  variables_[id].type = type;
  return true;
}

// The stored value is kept, but Read ignores it while isText is set.
bool AircraftModel::SetText(uint32_t id, uint32_t address) {
  if (id > kLastVariableId) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  variables_[id].isText = true;
  variables_[id].textAddress = address;
  return true;
}

// Out-of-range ids give 0; for a text variable this is the stored number, not the address.
double AircraftModel::ValueOf(uint32_t id, uint32_t elapsedMs) {
  if (id > kLastVariableId) return 0;
  std::lock_guard<std::mutex> guard(mutex_);
  return CurrentLocked(id, elapsedMs);
}

}  // namespace pvex::standins
