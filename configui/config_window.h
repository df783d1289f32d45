#pragma once

// CConfigWindow: the logic of the configuration window. The Win32 dialog (configui/win32)
// turns window messages into these calls and implements the screen ports; tests drive the same
// calls against fakes. It composes the device tree (device_tree.h), the selection
// (item_selection.h), the live view (live_view.h), the tree commands (tree_commands.h) and the
// file commands (file_commands.h), and serves the pages as their PageContext.
//
// Main thread only. Every entry returns at once when the window is busy with a command that
// opened a modal dialog (the timer keeps firing inside modal loops).

#include <memory>

#include "configui/config_window_host.h"
#include "configui/device_tree.h"
#include "configui/file_commands.h"
#include "configui/item_selection.h"
#include "configui/live_view.h"
#include "configui/page_context.h"
#include "configui/press_to_select.h"
#include "configui/tree_commands.h"
#include "configui/tree_expansion.h"

namespace pvex {

// The status bar's second pane while an input is awaited.
constexpr const char* kPressASwitch = "Press a switch...";
// The status bar's second pane while "Expand all" or "Collapse all" runs.
constexpr const char* kExpandingAllItems = "Expanding all items...";
constexpr const char* kCollapsingAllItems = "Collapsing all items...";
// "Expand all" and "Collapse all" work for this long per timer tick, in steps of this many
// tree items, so that the simulator's main thread goes on within a frame.
constexpr uint32_t kExpansionMsPerTick = 15;
constexpr size_t kExpansionItemsPerStep = 32;

// Timer periods of the live view.
constexpr uint32_t kTimerWhenShownMs = 10;
constexpr uint32_t kTimerAfterBuildMs = 100;

struct ConfigWindowViews {
  TreeView& tree;
  PageArea& pageArea;
  MenuBar& menu;
  WindowFrame& frame;
  Pickers& pickers;
  FileChooser& files;
  KeyboardHook& keyboardHook;
};

class CConfigWindow final : public PageContext, private ApplicationActions {
 public:
  CConfigWindow(ConfigWindowHost& host, const ConfigWindowViews& views);

  // The window was created: reads the tree options and checks their menu entries.
  void OnCreate();
  PageSets& pageSets() { return pageSets_; }

  // OnWindowShown: the snapshot for "Cancel", the tree built anew, "Application Settings"
  // selected. OnHidden: the timer stops and momentary states end.
  void OnShown();
  void OnHidden();
  void OnTimer();
  // The module stops: momentary states end (key recording's hook goes), as when the window
  // is hidden.
  void OnModuleStop();

  // Mouse on the tree: the item under the cursor (null: none) and whether the click hit the
  // item itself (its label or icon) rather than the row's free space.
  void OnTreeLeftClick(TreeItem item, bool onItem);
  void OnTreeDoubleClick(TreeItem item, bool onItem);
  void OnTreeRightClick(TreeItem item, bool onItem);
  // An item is about to expand (the user's click on its button or a key): its items are added.
  void OnTreeExpanding(TreeItem item);
  // The tree's selection moved by the keyboard.
  void OnTreeKeyboardSelection(TreeItem item);

  // Menu commands and the window's buttons; false for a command it does not know.
  bool OnCommand(uint32_t command);
  // The Esc key: ends waiting for a pressed input.
  void OnEscape();
  // Ctrl+C / Ctrl+V on the tree: copy or paste the settings of the tree's current item.
  void OnTreeShortcut(TreeItem item, uint32_t command);

  void SaveAndExit();
  void CancelEdits();

  // Around "Refresh device list" (called by the application's Refresh).
  void BeforeDeviceRefresh();
  void AfterDeviceRefresh();
  void StopRefreshTimer() { frame_.StopTimer(); }
  void SetStatusText(const std::string& text) { frame_.SetStatusText(text); }

  const TreeOptions& options() const { return options_; }
  CTreeDevices& tree() { return tree_; }
  ItemSelection& itemSelection() { return selection_; }

  // PageContext.
  const Selection& selection() override { return selection_.current(); }
  CDevice* SelectedDevice() override { return selection_.SelectedDevice(); }
  std::string TreeItemText(TreeItem item) override;
  TreeItem TreeParent(TreeItem item) override;
  std::string TreeBaseLabel(TreeItem item) override;
  void SetTreeItemText(TreeItem item, const std::string& text) override;
  Pickers& pickers() override { return pickers_; }
  FileChooser& files() override { return files_; }
  MessageBoxes& boxes() override;
  ApplicationActions& application() override { return *this; }
  void LockWindow(bool locked) override;
  KeyboardHook& keyboardHook() override { return keyboardHook_; }
  bool TestSelectedInput(InputTestKind kind) override;

 private:
  // BuildTree with the window's options; the current tree item is gone afterwards and the timer
  // runs at its rebuild period.
  void RebuildTree();
  void ToggleOption(const char* name, bool& option, uint32_t command);
  void LoadFile();
  void ShowDeviceTools(TreeItem item);
  void ArmPressToSelect(bool armed);
  // "Expand all" / "Collapse all": started by the command, continued on the timer, ended early
  // when the tree is rebuilt or the window hidden.
  void StartExpansion(bool expand);
  void StepExpansion();
  void EndExpansion();
  void SelectPressedInput(const PressedInput& pressed);

  // ApplicationActions, for the Application Settings page.
  SettingsStore& settings() override { return host_.settings(); }
  void RunCommand(uint32_t command) override { OnCommand(command); }
  void StartSilentVersionCheck() override { host_.StartSilentVersionCheck(); }
  void OpenWebPage(const std::string& address) override { host_.OpenWebPage(address); }

  ConfigWindowHost& host_;
  TreeView& treeView_;
  PageArea& pageArea_;
  MenuBar& menu_;
  WindowFrame& frame_;
  Pickers& pickers_;
  FileChooser& files_;
  KeyboardHook& keyboardHook_;
  PageSets pageSets_;
  CTreeDevices tree_;
  ItemSelection selection_;
  LiveView liveView_;
  TreeCommands commands_;
  FileCommands fileCommands_;
  TreeOptions options_;
  PressToSelect pressToSelect_;
  TreeExpansion expansion_{tree_};
  bool busy_ = false;  // a command runs (it may have opened a modal dialog)
  bool locked_ = false;
};

}  // namespace pvex
