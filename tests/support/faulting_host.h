#pragma once

// Sources that fault on purpose, for the fault guards around the simulator's code.

#include <cstdint>

#include "simdata/simulator_host.h"

namespace pvex::testing {

// Reads one byte through a null pointer; noipa keeps the address a run-time value.
__attribute__((noipa, no_sanitize("undefined"))) inline uint8_t ReadThroughNull(uintptr_t address = 0) {
  return *reinterpret_cast<volatile uint8_t*>(address);
}

// A host that serves reads from `inner`, except that a read of `faultId` fills part of the
// record and then faults.
class FaultingHost final : public SimulatorHost {
 public:
  FaultingHost(SimulatorHost& inner, uint32_t faultId) : inner_(inner), faultId_(faultId) {}
  void SendEvent(uint32_t eventId, uint32_t parameter) override { inner_.SendEvent(eventId, parameter); }
  void ReadVariable(VariableRecord* record) override {
    if (record->id != faultId_) return inner_.ReadVariable(record);
    record->type = 1;
    record->value[0] = 5;
    record->value[1] = ReadThroughNull();
  }
  uint8_t* GlobalBase() override { return inner_.GlobalBase(); }
  uint8_t* FlightBase() override { return inner_.FlightBase(); }

 private:
  SimulatorHost& inner_;
  uint32_t faultId_;
};

}  // namespace pvex::testing
