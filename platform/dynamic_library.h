#pragma once

#include <cstdint>
#include <string>

namespace pvex {

using LibraryHandle = void*;

// The error recorded when the platform reports a failure without a code.
constexpr uint32_t kLoadErrorWithoutCode = 0x20000000;

// Loads a library by a name given without extension, with '\' as the folder separator
// ("qxmodules\\qxusb"), resolved by the platform's standard search: on Windows LoadLibraryA,
// on POSIX the name relative to the current folder with '/' and ".so". Returns null on failure
// and stores the error in *error (never 0 on failure).
[[nodiscard]] LibraryHandle LoadDynamicLibrary(const std::string& name, uint32_t* error);

// The address of an exported procedure or datum by its plain name, or null.
[[nodiscard]] void* FindProcedure(LibraryHandle library, const char* name);

void FreeDynamicLibrary(LibraryHandle library);

// The file name that LoadDynamicLibrary resolves a name to on this platform ("x\\y" -> "x/y.so").
std::string PlatformLibraryFileName(const std::string& name);

}  // namespace pvex
