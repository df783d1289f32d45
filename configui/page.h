#pragma once

// One page of a page set: the logic behind one dialog template. A page loads its controls
// from the selected item's settings (ShowItem), writes every change of a control into the
// settings at once (OnControlEvent), and does nothing while no item is selected.

#include "configui/page_controls.h"

namespace pvex {

class Page {
 public:
  virtual ~Page() = default;
  // Loads every control from the selected item (the empty, disabled state without one).
  virtual void ShowItem() = 0;
  // Rewrites the status text after the item's flags changed.
  virtual void RefreshStatus() = 0;
  // What the user did to one of the page's controls.
  virtual void OnControlEvent(int id, ControlEvent event) = 0;
  // Whether the record this page edits is set for the selected item (the tab's icon).
  virtual bool RecordIsSet() { return false; }
  // The page became visible or was hidden (its tab, its page set or the window).
  virtual void OnShown(bool /*shown*/) {}
  // The tree selection is about to change, or the window closes: momentary states end
  // (key recording, lamp test toggles).
  virtual void OnLeaveItem() {}
  // The window's timer ticked while the page's set is shown: pages that show live states
  // refresh them here. Runs on the window's thread; it must stay cheap.
  virtual void OnTick() {}
};

}  // namespace pvex
