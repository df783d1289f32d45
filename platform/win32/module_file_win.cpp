/*
 * Finds the full path of the module holding this code, by looking the module up from the address
 * of one of its own functions.
 */
#include <windows.h>

#include "platform/module_file.h"

namespace pvex {

std::string OwnModulePath() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<const char*>(&OwnModulePath), &self)) {
    return std::string();
  }
  // Paths longer than MAX_PATH exist; grow until the name fits.
  std::string path(MAX_PATH, '\0');
  // A name that does not fit is truncated with length equal to the buffer size, so the buffer
  // doubles, 260 to 520 and so on, until it fits.
  for (;;) {
    const DWORD length = GetModuleFileNameA(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace pvex
