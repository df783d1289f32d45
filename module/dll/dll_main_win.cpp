#include <windows.h>

#include "dll/module_entry.h"
#include "module/win32/module_instance_win.h"

// Loading the library constructs the application object and runs its initialisation, as a
// platform application object does; unloading runs its exit and destroys it. Both run under the
// loader lock (see module/module_app.h).
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      pvex::SetModuleInstance(instance);
      DisableThreadLibraryCalls(instance);
      pvex::OnLibraryLoad();
      break;
    case DLL_PROCESS_DETACH:
      pvex::OnLibraryUnload();
      break;
    default:
      break;
  }
  return TRUE;
}
