#pragma once

// The records through which the simulator loads this module and hands it its panel table.
//
// The simulator loads the library, stores the address of its panel function table into
// ImportTable.entries[0].pointer and then calls module_init through Linkage; module_deinit
// follows before the library is unloaded. On the 32-bit Windows build every layout here is
// the simulator's binary contract, checked below. The native build keeps the same shape with
// pointer-sized words, so the native stand-in host can drive the same entries.

#include <cstddef>
#include <cstdint>

#include "platform/calling_convention.h"

namespace pvex {

#if defined(_WIN32) && defined(__i386__)
using LinkageWord = uint32_t;
#else
using LinkageWord = uintptr_t;
#endif

using ModuleEntry = void(PVEX_STDCALL*)();

// Eight words: module id, start entry, stop entry, 0, 0, simulator version, 0, 0.
struct ModuleLinkage {
  LinkageWord moduleId;
  LinkageWord moduleInit;
  LinkageWord moduleDeinit;
  LinkageWord reserved1;
  LinkageWord reserved2;
  LinkageWord simulatorVersion;
  LinkageWord reserved3;
  LinkageWord reserved4;
};

constexpr LinkageWord kModuleId = 0x01800000;
constexpr LinkageWord kSimulatorVersion = 0x0900;

struct ImportEntry {
  uint32_t id;
  void* pointer;
};

// {0x0F, panel table}, {0, null}.
struct ModuleImportTable {
  ImportEntry entries[2];
};

constexpr uint32_t kPanelTableImportId = 0x0F;

// The panel table is an array of function pointers; the module uses two of them.
constexpr size_t kSendEventSlot = 36;     // the 37th pointer, byte offset 0x90 on 32-bit
constexpr size_t kReadVariableSlot = 40;  // the 41st pointer, byte offset 0xA0 on 32-bit

// One token variable read: the caller fills id and zeroes pointer and value; the simulator
// fills type and value.
#pragma pack(push, 1)
struct VariableRecord {
  uint32_t id;
  uint32_t pointer;
  uint32_t type;
  uint8_t value[8];
  uint8_t previousValue[8];
};
#pragma pack(pop)

static_assert(sizeof(VariableRecord) == 28, "variable record size");
static_assert(offsetof(VariableRecord, pointer) == 4, "variable record layout");
static_assert(offsetof(VariableRecord, type) == 8, "variable record layout");
static_assert(offsetof(VariableRecord, value) == 12, "variable record layout");
static_assert(offsetof(VariableRecord, previousValue) == 20, "variable record layout");

using SendEventFunction = void(PVEX_STDCALL*)(uint32_t eventId, uint32_t parameter);
using ReadVariableFunction = void(PVEX_STDCALL*)(VariableRecord* record);

#if defined(_WIN32) && defined(__i386__)
static_assert(sizeof(ModuleLinkage) == 32, "linkage size");
static_assert(sizeof(ImportEntry) == 8, "import entry size");
static_assert(sizeof(ModuleImportTable) == 16, "import table size");
static_assert(kSendEventSlot * sizeof(void*) == 0x90, "SendEvent byte offset");
static_assert(kReadVariableSlot * sizeof(void*) == 0xA0, "ReadVariable byte offset");
#endif

}  // namespace pvex
