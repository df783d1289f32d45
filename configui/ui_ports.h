#pragma once

// What the configuration window's logic needs of the screen, one small interface per concern.
// The Win32 views in configui/win32 implement them on real controls; tests use the fakes in
// tests/support. All calls on the main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configui/tree_node.h"

namespace pvex {

// The device tree control. Items carry their node; the control never owns it.
class TreeView {
 public:
  virtual ~TreeView() = default;
  // Appends an item as the last child of `parent` (null: a root item), collapsed.
  virtual TreeItem AddItem(TreeItem parent, const std::string& label, TreeIcon icon, TreeNode* node) = 0;
  // Inserts a child of `parent` right after `after` (null: as its first child).
  virtual TreeItem InsertItemAfter(TreeItem parent, TreeItem after, const std::string& label, TreeIcon icon,
                                   TreeNode* node) = 0;
  // Whether the item shows an expand button before it has children (its children are added
  // when it is first expanded).
  virtual void SetHasChildren(TreeItem item, bool hasChildren) = 0;
  // Deletes an item and everything under it.
  virtual void DeleteItem(TreeItem item) = 0;
  virtual void DeleteAll() = 0;
  virtual void SetLabel(TreeItem item, const std::string& label) = 0;
  virtual std::string Label(TreeItem item) = 0;
  virtual void SetIcon(TreeItem item, TreeIcon icon) = 0;
  // Bold and colour come from the item's node; this redraws the item after they changed.
  virtual void SetBold(TreeItem item, bool bold) = 0;
  virtual void RedrawItem(TreeItem item) = 0;
  virtual void Expand(TreeItem item, bool expand) = 0;
  virtual bool IsExpanded(TreeItem item) = 0;
  // Makes the item the control's selected (focused) item.
  virtual void Select(TreeItem item) = 0;
  // Expands the item's parents and scrolls it into view.
  virtual void EnsureVisible(TreeItem item) = 0;
  virtual TreeItem Parent(TreeItem item) = 0;
  virtual TreeItem FirstChild(TreeItem item) = 0;
  virtual TreeItem NextSibling(TreeItem item) = 0;
  virtual TreeNode* NodeOf(TreeItem item) = 0;
  // The items on screen now, top to bottom.
  virtual void VisibleItems(std::vector<TreeItem>* items) = 0;
  // Off while many items change, so that the control draws once at the end.
  virtual void SetRedraw(bool redraw) = 0;
  virtual bool IsVisible() = 0;
};

// The page sets of the page area; one shows at a time.
enum class PageSetId : uint8_t { kNone, kApplicationSettings, kInput, kDirectOutput, kMuxOutput, kDisplay };

class PageArea {
 public:
  virtual ~PageArea() = default;
  // Shows one page set and hides every other (kNone hides all).
  virtual void ShowPageSet(PageSetId set) = 0;
  // The icon of a tab: whether the record of that tab's page is set.
  virtual void SetTabRecordIcon(PageSetId set, int tab, bool recordIsSet) = 0;
};

// The window's menu bar (template 129).
class MenuBar {
 public:
  virtual ~MenuBar() = default;
  virtual void SetChecked(uint32_t command, bool checked) = 0;
  // Every top-level menu enabled or disabled (and greyed), the bar redrawn.
  virtual void EnableTopLevel(bool enabled) = 0;
};

// The "Device Tools" popup menu: entries enabled and checked as given.
struct DeviceToolsMenuState {
  std::vector<uint32_t> enabled;  // commands enabled; the others are greyed
  std::vector<uint32_t> checked;
};

// The window's own things: timer, buttons, visibility, the status bar, the modal dialogs.
class WindowFrame {
 public:
  virtual ~WindowFrame() = default;
  virtual void StartTimer(uint32_t milliseconds) = 0;  // timer id 1
  virtual void StopTimer() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  // "Save && Exit" and "Cancel".
  virtual void EnableCloseButtons(bool enabled) = 0;
  // The status bar's first pane.
  virtual void SetStatusText(const std::string& text) = 0;
  // The status bar's second pane: what the window waits for.
  virtual void SetHintText(const std::string& text) = 0;
  // Opens the "Device Tools" popup at the cursor; the chosen command, or 0.
  virtual uint32_t TrackDeviceTools(const DeviceToolsMenuState& state) = 0;
  // The "Transfer Settings" dialog with the names of the devices that qualify (empty: none);
  // the index of the chosen one, or nullopt for Cancel.
  virtual std::optional<size_t> ChooseTransferTarget(const std::vector<std::string>& names) = 0;
  // File dialogs with the configuration files' filter; the full path chosen, or nullopt.
  virtual std::optional<std::string> AskOpenPath() = 0;
  virtual std::optional<std::string> AskSavePath() = 0;
  // The About box, modal.
  virtual void ShowAbout() = 0;
  virtual void Beep() = 0;
};

}  // namespace pvex
