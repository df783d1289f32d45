#pragma once

#include <cstdint>
#include <mutex>

#include "simdata/module_interface.h"

namespace pvex::standins {

// The token variables the host serves, and a small aircraft behind them. A few values move with
// time (airspeed, altitude, vertical speed, heading, engine rpm, the tick counter); a few follow
// the events the module sends (flaps, gear, lights, autopilot master / heading / altitude, the
// com and nav frequencies as BCD). A scenario can fix any value, set a variable's type, or point
// a variable at a text (its value's low 32 bits hold the text's address).
//
// Values are 64-bit floats in the record unless the variable's type is one that the module
// reads as an integer (1, 5, 6, 13, 14, 17, 24, 34, 36 signed; 15 unsigned), which get the value
// as a 32-bit integer in the first four bytes. Any thread may call.
class AircraftModel {
 public:
  static constexpr uint32_t kLastVariableId = 908;

  AircraftModel();

  // Fills type, value and previous value for the record's id (0..908; others get zeros and false).
  bool Read(VariableRecord* record, uint32_t elapsedMs);

  // Applies an event to the aircraft; false when the model does not know it.
  bool Apply(uint32_t eventId, uint32_t parameter);

  // The event's name if the model knows it, else null.
  static const char* EventName(uint32_t eventId);

  // Fixes a variable's value (it no longer moves or follows events until the model is told
  // otherwise by an event that sets it).
  bool SetValue(uint32_t id, double value);
  bool SetType(uint32_t id, uint32_t type);
  // Makes the variable a text at this address (below 4 GiB).
  bool SetText(uint32_t id, uint32_t address);

  // The current value of a variable as a float (tests and the transcript).
  double ValueOf(uint32_t id, uint32_t elapsedMs);

 private:
  struct Variable {
    double value = 0;
    uint32_t type = 0;
    bool fixed = false;    // set by the scenario: no longer moves with time
    bool isText = false;
    uint32_t textAddress = 0;
    uint8_t previous[8] = {};
  };

  double CurrentLocked(uint32_t id, uint32_t elapsedMs) const;
  void Toggle(uint32_t id);

  mutable std::mutex mutex_;  // guards variables_
  Variable variables_[kLastVariableId + 1];
};

}  // namespace pvex::standins
