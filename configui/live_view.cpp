/*
 * Keeps the tree items on screen in step with live device state, once per timer tick. Tick is
 * throttled, and it stops when the tree is hidden. It may add inputs that are switched on, then
 * updates the icons of the visible nodes, then updates the tab icons of the shown page set.
 * visible_ is reused between calls. tabIcons_ caches what each tab shows, so only changes reach
 * the page area.
 */
#include "configui/live_view.h"

#include <atomic>

namespace pvex {
namespace {

constexpr uint32_t kMinTickIntervalMs = 10;

}  // namespace

void LiveView::Tick(DeviceTable& table, const TreeOptions& options, uint32_t nowMs) {
  // The first tick always passes. The unsigned difference stays right across a wrap of the clock:
  // a last tick of 4294967290 and a now of 4 give 10, so the tick runs.
  if (ticked_ && nowMs - lastTickMs_ < kMinTickIntervalMs) return;
  ticked_ = true;
  // The time is stored even when the tree is hidden below.
  lastTickMs_ = nowMs;
  if (!tree_.view().IsVisible()) return;
  if (options.hideUnusedItems) AddSwitchedOnInputs(table);
  UpdateIcons(table);
  UpdateTabIcons();
}

void LiveView::AddSwitchedOnInputs(DeviceTable& table) {
  // The list of visible items is fetched again in each pass, because this pass may add items
  // before UpdateIcons runs.
  tree_.view().VisibleItems(&visible_);
  for (TreeItem item : visible_) {
    TreeNode* folder = tree_.NodeOf(item);
    if (folder == nullptr || folder->kind != kTreeInputsFolder) continue;
    CDevice* device = table.device(folder->device);
    if (device == nullptr) continue;
    // The inputs of the folder's port, taken as first up to but not including end.
    const ItemRange range = ItemsOfPort(device->inputCount(), device->portCount(), folder->port);
    for (size_t input = range.first; input < range.end; ++input) {
      // Only inputs that have no tree item yet and whose state is exactly 1 are added.
      if (device->inputTreeItems[input] != nullptr) continue;
      // The state byte is read through an atomic_ref with relaxed order, so the read does not tear
      // while the byte changes.
      if (std::atomic_ref<const uint8_t>(device->inputState[input]).load(std::memory_order_relaxed) != 1) continue;
      if (TreeItem added = tree_.AddInputItem(*device, *folder, input)) tree_.view().EnsureVisible(added);
    }
  }
}

void LiveView::UpdateIcons(DeviceTable& table) {
  tree_.view().VisibleItems(&visible_);
  for (TreeItem item : visible_) {
    TreeNode* node = tree_.NodeOf(item);
    if (node == nullptr || !(node->IsItem() || node->kind == kTreePortDisplay)) continue;
    const CDevice* device = table.device(node->device);
    if (device == nullptr) continue;
    const TreeIcon icon = IconOfNode(*device, *node);
    // Only nodes whose icon changed are redrawn.
    if (icon == node->icon) continue;
    node->icon = icon;
    tree_.view().SetIcon(item, icon);
    const bool switchedOn = icon == TreeIcon::kInputOnWithSettings || icon == TreeIcon::kInputOnWithoutSettings ||
                            icon == TreeIcon::kUnusableOnWithSettings || icon == TreeIcon::kUnusableOnWithoutSettings;
    // An input that just switched on is scrolled into view; other kinds are not scrolled.
    if (node->kind == kTreeInput && switchedOn) tree_.view().EnsureVisible(item);
  }
}

void LiveView::UpdateTabIcons() {
  const PageSetId set = selection_.shownPageSet();
  PageSet* pages = pageSets_.Find(set);
  if (pages == nullptr || set == PageSetId::kApplicationSettings || selection_.SelectedDevice() == nullptr) return;
  // A new set, or a different tab count, resets every entry to -1, so each tab is drawn on this
  // pass.
  if (set != tabIconsSet_ || tabIcons_.size() != pages->size()) {
    tabIconsSet_ = set;
    tabIcons_.assign(pages->size(), -1);
  }
  for (size_t tab = 0; tab < pages->size(); ++tab) {
    const int8_t isSet = pages->page(tab)->RecordIsSet() ? 1 : 0;
    // A tab is drawn only when its state differs from the cached one.
    if (tabIcons_[tab] == isSet) continue;
    tabIcons_[tab] = isSet;
    pageArea_.SetTabRecordIcon(set, static_cast<int>(tab), isSet == 1);
  }
}

}  // namespace pvex
