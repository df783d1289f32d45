/*
 * Builds and keeps the configuration window's device tree from the device table: Application
 * Settings and Local Devices at the top, then each device's ports, and under each port up to three
 * folders for inputs, direct outputs and multiplexed outputs. Folders are filled lazily: BuildTree
 * adds only the folders, and Populate adds their items on first expansion or when ItemOf or
 * ShownInputOf looks an item up. Every tree item carries a TreeNode from nodes_. The devices'
 * handle arrays and folders_ map indices back to items, and BuildTree clears them all before it
 * builds. Icons are worked out from device state read with relaxed atomic loads, and the tree
 * options decide which ports, folders and items are listed.
 */
#include "configui/device_tree.h"

#include "devices/settings_change.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace pvex {
namespace {

// Longer labels are cut: a description from a file can be of any length.
constexpr size_t kMaxLabelLength = 259;

// Cuts the label to kMaxLabelLength chars; shorter labels pass through unchanged.
std::string Limited(std::string label) {
  if (label.size() > kMaxLabelLength) label.resize(kMaxLabelLength);
  return label;
}

// A zero-terminated text of the driver's records, never read past its array.
template <size_t N>
std::string FixedText(const char (&text)[N]) {
  // strnlen stops at N, so an array with no terminator gives all N characters.
  return std::string(text, strnlen(text, N));
}

template <class T>
T LoadRelaxed(const T& value) {
  // Only this value is read atomically; the load sets no order against the device's other fields.
  return std::atomic_ref<const T>(value).load(std::memory_order_relaxed);
}

// A port at or past kMaxPorts counts as absent, so callers that check this first never index the
// status arrays out of range.
bool PortPresent(const CDevice& device, size_t port) { return port < kMaxPorts && device.status.portPresent[port] != 0; }
// Only the value 1 means input. Callers check PortPresent before this.
bool PortIsInput(const CDevice& device, size_t port) { return device.status.portIsInput[port] == 1; }

// Whether the card can use an item on its port: present and of the item's direction and mode,
// and the item itself available.
bool UsableOnPort(const CDevice& device, uint32_t kind, size_t port, size_t index) {
  // An output needs a port that is not an input and is in its kind's mode: 0 for direct outputs, 1
  // for multiplexed ones. For example, if port 2 is present with portIsInput 0 and portMode 1, a
  // multiplexed output on it is usable when available, but a direct output is not.
  if (!PortPresent(device, port)) return false;
  const DeviceStatus& status = device.status;
  switch (kind) {
    case kTreeInput:
      return PortIsInput(device, port) && status.inputAvailable[index] != 0;
    case kTreeDirectOutput:
      return status.portIsInput[port] == 0 && status.portMode[port] == 0 && status.directOutputAvailable[index] != 0;
    case kTreeMuxOutput:
      return status.portIsInput[port] == 0 && status.portMode[port] == 1 && status.muxOutputAvailable[index] != 0;
    default:
      return false;
  }
}

// Any other kind has no items, so its count is 0.
size_t CountOf(const CDevice& device, uint32_t kind) {
  switch (kind) {
    case kTreeInput:
      return device.inputCount();
    case kTreeDirectOutput:
      return device.directOutputCount();
    case kTreeMuxOutput:
      return device.muxOutputCount();
    default:
      return 0;
  }
}

// Returns null for kinds with no handle array.
TreeItem* HandlesOf(CDevice& device, uint32_t kind) {
  switch (kind) {
    case kTreeInput:
      return device.inputTreeItems;
    case kTreeDirectOutput:
      return device.directOutputTreeItems;
    case kTreeMuxOutput:
      return device.muxOutputTreeItems;
    default:
      return nullptr;
  }
}

// Any other kind reads the port's notes and takes index as the port.
const std::string& DescriptionOf(const CDevice& device, uint32_t kind, size_t index) {
  switch (kind) {
    case kTreeInput:
      return device.inputNotes[index].description;
    case kTreeDirectOutput:
      return device.directOutputNotes[index].description;
    case kTreeMuxOutput:
      return device.muxOutputNotes[index].description;
    default:
      return device.portNotes[index].description;
  }
}

// These handles belong to the tree being replaced. Nulling them makes lookups such as ItemOf find
// nothing until items are added again.
void ClearTreeHandles(CDevice& device) {
  device.deviceTreeItem = nullptr;
  std::fill(std::begin(device.inputTreeItems), std::end(device.inputTreeItems), nullptr);
  std::fill(std::begin(device.inputFolderItems), std::end(device.inputFolderItems), nullptr);
  std::fill(std::begin(device.directOutputTreeItems), std::end(device.directOutputTreeItems), nullptr);
  std::fill(std::begin(device.muxOutputTreeItems), std::end(device.muxOutputTreeItems), nullptr);
  std::fill(std::begin(device.portDisplayTreeItems), std::end(device.portDisplayTreeItems), nullptr);
}

// Usability is decided first: an unusable item gets the same icons whether it is an input or an
// output. Usable inputs and outputs each have their own set, chosen by on or off and with or
// without settings.
TreeIcon ItemIcon(uint32_t kind, bool usable, bool on, bool withSettings) {
  if (!usable) {
    if (on) return withSettings ? TreeIcon::kUnusableOnWithSettings : TreeIcon::kUnusableOnWithoutSettings;
    return withSettings ? TreeIcon::kUnusableOffWithSettings : TreeIcon::kUnusableOffWithoutSettings;
  }
  if (kind == kTreeInput) {
    if (on) return withSettings ? TreeIcon::kInputOnWithSettings : TreeIcon::kInputOnWithoutSettings;
    return withSettings ? TreeIcon::kInputOffWithSettings : TreeIcon::kInputOffWithoutSettings;
  }
  if (on) return withSettings ? TreeIcon::kOutputOnWithSettings : TreeIcon::kOutputOnWithoutSettings;
  return withSettings ? TreeIcon::kOutputOffWithSettings : TreeIcon::kOutputOffWithoutSettings;
}

}  // namespace

