#pragma once

// CTreeDevices: builds the device tree from the device table and keeps a node for every item
// (kind, device slot, port, item, label base, colour, bold, icon). Building also decides which
// items the card can use: it sets each listed item's hardwareEnabled flag, and disables the
// unusable items of a connected device.
//
// The items of a folder ("Inputs", "Direct Outputs", a port's "Multiplexed Outputs") are added
// when the folder is first expanded (Populate): a big cockpit has tens of thousands of them and
// only the folders shown need theirs, so the window opens at once. ItemOf adds them on demand
// for code that needs a particular item's tree item.
//
// Main thread only. The nodes live until the next BuildTree; the tree items point to them, and
// the devices keep the items' handles (inputTreeItems ...; null while their folder is not
// populated or the item is hidden as unused).

#include <deque>
#include <vector>
#include <string>

#include "configui/ui_ports.h"
#include "devices/device_table.h"

namespace pvex {

struct TreeOptions {
  bool hideUnusedItems = false;
  bool hideInactivePorts = false;
  bool hideInactiveModes = false;
};

// "Port %s" with letters for these models, "JP %d" for the others.
bool ModelNamesPortsByLetter(uint16_t modelCode);
// "Port A" ... or "JP 1" ...: the label of port p of a device.
std::string PortLabel(uint16_t modelCode, size_t port);
// "%d : %s": an item's label from its base label and description.
std::string ItemLabel(const std::string& baseLabel, const std::string& description);

// The icon an item, port node or folder shows for the device's state now.
TreeIcon IconOfNode(const CDevice& device, const TreeNode& node);
// Whether any settings record of the item (or, for a port's display node, of the port) is set.
bool ItemHasSettings(const CDevice& device, uint32_t kind, size_t index);

class CTreeDevices {
 public:
  explicit CTreeDevices(TreeView& view) : view_(view) {}

  // Deletes every tree item and adds them again: the two roots, one node per device of
  // deviceOrder that is not pendingRemoval, with its ports, folders and items.
  void BuildTree(DeviceTable& table, const TreeOptions& options);

  // Adds the tree item of an input that has none (hidden as unused), under its folder in
  // item-index order. Returns the new item.
  TreeItem AddInputItem(CDevice& device, TreeNode& folder, size_t input);
  // Adds a folder's items if they are not there yet.
  void Populate(TreeNode& folder);
  // Expands (populating first) or collapses an item.
  void Expand(TreeItem item, bool expand);
  // The tree item of an input, output (by index) or port display node (by port), adding its
  // folder's items when needed; null when the item is not listed.
  TreeItem ItemOf(size_t slot, uint32_t kind, size_t index);
  // As ItemOf, and an input hidden as unused is added to the tree (null when its port is not
  // listed).
  TreeItem ShownInputOf(size_t slot, size_t input);

  TreeItem applicationSettingsItem() const { return applicationSettings_; }
  TreeItem localDevicesItem() const { return localDevices_; }
  TreeNode* NodeOf(TreeItem item) const { return item != nullptr ? view_.NodeOf(item) : nullptr; }
  TreeView& view() const { return view_; }
  size_t nodeCount() const { return nodes_.size(); }
  // The tree is not redrawn between HoldRedraw and the matching ReleaseRedraw; holds nest.
  void HoldRedraw();
  void ReleaseRedraw();
  // Deletes an item and its subtree.
  void DeleteItem(TreeItem item);
  // Changes whenever tree items are deleted (BuildTree, DeleteItem): code that keeps items
  // across messages checks it before it uses them.
  uint32_t generation() const { return generation_; }

 private:
  uint32_t generation_ = 0;
  int redrawHolds_ = 0;

  TreeNode* NewNode(uint32_t kind, size_t device, size_t port, size_t item);
  TreeItem Add(TreeItem parent, const std::string& label, TreeNode* node, TreeIcon icon);
  void AddDevice(CDevice& device, size_t slot, const TreeOptions& options);
  void AddPortSubtree(CDevice& device, size_t slot, TreeItem parent, size_t port, const TreeOptions& options);
  void AddItems(CDevice& device, const TreeNode& folder);
  void SetFlags(CDevice& device, uint32_t kind, size_t port);
  bool HasListedItems(const CDevice& device, uint32_t kind, size_t port) const;
  TreeNode*& FolderSlot(size_t slot, size_t port, uint32_t kind);
  // The port of an item under the even split (0 without ports), or kMaxPorts past the count.
  static size_t PortOf(const CDevice& device, uint32_t kind, size_t index);

  TreeView& view_;
  DeviceTable* table_ = nullptr;  // of the last build
  TreeOptions options_;
  std::vector<TreeNode*> folders_;  // per slot, port and item kind
  std::deque<TreeNode> nodes_;  // stable addresses: the tree items point here
  TreeItem applicationSettings_ = nullptr;
  TreeItem localDevices_ = nullptr;
};

}  // namespace pvex
