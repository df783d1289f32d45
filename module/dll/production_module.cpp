// The production wiring: the real ports, created once when the library loads.

#include <memory>

#include "dll/module_entry.h"
#include "module/configuration_files_fsc.h"
#include "module/module_app.h"
#include "module/platform_module_ports.h"
#include "module/silent_version_check.h"
#include "module/version_check.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/log_file.h"
#include "platform/media_player.h"
#include "platform/message_boxes.h"
#include "platform/module_file.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/version_resource.h"
#include "simdata/offset_map.h"
#include "simdata/panel_table_host.h"

namespace pvex {
namespace {

// The application name is the module's file name without extension, as the platform's
// application object takes it; with the maker "Tarvo" it names the settings key.
std::string ApplicationNameOf(const std::string& modulePath) {
  // Drops the folder prefix that FolderOfPath returns, then the last extension: with folder
  // "/sim/", the path "/sim/qx.dll" gives "qx". A name that is only an extension, such as ".dll",
  // is kept whole, and an empty result falls back to "pvex".
  std::string name = modulePath.substr(FolderOfPath(modulePath).size());
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::string("pvex") : name;
}

// Owns every production port that the application object points at. Members are built in
// declaration order, so host exists before offsets is built from it. They are destroyed in reverse
// order, so app, declared last, goes before the ports it uses.
struct ProductionModule {
  explicit ProductionModule(const std::string& modulePath)
      : log(FolderOfPath(modulePath) + "pvex.log"),
        settings(CreatePlatformSettingsStore("Tarvo", ApplicationNameOf(modulePath))),
        host(ModuleImportTableAddress()),
        offsets(host),
        window(CreatePlatformConfigWindow(&TheModuleApp)),
        files(&TheModuleApp),
        silentVersionCheck(PlatformVersionCheckPorts()) {}

  FileLog log;
  std::unique_ptr<SettingsStore> settings;
  PanelTableHost host;
  HostOffsetMap offsets;
  std::unique_ptr<ConfigWindow> window;
  FscConfigurationFiles files;
  SilentVersionCheck silentVersionCheck;
  // Filled in by OnLibraryLoad, not by the constructor.
  std::unique_ptr<MessageHooks> hooks;
  std::unique_ptr<CModuleApp> app;
};

// Null while the library is unloaded. Through it, TheModuleApp returns null to the exports and to
// the window, file and hook callbacks.
ProductionModule* g_module = nullptr;

}  // namespace

CModuleApp* TheModuleApp() { return g_module != nullptr ? g_module->app.get() : nullptr; }

void OnLibraryLoad() {
  // A second load while a module exists is ignored.
  if (g_module != nullptr) return;
  const std::string modulePath = OwnModulePath();
  g_module = new ProductionModule(modulePath);
  ModuleServices services;
  services.modulePath = modulePath;
  services.log = &g_module->log;
  services.settings = g_module->settings.get();
  services.boxes = &PlatformMessageBoxes();
  services.clock = &SystemClock();
  services.host = &g_module->host;
  services.window = g_module->window.get();
  services.files = &g_module->files;
  services.readVersionValue = [](const std::string& file, const std::string& key, std::string* value) {
    return PlatformVersionSource().ReadStringValue(file, key, value) == VersionLookup::kFound;
  };
  // The hooks, like the window and files, get &TheModuleApp rather than the object, because app is
  // assigned only below; until then their lookups return null.
  g_module->hooks = CreatePlatformMessageHooks(&TheModuleApp);
  services.hooks = g_module->hooks.get();
  services.engine.offsets = &g_module->offsets;
  services.engine.shell = &PlatformShell();
  services.engine.keyboard = &PlatformKeyboard();
  services.engine.media = &PlatformMediaPlayer();
  // The lambda reaches offsets through g_module, so it may only run while g_module is set.
  services.releaseOffsetText = [] { g_module->offsets.Release(); };
  services.silentVersionCheck = &g_module->silentVersionCheck;
  g_module->app = std::make_unique<CModuleApp>(std::move(services));
  // InitInstance runs after app is stored, so TheModuleApp already returns the object during
  // initialisation.
  g_module->app->InitInstance();
}

void OnLibraryUnload() {
  if (g_module == nullptr) return;
  // ExitInstance runs before the application object is destroyed, and that object goes before the
  // ports in g_module that it points at.
  if (g_module->app) g_module->app->ExitInstance();
  g_module->app.reset();
  delete g_module;
  // Resetting to null lets a later load build everything anew.
  g_module = nullptr;
}

}  // namespace pvex
