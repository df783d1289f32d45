// The exports of the key-name gauge library: GetKeyName and the two gauge records the
// simulator's gauge interface expects. The library declares no gauges and keeps no state.

#include <cstdint>

#include "keynamegauge/key_name_lookup.h"
#include "keynamegauge/key_name_table.h"
#include "platform/calling_convention.h"

#if defined(_WIN32)
#define MOXEN_EXPORT  // exported under their plain names by moxen.def
#else
#define MOXEN_EXPORT __attribute__((visibility("default")))
#endif

static_assert(pvex::kKeyNameTable[0].id == 0 && pvex::kKeyNameTable[0].name[0] == '\0', "entry 0 is the empty entry");

namespace {

// One entry of the gauge import table, which the simulator fills for gauges that use it.
struct GaugeImportEntry {
  uint32_t id;
  void* pointer;
};

}  // namespace

extern "C" {

// The simulator's gauge records, all zeros: this library declares no gauges.
MOXEN_EXPORT uint32_t Linkage[8] = {};
MOXEN_EXPORT GaugeImportEntry ImportTable[2] = {};

// The name of event `id` as this library's table knows it, provided `catalogue` (count entries
// of the caller's event catalogue) holds that name too; otherwise "". The text belongs to this
// library and stays valid while it is loaded. Any thread may call it.
MOXEN_EXPORT const char* PVEX_STDCALL GetKeyName(uint32_t id, const pvex::EventEntry* catalogue, uint32_t count) {
  return pvex::FindKeyName(pvex::kKeyNameTable, pvex::kKeyNameTableSize, id, catalogue, count);
}

}  // extern "C"