// Port display nodes have a fixed label. Every other node shows its number, which AddItems sets to
// the item's position within its port, counted from 1.
std::string TreeNode::BaseLabel() const {
  if (kind == kTreePortDisplay) return "Multiplexed Outputs";
  return std::to_string(number);
}

// Only these two model codes name ports by letter.
bool ModelNamesPortsByLetter(uint16_t modelCode) { return modelCode == 0x0800 || modelCode == 0x0710; }

std::string PortLabel(uint16_t modelCode, size_t port) {
  char label[16];
  if (ModelNamesPortsByLetter(modelCode)) {
    // Letters wrap after Z, so port 26 is "Port A" again. Other models count from 1, so port 0 is
    // "JP 1".
    std::snprintf(label, sizeof label, "Port %c", static_cast<char>('A' + port % 26));
  } else {
    std::snprintf(label, sizeof label, "JP %u", static_cast<unsigned>(port + 1));
  }
  return label;
}

std::string ItemLabel(const std::string& baseLabel, const std::string& description) {
  // The joined label is cut as a whole, so a long description loses its end.
  return Limited(baseLabel + " : " + description);
}

// An item has settings when any of its setting groups is set; an index out of its kind's range has
// none. Port displays are looked up by port index.
bool ItemHasSettings(const CDevice& device, uint32_t kind, size_t index) {
  switch (kind) {
    case kTreeInput:
      return index < kMaxInputs &&
             (device.inputNotes[index].IsSet() || device.inputConditions[index].IsSet() ||
              device.inputFsKeys[index].IsSet() || device.inputSendKeys[index].IsSet() ||
              device.inputOffsets[index].IsSet());
    case kTreeDirectOutput:
      return index < kMaxDirectOutputs &&
             (device.directOutputNotes[index].IsSet() || device.directOutputConditions[index].IsSet() ||
              device.directOutputTokens[index].IsSet() || device.directOutputOffsets[index].IsSet());
    case kTreeMuxOutput:
      return index < kMaxMuxOutputs &&
             (device.muxOutputNotes[index].IsSet() || device.muxOutputConditions[index].IsSet() ||
              device.muxOutputTokens[index].IsSet() || device.muxOutputOffsets[index].IsSet());
    case kTreePortDisplay:
      return index < kMaxPorts && (device.portNotes[index].IsSet() || device.portConditions[index].IsSet() ||
                                   device.portDisplays[index].IsSet());
    default:
      return false;
  }
}

