#pragma once

#include <windows.h>

namespace pvex {

// The module's own instance handle (its resources), set when the library loads.
void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

}  // namespace pvex
