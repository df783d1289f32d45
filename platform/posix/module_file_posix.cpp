/*
 * Gives the resolved path of the file holding this code, as the loader reports it for
 * OwnModulePath's own address; it falls back to the unresolved name, or to "" when the loader has
 * none.
 */
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/module_file.h"

namespace pvex {

std::string OwnModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return std::string();
  }
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) != nullptr) return resolved;
  return info.dli_fname;
}

}  // namespace pvex