TreeIcon IconOfNode(const CDevice& device, const TreeNode& node) {
  const size_t port = node.port;
  const size_t index = node.item;
  // Nodes are made only for ports and items within the limits; a node that is not keeps its icon.
  if (port >= kMaxPorts || index >= kMaxMuxOutputs) return node.icon;
  // Inputs and direct outputs are also checked against the limits of their own kinds.
  if ((node.kind == kTreeInput && index >= kMaxInputs) || (node.kind == kTreeDirectOutput && index >= kMaxDirectOutputs)) {
    return node.icon;
  }
  switch (node.kind) {
    case kTreeDeviceConnected:
    case kTreeDeviceNotConnected:
      // Both device kinds follow the live connected flag, so a node made as not connected shows
      // the connected icon once the card connects.
      return LoadRelaxed(device.connected) != 0 ? TreeIcon::kDeviceConnected : TreeIcon::kDeviceNotConnected;
    case kTreePort:
      return PortPresent(device, port) ? TreeIcon::kPortPresent : TreeIcon::kPortAbsent;
    case kTreeInputsFolder:
      return PortPresent(device, port) && PortIsInput(device, port) ? TreeIcon::kInputsActive
                                                                    : TreeIcon::kInputsInactive;
    case kTreeDirectOutputsFolder:
      return PortPresent(device, port) && device.status.portIsInput[port] == 0 && device.status.portMode[port] == 0
                 ? TreeIcon::kDirectOutputsActive
                 : TreeIcon::kDirectOutputsInactive;
    // Settings are looked up by port, and the icon tells multiplexed ports from plain ones.
    case kTreePortDisplay: {
      const bool settings = ItemHasSettings(device, kTreePortDisplay, port);
      if (device.portIsMultiplexed[port] != 0) {
        return settings ? TreeIcon::kMuxPortWithSettings : TreeIcon::kMuxPortWithoutSettings;
      }
      return settings ? TreeIcon::kPlainPortWithSettings : TreeIcon::kPlainPortWithoutSettings;
    }
    case kTreeInput:
      // An input is usable when it is enabled in hardware and not disabled as an item. It is on
      // only when its state equals 1.
      return ItemIcon(node.kind, device.inputHardwareEnabled[index] != 0 && device.inputItemDisabled[index] == 0,
                      LoadRelaxed(device.inputState[index]) == 1, ItemHasSettings(device, node.kind, index));
    case kTreeDirectOutput:
      return ItemIcon(node.kind,
                      device.directOutputHardwareEnabled[index] != 0 && device.directOutputItemDisabled[index] == 0,
                      LoadRelaxed(device.directOutputValues[index]) == 1, ItemHasSettings(device, node.kind, index));
    case kTreeMuxOutput:
      return ItemIcon(node.kind, device.muxOutputHardwareEnabled[index] != 0 && device.muxOutputItemDisabled[index] == 0,
                      LoadRelaxed(device.muxOutputValues[index]) == 1, ItemHasSettings(device, node.kind, index));
    default:
      return node.icon;
  }
}

// The node lives in nodes_ until the next BuildTree clears it. The tree item stores a pointer to
// it.
TreeNode* CTreeDevices::NewNode(uint32_t kind, size_t device, size_t port, size_t item) {
  TreeNode& node = nodes_.emplace_back();
  node.kind = kind;
  node.device = static_cast<uint16_t>(device);
  node.port = static_cast<uint16_t>(port);
  node.item = static_cast<uint16_t>(item);
  return &node;
}

// The icon is kept in the node, so IconOfNode can return it for nodes it does not work out. Bold
// is applied once the item exists.
TreeItem CTreeDevices::Add(TreeItem parent, const std::string& label, TreeNode* node, TreeIcon icon) {
  node->icon = icon;
  node->handle = view_.AddItem(parent, Limited(label), icon, node);
  if (node->bold) view_.SetBold(node->handle, true);
  return node->handle;
}

// generation_ goes up with every removal of tree items, as it does in BuildTree.
void CTreeDevices::DeleteItem(TreeItem item) {
  ++generation_;
  view_.DeleteItem(item);
}

