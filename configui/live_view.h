#pragma once

// The live view: on every tick of the window's timer (at most once per 10 ms, while the tree
// is visible) the items on screen show the state of their input or lamp, inputs switched on
// appear when unused items are hidden, and the tabs of the selected item show which of its
// records are set. It looks only at the items on screen, so its cost does not grow with the
// size of the table. Main thread only.

#include <cstdint>
#include <vector>

#include "configui/device_tree.h"
#include "configui/item_selection.h"

namespace pvex {

class LiveView {
 public:
  LiveView(CTreeDevices& tree, ItemSelection& selection, PageSets& pageSets, PageArea& pageArea)
      : tree_(tree), selection_(selection), pageSets_(pageSets), pageArea_(pageArea) {}

  void Tick(DeviceTable& table, const TreeOptions& options, uint32_t nowMs);
  // The tab icons are drawn anew on the next tick (a new selection, a rebuilt tree).
  void ForgetTabIcons() { tabIcons_.clear(); }

 private:
  void AddSwitchedOnInputs(DeviceTable& table);
  void UpdateIcons(DeviceTable& table);
  void UpdateTabIcons();

  CTreeDevices& tree_;
  ItemSelection& selection_;
  PageSets& pageSets_;
  PageArea& pageArea_;
  std::vector<TreeItem> visible_;  // reused between ticks
  std::vector<int8_t> tabIcons_;   // per tab of the shown set: -1 unknown, 0 not set, 1 set
  PageSetId tabIconsSet_ = PageSetId::kNone;
  uint32_t lastTickMs_ = 0;
  bool ticked_ = false;
};

}  // namespace pvex
