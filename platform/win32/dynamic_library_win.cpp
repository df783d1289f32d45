/*
 * Loads, searches and frees DLLs by name through LoadLibraryA, carrying the HMODULE as an opaque
 * LibraryHandle; names need no platform suffix added.
 */
#include <windows.h>

#include "platform/dynamic_library.h"

namespace pvex {

std::string PlatformLibraryFileName(const std::string& name) { return name; }

LibraryHandle LoadDynamicLibrary(const std::string& name, uint32_t* error) {
  HMODULE module = LoadLibraryA(name.c_str());
  if (module == nullptr && error != nullptr) {
    // A failed load with no system code still reports a nonzero error, so callers can tell it from
    // success.
    const DWORD code = GetLastError();
    *error = code != 0 ? code : kLoadErrorWithoutCode;
  }
  return reinterpret_cast<LibraryHandle>(module);
}

void* FindProcedure(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeDynamicLibrary(LibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace pvex
