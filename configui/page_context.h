#pragma once

// What the pages share: the current selection and the device it names, the tree labels, the
// pickers, the file dialog and message boxes. One context serves every page; a page never
// reaches into another page. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "configui/selection.h"
#include "engine/worker_requests.h"

namespace pvex {

class CDevice;
class KeyboardHook;
class MessageBoxes;
class SettingsStore;

// The two catalogues a picker chooses from.
enum class Catalogue : uint8_t { kEvents, kTokens };

class Pickers {
 public:
  virtual ~Pickers() = default;
  // Shows the catalogue's picker modally. The chosen entry's catalogue index (0 is the empty
  // entry), or nullopt when the user cancelled.
  virtual std::optional<size_t> Pick(Catalogue catalogue) = 0;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // A file-open dialog; `filter` as "Name (*.x)|*.x|...||". The full path, or nullopt.
  virtual std::optional<std::string> ChooseFileToOpen(const std::string& filter,
                                                      const std::string& defaultExtension) = 0;
};

// What the Application Settings page reaches of the application.
class ApplicationActions {
 public:
  virtual ~ApplicationActions() = default;
  // The user's settings (section "Settings").
  virtual SettingsStore& settings() = 0;
  // A command of the window's menu, run as if chosen there (ID_REFRESH_DEVICE_LIST,
  // ID_SOFTWARE_VERSION_CHECK, ID_HELP_TOPICS).
  virtual void RunCommand(uint32_t command) = 0;
  // Starts the silent version check, which answers later on its own; returns at once.
  virtual void StartSilentVersionCheck() = 0;
  // Opens a web address for the user; only a plain http:// or https:// address is opened, and
  // a failure is not reported.
  virtual void OpenWebPage(const std::string& address) = 0;
};

class PageContext {
 public:
  virtual ~PageContext() = default;
  virtual const Selection& selection() = 0;
  // The selected device, or null when no item is selected or its slot is empty.
  virtual CDevice* SelectedDevice() = 0;

  // Tree labels: the text of an item, its parent, and the base label the tree keeps for it
  // (the item's number, or "Multiplexed Outputs").
  virtual std::string TreeItemText(TreeItem item) = 0;
  virtual TreeItem TreeParent(TreeItem item) = 0;
  virtual std::string TreeBaseLabel(TreeItem item) = 0;
  virtual void SetTreeItemText(TreeItem item, const std::string& text) = 0;

  virtual Pickers& pickers() = 0;
  virtual FileChooser& files() = 0;
  virtual MessageBoxes& boxes() = 0;
  virtual ApplicationActions& application() = 0;
  // While a page records keys, the window cannot be closed: its two buttons and its menu bar
  // are disabled.
  virtual void LockWindow(bool locked) = 0;
  // The hook that key recording listens to (configui/keyboard_hook.h); it outlives the pages.
  virtual KeyboardHook& keyboardHook() = 0;
  // "Test": asks the input worker to perform the selected input's FS Keys or Offsets actions
  // once, on its own thread (engine/worker_requests.h). False when no input is selected or the
  // worker's queue is full.
  virtual bool TestSelectedInput(InputTestKind kind) = 0;
};

}  // namespace pvex
