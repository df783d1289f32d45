/*
 * Routes clicks on the device tree into the window's state. SelectItem first switches off the lamp
 * test of the item being left. It then records the new device, item, port, tree item and kind in
 * selection_, and moves the bold marking through MarkSelected. Last, it shows the item's page set
 * and loads that set's pages. ShowPageSet keeps shown_ and tells the hidden set and the shown set
 * of the change, in that order. ReloadPages and RefreshStatus work on the page set that matches
 * selection_.kind.
 */
#include "configui/item_selection.h"

#include "devices/settings_change.h"

namespace pvex {
namespace {

// The output worker reads lampTest while the window runs.
void SwitchOffLampTest(CDevice& device, uint32_t kind, size_t index) {
  // The index is checked against the limit for its own kind. An out-of-range index, or any other
  // kind, leaves lampTest null, so nothing is written.
  uint8_t* lampTest = nullptr;
  if (kind == kTreeDirectOutput && index < kMaxDirectOutputs) lampTest = &device.directOutputConditions[index].lampTest;
  if (kind == kTreeMuxOutput && index < kMaxMuxOutputs) lampTest = &device.muxOutputConditions[index].lampTest;
  if (kind == kTreePortDisplay && index < kMaxPorts) lampTest = &device.portConditions[index].lampTest;
  if (lampTest != nullptr) ChangeSettings(device, [&] { *lampTest = 0; });
}

}  // namespace

CDevice* ItemSelection::SelectedDevice() const {
  if (!selection_.HasItem()) return nullptr;
  return table_.device(selection_.device);
}

void ItemSelection::LeaveItem() {
  pageSets_.ForEach([](PageSet& set) { set.LeaveItem(); });
  if (CDevice* device = SelectedDevice()) {
    // Port display nodes are indexed by their port and all other kinds by their item number.
    SwitchOffLampTest(*device, selection_.kind, selection_.kind == kTreePortDisplay ? selection_.port : selection_.item);
  }
}

void ItemSelection::MarkSelected(TreeItem item) {
  // The previous node loses both its bold and its colour. The new node only gains bold, so its
  // colour stays as it was.
  if (TreeNode* previous = tree_.NodeOf(selection_.treeItem)) {
    previous->bold = false;
    previous->colour = kTreeTextDefault;
    tree_.view().SetBold(previous->handle, false);
  }
  if (TreeNode* node = tree_.NodeOf(item)) {
    node->bold = true;
    tree_.view().SetBold(item, true);
  }
}

void ItemSelection::SelectItem(TreeItem item) {
  TreeNode* node = tree_.NodeOf(item);
  if (node == nullptr) return;
  // This runs before selection_ changes, so the old kind and index name the lamp to switch off.
  if (CDevice* device = SelectedDevice()) {
    SwitchOffLampTest(*device, selection_.kind, selection_.kind == kTreePortDisplay ? selection_.port : selection_.item);
  }
  switch (node->kind) {
    case kTreeDeviceConnected:
    case kTreeDeviceNotConnected:
      // A device node changes only the device slot. The tree item, kind, marking and shown pages
      // stay as they were.
      selection_.device = node->device;
      return;
    case kTreeInput:
    case kTreeDirectOutput:
    case kTreeMuxOutput:
    case kTreePortDisplay: {
      MarkSelected(item);
      selection_.device = node->device;
      selection_.item = node->item;
      // Only display nodes set the port; other kinds keep the previous port value.
      if (node->kind == kTreePortDisplay) selection_.port = node->port;
      selection_.treeItem = item;
      selection_.kind = node->kind;
      const PageSetId set = PageSetOfKind(node->kind);
      // The set is shown before its pages load. If the set is already shown, ShowPageSet does
      // nothing, but ShowItem below still loads the new item.
      ShowPageSet(set);
      if (PageSet* pages = pageSets_.Find(set)) pages->ShowItem();
      return;
    }
    // Device, item and port are left as they were, and no page is told to load.
    case kTreeApplicationSettings:
      MarkSelected(item);
      selection_.treeItem = item;
      selection_.kind = node->kind;
      ShowPageSet(PageSetId::kApplicationSettings);
      return;
    default:
      return;
  }
}

void ItemSelection::ClearSelection() {
  if (TreeNode* previous = tree_.NodeOf(selection_.treeItem)) {
    // An Application Settings node keeps its bold marking here, though it is forgotten below.
    if (previous->kind != kTreeApplicationSettings) {
      previous->bold = false;
      previous->colour = kTreeTextDefault;
      tree_.view().SetBold(previous->handle, false);
    }
  }
  ForgetTreeItem();
  ShowPageSet(PageSetId::kApplicationSettings);
}

void ItemSelection::ShowPageSet(PageSetId set) {
  // Returning early avoids repeated OnShown calls. Because shown_ starts as kNone, Find finds
  // nothing to hide on the first call.
  if (set == shown_) return;
  if (PageSet* old = pageSets_.Find(shown_)) old->SetShown(false);
  shown_ = set;
  pageArea_.ShowPageSet(set);
  if (PageSet* pages = pageSets_.Find(set)) pages->SetShown(true);
}

void ItemSelection::ReloadPages() {
  // Without a selected device there is nothing to reload; RefreshStatus below has no such check.
  if (SelectedDevice() == nullptr) return;
  if (PageSet* pages = pageSets_.Find(PageSetOfKind(selection_.kind))) pages->ShowItem();
}

void ItemSelection::RefreshStatus() {
  if (PageSet* pages = pageSets_.Find(PageSetOfKind(selection_.kind))) pages->RefreshStatus();
}

}  // namespace pvex
