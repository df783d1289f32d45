#pragma once

#include <cstdint>

#include "simdata/module_interface.h"

namespace pvex {

// Everything the module asks of the simulator: the two panel-table calls and the memory of its
// libraries. Production goes through the panel table the simulator stored in ImportTable; tests
// use a recording fake.
class SimulatorHost {
 public:
  virtual ~SimulatorHost() = default;

  // Sends a simulator event (called from the input worker's thread).
  virtual void SendEvent(uint32_t eventId, uint32_t parameter) = 0;
  // Reads a token variable into the record (called from the input and output workers).
  virtual void ReadVariable(VariableRecord* record) = 0;

  // Bases of the simulator's libraries, null while unknown (before module_init) or absent.
  virtual uint8_t* GlobalBase() = 0;
  virtual uint8_t* FlightBase() = 0;

  // Takes the handles of the simulator's libraries (module_init); a fake has nothing to take.
  virtual void TakeModuleHandles() {}
};

// GLOBAL.DLL's usual base; the engine selector byte sits at 0x20CE3605 when it is there.
constexpr uintptr_t kGlobalUsualBase = 0x20CE0000;
constexpr uintptr_t kEngineSelectorDistance = 0x3605;

}  // namespace pvex
