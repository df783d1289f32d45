/*
 * Forwards events and variable reads to the simulator through function pointers in a panel table
 * reached via the import table, and records the base addresses of three simulator libraries.
 */
#include "simdata/panel_table_host.h"

#include "platform/loaded_module.h"

namespace pvex {

void* PanelTableHost::Slot(size_t index) const {
  if (importTable_ == nullptr) return nullptr;
  // The table is looked up again at every call, so a table stored after construction is still
  // used; a null table or slot yields null and the caller skips the call.
  void* const* table = static_cast<void* const*>(importTable_->entries[0].pointer);
  return table != nullptr ? table[index] : nullptr;
}

void PanelTableHost::SendEvent(uint32_t eventId, uint32_t parameter) {
  auto send = reinterpret_cast<SendEventFunction>(Slot(kSendEventSlot));
  if (send != nullptr) send(eventId, parameter);
}

void PanelTableHost::ReadVariable(VariableRecord* record) {
  auto read = reinterpret_cast<ReadVariableFunction>(Slot(kReadVariableSlot));
  if (read != nullptr) read(record);
}

void PanelTableHost::TakeModuleHandles() {
  globalBase_ = FindLoadedModuleBase("GLOBAL.DLL");
  panelsBase_ = FindLoadedModuleBase("PANELS.DLL");
  flightBase_ = FindLoadedModuleBase("FLIGHT.DLL");
}

}  // namespace pvex