void CTreeDevices::BuildTree(DeviceTable& table, const TreeOptions& options) {
  HoldRedraw();
  ++generation_;
  view_.DeleteAll();
  nodes_.clear();
  table_ = &table;
  options_ = options;
  // folders_ gets three slots for each port of every device slot, all null, which AddPortSubtree
  // fills as it adds folders.
  folders_.assign(kMaxDevices * kMaxPorts * 3, nullptr);
  for (const auto& device : table.devices) {
    if (device) ClearTreeHandles(*device);
  }

  TreeNode* settings = NewNode(kTreeApplicationSettings, 0, 0, 0);
  settings->bold = true;
  applicationSettings_ = Add(nullptr, "Application Settings", settings, TreeIcon::kApplicationSettings);
  TreeNode* local = NewNode(kTreeLocalDevices, 0, 0, 0);
  local->bold = true;
  localDevices_ = Add(nullptr, "Local Devices", local, TreeIcon::kLocalDevices);
  // The "Non Detected" placeholder stays only while no device is listed. It is deleted before the
  // first device is added, and only while it is still the first child.
  TreeItem nonDetected = Add(localDevices_, "Non Detected", NewNode(kTreeNonDetected, 0, 0, 0), TreeIcon::kNonDetected);

  for (const size_t slot : table.deviceOrder) {
    CDevice* device = table.device(slot);
    if (device == nullptr || device->pendingRemoval != 0) continue;
    if (nonDetected != nullptr && view_.FirstChild(localDevices_) == nonDetected) {
      view_.DeleteItem(nonDetected);
      nonDetected = nullptr;
    }
    AddDevice(*device, slot, options);
  }
  // The cards are what the user opens the window for.
  view_.Expand(localDevices_, true);
  ReleaseRedraw();
}

// A device that is not connected gets a different text colour. The device item is expanded after
// all its ports have been added.
void CTreeDevices::AddDevice(CDevice& device, size_t slot, const TreeOptions& options) {
  const bool connected = LoadRelaxed(device.connected) != 0;
  TreeNode* node = NewNode(connected ? kTreeDeviceConnected : kTreeDeviceNotConnected, slot, 0, 0);
  node->bold = true;
  node->colour = connected ? kTreeTextDefault : kTreeTextNotConnected;
  TreeItem deviceItem = Add(localDevices_, FixedText(device.identity.deviceName), node,
                            connected ? TreeIcon::kDeviceConnected : TreeIcon::kDeviceNotConnected);
  device.deviceTreeItem = deviceItem;

  const size_t ports = device.portCount();
  // A device reporting no ports still gets its folders, placed directly under the device item as
  // port 0.
  if (ports == 0) {
    AddPortSubtree(device, slot, deviceItem, 0, options);
  }
  for (size_t port = 0; port < ports; ++port) {
    const bool present = PortPresent(device, port);
    // Absent ports are left out only when hideInactivePorts is set. Ports whose portPresent is
    // exactly 1 start expanded.
    if (!present && options.hideInactivePorts) continue;
    TreeNode* portNode = NewNode(kTreePort, slot, port, port);
    TreeItem portItem = Add(deviceItem, PortLabel(device.identity.modelCode, port), portNode,
                            present ? TreeIcon::kPortPresent : TreeIcon::kPortAbsent);
    AddPortSubtree(device, slot, portItem, port, options);
    if (device.status.portPresent[port] == 1) view_.Expand(portItem, true);
  }
  view_.Expand(deviceItem, true);
}

TreeNode*& CTreeDevices::FolderSlot(size_t slot, size_t port, uint32_t kind) {
  // The slot is ((slot * kMaxPorts) + port) * 3 plus a kind index: 0 for inputs, 1 for direct
  // outputs and 2 for anything else. For example, slot 1, port 2, direct outputs is (kMaxPorts +
  // 2) * 3 + 1.
  const size_t kindIndex = kind == kTreeInput ? 0 : (kind == kTreeDirectOutput ? 1 : 2);
  return folders_[(slot * kMaxPorts + port) * 3 + kindIndex];
}

void CTreeDevices::AddPortSubtree(CDevice& device, size_t slot, TreeItem parent, size_t port,
                                  const TreeOptions& options) {
  const bool present = PortPresent(device, port);
  // Each folder first rewrites its items' flags and then works out its own icon. It gets an expand
  // button only when it has items to list, and it is recorded in folders_ so that ItemOf can find
  // it.
  auto addFolder = [&](uint32_t folderKind, uint32_t itemKind, const std::string& label) {
    SetFlags(device, itemKind, port);
    TreeNode* folder = NewNode(folderKind, slot, port, port);
    folder->populated = false;
    Add(parent, label, folder, IconOfNode(device, *folder));
    if (HasListedItems(device, itemKind, port)) view_.SetHasChildren(folder->handle, true);
    FolderSlot(slot, port, itemKind) = folder;
    return folder->handle;
  };
  // An inputs folder is added regardless of mode. When hideInactiveModes is set, an output folder
  // is added only on a present port in that folder's mode.
  if (device.inputCount() > 0) addFolder(kTreeInputsFolder, kTreeInput, "Inputs");
  if (device.directOutputCount() > 0 &&
      (!options.hideInactiveModes || (present && device.status.portMode[port] == 0))) {
    addFolder(kTreeDirectOutputsFolder, kTreeDirectOutput, "Direct Outputs");
  }
  if (device.muxOutputCount() > 0 &&
      (!options.hideInactiveModes || (present && device.status.portMode[port] == 1))) {
    // The multiplexed folder's handle also serves as the port display item, and it is labelled
    // with the port's description.
    device.portDisplayTreeItems[port] =
        addFolder(kTreePortDisplay, kTreeMuxOutput, "Multiplexed Outputs : " + device.portNotes[port].description);
  }
}

