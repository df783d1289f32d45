#include "module/win32/module_instance_win.h"

namespace pvex {
namespace {
HINSTANCE g_instance = nullptr;
}

void SetModuleInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE ModuleInstance() {
  if (g_instance == nullptr) {
    // Not loaded through DllMain (a test executable): the module containing this code.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&ModuleInstance), reinterpret_cast<HMODULE*>(&g_instance));
  }
  return g_instance;
}

}  // namespace pvex
