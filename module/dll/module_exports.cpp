// The module's exports to the simulator: module_init, module_deinit, Linkage and ImportTable.
// The simulator stores its panel table into ImportTable before it calls module_init.

#include "dll/module_entry.h"
#include "module/module_app.h"
#include "simdata/module_interface.h"

#if defined(_WIN32)
#define PVEX_EXPORT
#else
#define PVEX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

PVEX_EXPORT void PVEX_STDCALL module_init() {
  if (pvex::CModuleApp* app = pvex::TheModuleApp()) app->ModuleInit();
}

PVEX_EXPORT void PVEX_STDCALL module_deinit() {
  if (pvex::CModuleApp* app = pvex::TheModuleApp()) app->ModuleDeinit();
}

PVEX_EXPORT pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};

PVEX_EXPORT pvex::ModuleLinkage Linkage = {
    pvex::kModuleId,
    reinterpret_cast<pvex::LinkageWord>(&module_init),
    reinterpret_cast<pvex::LinkageWord>(&module_deinit),
    0,
    0,
    pvex::kSimulatorVersion,
    0,
    0,
};

}  // extern "C"

namespace pvex {

const ModuleImportTable* ModuleImportTableAddress() { return &ImportTable; }

}  // namespace pvex
