#pragma once

#include <cstdint>

#include "simdata/module_interface.h"
#include "simdata/simulator_host.h"

namespace pvex {

// The production host: the panel table is read from the import table at every call (the
// simulator may store it at any time before module_init); without one, calls do nothing and
// reads leave the record as the caller prepared it.
class PanelTableHost final : public SimulatorHost {
 public:
  explicit PanelTableHost(const ModuleImportTable* importTable) : importTable_(importTable) {}

  void SendEvent(uint32_t eventId, uint32_t parameter) override;
  void ReadVariable(VariableRecord* record) override;
  uint8_t* GlobalBase() override { return globalBase_; }
  uint8_t* FlightBase() override { return flightBase_; }

  // Takes the handles of GLOBAL.DLL, PANELS.DLL and FLIGHT.DLL, in that order (module_init).
  void TakeModuleHandles() override;
  uint8_t* PanelsBase() const { return panelsBase_; }

 private:
  void* Slot(size_t index) const;

  const ModuleImportTable* importTable_;
  uint8_t* globalBase_ = nullptr;
  uint8_t* panelsBase_ = nullptr;
  uint8_t* flightBase_ = nullptr;
};

}  // namespace pvex
