/*
 * Runs the device tree's context menu. DeviceToolsStateFor decides which commands are enabled and
 * checked for a node, and Execute sends each command to its handler once the node's kind fits.
 * Handlers look the device up by slot every time, then change its settings either with the workers
 * paused or through ChangeSettings. Afterwards they relabel the affected tree items and reload the
 * pages when the change touches the selection. Copy keeps a snapshot in copied_ for a later paste
 * onto a node of the same kind.
 */
#include "configui/tree_commands.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "configui/configui_ids.h"
#include "devices/device_commands.h"
#include "devices/settings_change.h"
#include "devices/worker_control.h"
#include "engine/worker_requests.h"

namespace pvex {
namespace {

// The workers are paused while many settings change at once, and run again at the end.
class PausedWorkers {
 public:
  // Pauses on construction and resumes when the scope ends; copying is deleted so the workers are
  // resumed exactly once.
  explicit PausedWorkers(WorkerControl& workers) : workers_(workers) { workers_.PauseWorkers(); }
  ~PausedWorkers() { workers_.RunWorkers(); }
  PausedWorkers(const PausedWorkers&) = delete;
  PausedWorkers& operator=(const PausedWorkers&) = delete;

 private:
  WorkerControl& workers_;
};

// `connected` is cleared by the workers while the window runs.
bool IsConnected(const CDevice& device) {
  // Another thread writes this field, so it is read with an atomic load.
  return std::atomic_ref<const uint32_t>(device.connected).load(std::memory_order_relaxed) != 0;
}

// Items and port display nodes hold settings; device nodes do not.
bool HoldsSettings(const TreeNode& node) { return node.IsItem() || node.kind == kTreePortDisplay; }

// The index of a node's settings on its device: the item, or the port for a port's node.
size_t SettingsIndexOf(const TreeNode& node) { return node.kind == kTreePortDisplay ? node.port : node.item; }

// The default branch covers port display nodes; callers pass only nodes that hold settings.
const std::string& DescriptionOf(const CDevice& device, const TreeNode& node) {
  switch (node.kind) {
    case kTreeInput:
      return device.inputNotes[node.item].description;
    case kTreeDirectOutput:
      return device.directOutputNotes[node.item].description;
    case kTreeMuxOutput:
      return device.muxOutputNotes[node.item].description;
    default:
      return device.portNotes[node.port].description;
  }
}

}  // namespace

DeviceToolsMenuState DeviceToolsStateFor(const TreeNode* node, const CDevice* device, const TreeOptions& options) {
  DeviceToolsMenuState state;
  // These commands are enabled for every node, including none at all.
  state.enabled = {ID_REFRESH_DEVICE_LIST, ID_HIDE_UNUSED_ITEMS, ID_HIDE_INACTIVE_PORTS, ID_HIDE_INACTIVE_MODES,
                   ID_EXPAND_ALL, ID_COLLAPSE_ALL, ID_SELECT_BY_PRESSING};
  if (options.hideUnusedItems) state.checked.push_back(ID_HIDE_UNUSED_ITEMS);
  if (options.hideInactivePorts) state.checked.push_back(ID_HIDE_INACTIVE_PORTS);
  if (options.hideInactiveModes) state.checked.push_back(ID_HIDE_INACTIVE_MODES);
  // With no node, only the general commands are enabled.
  if (node == nullptr) return state;
  switch (node->kind) {
    case kTreeDeviceConnected:
      state.enabled.insert(state.enabled.end(), {ID_CLEAR_DEVICE_SETTINGS, ID_TRANSFER_SETTINGS, ID_REMOVE_DEVICE});
      // Identify is offered only while the card is connected right now.
      if (device != nullptr && IsConnected(*device)) state.enabled.push_back(ID_IDENTIFY_CARD);
      break;
    case kTreeDeviceNotConnected:
      state.enabled.insert(state.enabled.end(), {ID_TRANSFER_SETTINGS, ID_REMOVE_DEVICE});
      break;
    case kTreeInput:
    case kTreeDirectOutput:
    case kTreeMuxOutput:
      state.enabled.insert(state.enabled.end(),
                           {ID_DISABLE_ITEM, ID_CLEAR_ITEM_SETTINGS, ID_COPY_ITEM_SETTINGS, ID_PASTE_ITEM_SETTINGS});
      if (device != nullptr && ItemShowsDisabled(*device, static_cast<ItemKind>(node->kind), node->item)) {
        state.checked.push_back(ID_DISABLE_ITEM);
      }
      break;
    case kTreePortDisplay:
      state.enabled.insert(state.enabled.end(), {ID_CLEAR_ITEM_SETTINGS, ID_COPY_ITEM_SETTINGS, ID_PASTE_ITEM_SETTINGS});
      break;
    default:
      break;
  }
  return state;
}

// Returns true for every command it knows, even when the node's kind does not fit and nothing
// runs; false leaves other commands to the caller.
bool TreeCommands::Execute(uint32_t command, TreeNode& node) {
  switch (command) {
    case ID_CLEAR_DEVICE_SETTINGS:
      if (node.kind == kTreeDeviceConnected) ClearDeviceSettings(node);
      return true;
    case ID_TRANSFER_SETTINGS:
      if (node.IsDevice()) TransferSettings(node);
      return true;
    case ID_REMOVE_DEVICE:
      if (node.IsDevice()) RemoveDevice(node);
      return true;
    case ID_DISABLE_ITEM:
      if (node.IsItem()) DisableItem(node);
      return true;
    case ID_CLEAR_ITEM_SETTINGS:
      if (HoldsSettings(node)) ClearItemSettings(node);
      return true;
    case ID_COPY_ITEM_SETTINGS:
      if (HoldsSettings(node)) CopyItemSettings(node);
      return true;
    case ID_PASTE_ITEM_SETTINGS:
      if (HoldsSettings(node)) PasteItemSettings(node);
      return true;
    case ID_IDENTIFY_CARD:
      if (node.kind == kTreeDeviceConnected) IdentifyCard(node);
      return true;
    default:
      return false;
  }
}

void TreeCommands::ClearDeviceSettings(TreeNode& node) {
  CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  {
    // The workers stay paused for the whole clear and run again at the end of this block, before
    // relabelling.
    PausedWorkers paused(host_.workers());
    pvex::ClearDeviceSettings(*device);
  }
  RelabelDevice(*device);
  selection_.ReloadPages();
}

void TreeCommands::TransferSettings(TreeNode& node) {
  DeviceTable& table = host_.table();
  const CDevice* source = table.device(node.device);
  if (source == nullptr) return;
  const std::vector<size_t> targets = TransferTargets(table, node.device);
  std::vector<std::string> names;
  for (const size_t slot : targets) {
    const char* name = table.device(slot)->identity.deviceName;
    // strnlen bounds the read at kIdentityTextSize, so a name that fills the field is read without
    // running past it.
    names.emplace_back(name, strnlen(name, kIdentityTextSize));
  }
  const std::optional<size_t> chosen = frame_.ChooseTransferTarget(names);
  // The dialog is modal: the table may have changed while it was open.
  if (!chosen || *chosen >= targets.size()) return;
  // The source is looked up again because the table may have changed while the dialog was open.
  source = table.device(node.device);
  CDevice* target = table.device(targets[*chosen]);
  if (source == nullptr || target == nullptr || target == source) return;
  {
    PausedWorkers paused(host_.workers());
    pvex::TransferSettings(*source, *target);
  }
  RelabelDevice(*target);
  // The pages reload only when the target device is the selected one.
  if (selection_.current().device == targets[*chosen]) selection_.ReloadPages();
}

void TreeCommands::RemoveDevice(TreeNode& node) {
  CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  pvex::RemoveDevice(*device);
  // The selected item goes with the device's subtree when it is one of its items.
  const TreeNode* selected = tree_.NodeOf(selection_.current().treeItem);
  if (selected != nullptr && selected->device == node.device && !selected->IsDevice() &&
      selected->kind != kTreeApplicationSettings) {
    selection_.ForgetTreeItem();
  }
  const TreeItem item = node.handle;
  // The device's tree pointer is cleared before the item is deleted.
  device->deviceTreeItem = nullptr;
  tree_.DeleteItem(item);
  if (TreeItem root = tree_.applicationSettingsItem()) {
    tree_.view().Select(root);
    selection_.SelectItem(root);
  }
  selection_.SetDevice(0);
  frame_.StartTimer(100);
}

void TreeCommands::DisableItem(TreeNode& node) {
  if (selection_.current().treeItem != node.handle) return;
  CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  bool toggled = false;
  // When toggled stays false nothing changed, so the icon and status are left alone.
  ChangeSettings(*device, [&] { toggled = ToggleItemDisabled(*device, static_cast<ItemKind>(node.kind), node.item); });
  if (!toggled) return;
  node.icon = IconOfNode(*device, node);
  tree_.view().SetIcon(node.handle, node.icon);
  selection_.RefreshStatus();
}

void TreeCommands::ClearItemSettings(TreeNode& node) {
  CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  {
    PausedWorkers paused(host_.workers());
    pvex::ClearItemSettings(*device, static_cast<ItemKind>(node.kind), node.item);
  }
  RelabelItem(node.handle, *device);
  if (selection_.current().treeItem == node.handle) selection_.ReloadPages();
}

void TreeCommands::CopyItemSettings(TreeNode& node) {
  const CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  // A copy of the settings, kept until the next copy.
  copied_ = device->SettingsOfItem(static_cast<ItemKind>(node.kind), SettingsIndexOf(node));
  // A lamp test belongs to the output being looked at; pasted elsewhere it would stay lit.
  copied_->outputConditions.lampTest = 0;
}

void TreeCommands::PasteItemSettings(TreeNode& node) {
  CDevice* device = host_.table().device(node.device);
  if (device == nullptr) return;
  // Beeps when nothing has been copied or the copied kind differs from the node's kind.
  if (!copied_ || copied_->kind != static_cast<ItemKind>(node.kind)) {
    frame_.Beep();
    return;
  }
  ChangeSettings(*device, [&] { device->SetSettingsOfItem(SettingsIndexOf(node), *copied_); });
  if (node.kind == kTreePortDisplay) {
    // The port display label is built here, from the port's description.
    tree_.view().SetLabel(node.handle, "Multiplexed Outputs : " + device->portNotes[node.port].description);
  } else {
    RelabelItem(node.handle, *device);
  }
  if (selection_.current().treeItem == node.handle) selection_.ReloadPages();
}

void TreeCommands::IdentifyCard(TreeNode& node) {
  const CDevice* device = host_.table().device(node.device);
  if (device == nullptr || !IsConnected(*device)) return;
  // A refused post is signalled with a beep.
  if (!host_.workerRequests().identify.Post({node.device, device})) frame_.Beep();
}

void TreeCommands::RelabelItem(TreeItem item, const CDevice& device) {
  const TreeNode* node = tree_.NodeOf(item);
  if (node == nullptr) return;
  tree_.view().SetLabel(item, ItemLabel(node->BaseLabel(), DescriptionOf(device, *node)));
}

void TreeCommands::RelabelDevice(CDevice& device) {
  // Redraw is held while every item label changes and released once at the end.
  tree_.HoldRedraw();
  for (TreeItem item : device.inputTreeItems) RelabelItem(item, device);
  for (TreeItem item : device.directOutputTreeItems) RelabelItem(item, device);
  for (TreeItem item : device.muxOutputTreeItems) RelabelItem(item, device);
  for (TreeItem item : device.portDisplayTreeItems) RelabelItem(item, device);
  tree_.ReleaseRedraw();
}

}  // namespace pvex
