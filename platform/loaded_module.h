#pragma once

#include <cstdint>

namespace pvex {

// The base of a simulator library that is already loaded in the process ("GLOBAL.DLL"), without
// loading it; null when it is not loaded. Windows: GetModuleHandleA. POSIX: a loaded shared
// object whose SONAME is that name; its base is its exported datum "module_image" (the stand-in
// simulator's memory image) or, without one, its load address.
uint8_t* FindLoadedModuleBase(const char* name);

}  // namespace pvex
