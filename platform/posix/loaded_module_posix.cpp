/*
 * Finds where an already loaded shared object lies in memory without loading it: its module_image
 * symbol if it exports one, else the link map's load offset, and null when it is not loaded.
 */
#include <dlfcn.h>
#include <link.h>

#include "platform/loaded_module.h"

namespace pvex {

uint8_t* FindLoadedModuleBase(const char* name) {
  void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  uint8_t* base = static_cast<uint8_t*>(dlsym(library, "module_image"));
  if (base == nullptr) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
      base = reinterpret_cast<uint8_t*>(map->l_addr);
    }
  }
  dlclose(library);  // only drops the reference RTLD_NOLOAD took
  return base;
}

}  // namespace pvex
