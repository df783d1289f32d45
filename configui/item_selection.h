#pragma once

// The current selection of the window and SelectItem: what a click on a tree item does to the
// selection, the bold marking and the page area. Main thread only.

#include "configui/device_tree.h"
#include "configui/page_sets_owner.h"
#include "configui/selection.h"

namespace pvex {

class ItemSelection {
 public:
  ItemSelection(CTreeDevices& tree, PageArea& pageArea, PageSets& pageSets, DeviceTable& table)
      : tree_(tree), pageArea_(pageArea), pageSets_(pageSets), table_(table) {}

  const Selection& current() const { return selection_; }
  // The selected device when an item or port node is selected and its slot holds a device.
  CDevice* SelectedDevice() const;
  // The page set shown now.
  PageSetId shownPageSet() const { return shown_; }

  // SelectItem: switches the lamp test of the item left off, then acts by the new item's kind:
  // a device becomes the current device; an input, output or port node becomes the current
  // item, drawn bold, and its page set is shown and loaded; "Application Settings" shows its
  // page. Other kinds do nothing.
  void SelectItem(TreeItem item);
  // Ends what is momentary on the item being left: key recording and the lamp test toggles of
  // every page, and the lamp test of the selected output or port.
  void LeaveItem();
  // Forgets the current tree item (its marking reset) and shows the application settings page,
  // so that no page edits an item that is no longer selected.
  void ClearSelection();
  // After the tree was built again: the current tree item is gone (the items were deleted).
  void ForgetTreeItem() { selection_.treeItem = nullptr; selection_.kind = 0; }
  void SetDevice(size_t slot) { selection_.device = slot; }
  void ShowPageSet(PageSetId set);
  // Shows the selected item's pages again (after its settings changed behind them).
  void ReloadPages();
  void RefreshStatus();

 private:
  void MarkSelected(TreeItem item);

  CTreeDevices& tree_;
  PageArea& pageArea_;
  PageSets& pageSets_;
  DeviceTable& table_;
  Selection selection_;
  PageSetId shown_ = PageSetId::kNone;
};

}  // namespace pvex