// Reads options_ as stored by BuildTree. Without hiding, any non-empty range counts; with hiding,
// at least one item in the range must have settings.
bool CTreeDevices::HasListedItems(const CDevice& device, uint32_t kind, size_t port) const {
  const ItemRange range = ItemsOfPort(CountOf(device, kind), device.portCount(), port);
  if (!options_.hideUnusedItems) return range.end > range.first;
  for (size_t index = range.first; index < range.end; ++index) {
    if (ItemHasSettings(device, kind, index)) return true;
  }
  return false;
}

// The listed items' flags: usable ones are enabled, the others not, and disabled on a card.
void CTreeDevices::SetFlags(CDevice& device, uint32_t kind, size_t port) {
  // Items skipped by hideUnusedItems keep their flags. An unusable item gets itemDisabled set only
  // on a connected card. The writes are made inside ChangeSettings.
  const ItemRange range = ItemsOfPort(CountOf(device, kind), device.portCount(), port);
  const bool connected = LoadRelaxed(device.connected) != 0;
  ChangeSettings(device, [&] {
    for (size_t index = range.first; index < range.end; ++index) {
      if (options_.hideUnusedItems && !ItemHasSettings(device, kind, index)) continue;
      uint32_t* hardwareEnabled = &device.inputHardwareEnabled[index];
      uint32_t* itemDisabled = &device.inputItemDisabled[index];
      if (kind == kTreeDirectOutput) {
        hardwareEnabled = &device.directOutputHardwareEnabled[index];
        itemDisabled = &device.directOutputItemDisabled[index];
      } else if (kind == kTreeMuxOutput) {
        hardwareEnabled = &device.muxOutputHardwareEnabled[index];
        itemDisabled = &device.muxOutputItemDisabled[index];
      }
      const bool usable = UsableOnPort(device, kind, port, index);
      *hardwareEnabled = usable ? 1 : 0;
      if (!usable && connected) *itemDisabled = 1;
    }
  });
}

void CTreeDevices::Populate(TreeNode& folder) {
  // A folder is filled only once, and only after BuildTree has set a table. populated is set
  // before the device check, so a folder whose device is missing is not tried again.
  if (folder.populated || !folder.IsFolder() || table_ == nullptr) return;
  folder.populated = true;
  CDevice* device = table_->device(folder.device);
  if (device == nullptr) return;
  HoldRedraw();
  AddItems(*device, folder);
  ReleaseRedraw();
}

void CTreeDevices::HoldRedraw() {
  // Holds are counted, so nested holds turn redraw back on only when the outermost one is
  // released.
  if (redrawHolds_++ == 0) view_.SetRedraw(false);
}

void CTreeDevices::ReleaseRedraw() {
  // A release with no hold does nothing.
  if (redrawHolds_ > 0 && --redrawHolds_ == 0) view_.SetRedraw(true);
}

// Items hidden by hideUnusedItems get null handles, so lookups treat them as not shown. Numbers
// count from 1 within the port: with range.first 32, index 34 gets number 3.
void CTreeDevices::AddItems(CDevice& device, const TreeNode& folder) {
  const uint32_t kind = folder.kind == kTreeInputsFolder
                            ? kTreeInput
                            : (folder.kind == kTreeDirectOutputsFolder ? kTreeDirectOutput : kTreeMuxOutput);
  const ItemRange range = ItemsOfPort(CountOf(device, kind), device.portCount(), folder.port);
  TreeItem* handles = HandlesOf(device, kind);
  for (size_t index = range.first; index < range.end; ++index) {
    if (options_.hideUnusedItems && !ItemHasSettings(device, kind, index)) {
      handles[index] = nullptr;
      continue;
    }
    TreeNode* node = NewNode(kind, folder.device, folder.port, index);
    node->number = static_cast<uint16_t>(index - range.first + 1);
    // Only input nodes remember their folder.
    node->folder = kind == kTreeInput ? folder.handle : nullptr;
    handles[index] = Add(folder.handle, ItemLabel(node->BaseLabel(), DescriptionOf(device, kind, index)), node,
                         IconOfNode(device, *node));
    if (kind == kTreeInput) device.inputFolderItems[index] = folder.handle;
  }
}

