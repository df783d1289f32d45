/*
 * Returns the load address of an already loaded module, or null, without adding a reference.
 */
#include <windows.h>

#include "platform/loaded_module.h"

namespace pvex {

uint8_t* FindLoadedModuleBase(const char* name) { return reinterpret_cast<uint8_t*>(GetModuleHandleA(name)); }

}  // namespace pvex
