// The four entries of a worker test module, as the real module exports them.

#include "tests/wine/worker_module/worker_module.h"

#ifdef _WIN32
#define PVEX_MODULE_EXPORT
#else
// Outside Windows the entries and tables need default visibility so the host can look them up by
// name in the shared object; on Windows the macro is empty.
#define PVEX_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
PVEX_MODULE_EXPORT void PVEX_STDCALL module_init();
PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit();

// The host reaches module_init and module_deinit through this record; each only forwards to the
// StartModule or StopModule that the linked test module defines.
PVEX_MODULE_EXPORT pvex::ModuleLinkage Linkage = {pvex::kModuleId,
                                                  reinterpret_cast<pvex::LinkageWord>(&module_init),
                                                  reinterpret_cast<pvex::LinkageWord>(&module_deinit),
                                                  0,
                                                  0,
                                                  pvex::kSimulatorVersion,
                                                  0,
                                                  0};

PVEX_MODULE_EXPORT pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};
}  // extern "C"

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_init() { pvex::workermodule::StartModule(); }

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit() { pvex::workermodule::StopModule(); }
