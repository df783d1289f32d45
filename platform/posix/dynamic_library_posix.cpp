#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace pvex {

std::string PlatformLibraryFileName(const std::string& name) {
  std::string file = name;
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".so";
  // A bare name would go to the system's search path; a name with a folder is relative to the
  // current folder, as on Windows with the simulator's folder first.
  if (file.find('/') == std::string::npos) file = "./" + file;
  return file;
}

LibraryHandle LoadDynamicLibrary(const std::string& name, uint32_t* error) {
  void* handle = dlopen(PlatformLibraryFileName(name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && error != nullptr) *error = kLoadErrorWithoutCode;
  return handle;
}

void* FindProcedure(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

void FreeDynamicLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace pvex
