#pragma once

// The glue between the library's load and unload and the application object.

namespace pvex {

class CModuleApp;
struct ModuleImportTable;

// The application object while the library is loaded, else null.
CModuleApp* TheModuleApp();

// Library load: constructs the application object with the production services and runs its
// InitInstance. Library unload: ExitInstance and destruction. Both on the loading thread.
void OnLibraryLoad();
void OnLibraryUnload();

// The exported import table, where the simulator stores its panel table.
const ModuleImportTable* ModuleImportTableAddress();

}  // namespace pvex