// Expanding populates the folder first so that it opens with its items; collapsing only collapses.
void CTreeDevices::Expand(TreeItem item, bool expand) {
  if (expand) {
    if (TreeNode* node = NodeOf(item)) Populate(*node);
  }
  view_.Expand(item, expand);
}

// Returns null when the device is missing, when no tree has been built, when the slot is out of
// range, or when the item's port has no folder of its kind. A port display maps to the multiplexed
// folder of the port given as index.
TreeItem CTreeDevices::ItemOf(size_t slot, uint32_t kind, size_t index) {
  CDevice* device = table_ != nullptr ? table_->device(slot) : nullptr;
  if (device == nullptr || folders_.empty() || slot >= kMaxDevices) return nullptr;
  const size_t port = kind == kTreePortDisplay ? index : PortOf(*device, kind, index);
  const uint32_t itemKind = kind == kTreePortDisplay ? kTreeMuxOutput : kind;
  if (port >= kMaxPorts) return nullptr;
  TreeNode* folder = FolderSlot(slot, port, itemKind);
  if (folder == nullptr) return nullptr;
  if (kind == kTreePortDisplay) return folder->handle;
  // Populating makes the handle exist if the item is listed; items hidden by hideUnusedItems stay
  // null.
  Populate(*folder);
  return HandlesOf(*device, kind)[index];
}

// Returns kMaxPorts for an index at or past its kind's count, which ItemOf treats as not found.
size_t CTreeDevices::PortOf(const CDevice& device, uint32_t kind, size_t index) {
  const size_t count = CountOf(device, kind);
  if (index >= count) return kMaxPorts;
  for (size_t p = 0; p < device.portCount(); ++p) {
    const ItemRange range = ItemsOfPort(count, device.portCount(), p);
    if (index >= range.first && index < range.end) return p;
  }
  return 0;
}

// Tries the item as listed first. If hideUnusedItems left it out, it is inserted into its folder
// on its own. The result is null when the input's port has no inputs folder.
TreeItem CTreeDevices::ShownInputOf(size_t slot, size_t input) {
  if (TreeItem item = ItemOf(slot, kTreeInput, input)) return item;
  CDevice* device = table_ != nullptr ? table_->device(slot) : nullptr;
  if (device == nullptr || folders_.empty() || slot >= kMaxDevices) return nullptr;
  const size_t port = PortOf(*device, kTreeInput, input);
  TreeNode* folder = port < kMaxPorts ? FolderSlot(slot, port, kTreeInput) : nullptr;
  return folder != nullptr ? AddInputItem(*device, *folder, input) : nullptr;
}

TreeItem CTreeDevices::AddInputItem(CDevice& device, TreeNode& folder, size_t input) {
  Populate(folder);
  // An input that is already listed is returned as it is.
  if (input >= device.inputCount() || device.inputTreeItems[input] != nullptr) return device.inputTreeItems[input];
  const ItemRange range = ItemsOfPort(device.inputCount(), device.portCount(), folder.port);
  if (input < range.first || input >= range.end) return nullptr;
  // After the last listed input with a smaller index.
  TreeItem after = nullptr;
  // Walks every child to find the last one with a smaller index, so the new item keeps index
  // order. With inputs 3 and 7 listed, input 5 goes after 3; with none smaller, after stays null.
  for (TreeItem child = view_.FirstChild(folder.handle); child != nullptr; child = view_.NextSibling(child)) {
    const TreeNode* node = view_.NodeOf(child);
    if (node != nullptr && node->item < input) after = child;
  }
  TreeNode* node = NewNode(kTreeInput, folder.device, folder.port, input);
  node->number = static_cast<uint16_t>(input - range.first + 1);
  node->folder = folder.handle;
  node->icon = IconOfNode(device, *node);
  // Unlike AddItems, the label here is the base label alone, without the description.
  node->handle = view_.InsertItemAfter(folder.handle, after, node->BaseLabel(), node->icon, node);
  view_.SetHasChildren(folder.handle, true);
  device.inputTreeItems[input] = node->handle;
  device.inputFolderItems[input] = folder.handle;
  return node->handle;
}

}  // namespace pvex
