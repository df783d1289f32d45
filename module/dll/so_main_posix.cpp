#include "dll/module_entry.h"

// Loading the shared object constructs the application object and runs its initialisation;
// unloading runs its exit and destroys it, as the Windows library does.
__attribute__((constructor)) static void LoadModule() { pvex::OnLibraryLoad(); }

__attribute__((destructor)) static void UnloadModule() { pvex::OnLibraryUnload(); }
