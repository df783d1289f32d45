#pragma once

// The tree's "Device Tools" commands and the Tools menu's tree options: which entries the popup
// offers for an item, and what each command does to the device table and the tree. Commands
// that replace many settings at once pause the workers, so that no worker reads a text while
// it is being replaced. Main thread only.

#include <cstdint>
#include <optional>

#include "configui/config_window_host.h"
#include "configui/device_tree.h"
#include "configui/item_selection.h"

namespace pvex {

// The "Device Tools" popup for a tree item (null: no item under the cursor).
DeviceToolsMenuState DeviceToolsStateFor(const TreeNode* node, const CDevice* device, const TreeOptions& options);

class TreeCommands {
 public:
  TreeCommands(ConfigWindowHost& host, CTreeDevices& tree, ItemSelection& selection, WindowFrame& frame)
      : host_(host), tree_(tree), selection_(selection), frame_(frame) {}

  // Runs a "Device Tools" command for the item it was chosen on. False for other commands.
  bool Execute(uint32_t command, TreeNode& node);

  // "Disable item" for a tree item: acts only on the selected item whose port can use it.
  void DisableItem(TreeNode& node);
  bool HasCopiedSettings() const { return copied_.has_value(); }

 private:
  void ClearDeviceSettings(TreeNode& node);
  void TransferSettings(TreeNode& node);
  void RemoveDevice(TreeNode& node);
  void ClearItemSettings(TreeNode& node);
  // "Copy item settings" keeps every record of an input, output or port; "Paste item settings"
  // puts them onto an item of the same kind (another kind is refused with a beep). Flags stay.
  void CopyItemSettings(TreeNode& node);
  void PasteItemSettings(TreeNode& node);
  // "Identify card": the output worker flashes the connected card's lamps and displays
  // (engine/output_thread.h); a full request queue beeps.
  void IdentifyCard(TreeNode& node);
  // Labels of a device's items after their descriptions changed.
  void RelabelDevice(CDevice& device);
  void RelabelItem(TreeItem item, const CDevice& device);

  ConfigWindowHost& host_;
  CTreeDevices& tree_;
  ItemSelection& selection_;
  WindowFrame& frame_;
  std::optional<ItemSettings> copied_;
};

}  // namespace pvex
