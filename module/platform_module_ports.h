#pragma once

// The platform's implementations of the module's own ports (module/module_ports.h): Windows
// in module/win32, POSIX (no desktop: the window and hooks do nothing) in module/posix.

#include <memory>
#include <string>

#include "module/module_ports.h"

namespace pvex {

class CModuleApp;

// The window finds the application object through `app` when it is created.
std::unique_ptr<ConfigWindow> CreatePlatformConfigWindow(CModuleApp* (*app)());
// The hooks find the application object through `app` at every call (it exists only while the
// library is loaded).
std::unique_ptr<MessageHooks> CreatePlatformMessageHooks(CModuleApp* (*app)());

}  // namespace pvex
