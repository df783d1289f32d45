#pragma once

// What the pages of an input, output or port have in common: the item they edit (looked up at
// every event), the title and status text, and the one way they write settings.
//
// While a page fills its controls in ShowItem, the text changes that filling raises are not
// stored: the controls show what the settings hold. Every other change is written into the
// selected item's settings at once, through ChangeSettings (the workers read them meanwhile),
// and an event that arrives with nothing selected changes nothing.

#include <utility>

#include "configui/configui_ids.h"
#include "configui/fields/slider_field.h"
#include "configui/page.h"
#include "configui/page_context.h"
#include "configui/page_controls.h"
#include "configui/pages/item_page_text.h"
#include "configui/pages/selected_item.h"
#include "devices/settings_change.h"
#include "widgets/layout.h"

namespace pvex {

class ItemPage : public Page {
 public:
  void RefreshStatus() override { ShowItemPageStatus(controls_, context_, set_); }

 protected:
  // Anchors what every item page has: the title and status along the top, the frame and the
  // notes stretched with the page, "Clear All" in the bottom right corner.
  ItemPage(PageSetId set, PageControls& controls, PageContext& context)
      : set_(set), controls_(controls), context_(context) {
    controls_.SetAnchors(IDC_PAGE_TITLE, kAnchorLeft | kAnchorTop | kAnchorRight);
    controls_.SetAnchors(IDC_PAGE_STATUS, kAnchorTop | kAnchorRight);
    controls_.SetAnchors(IDC_PAGE_FRAME, kAnchorAll);
    controls_.SetAnchors(IDC_PAGE_NOTES, kAnchorAll);
    controls_.SetAnchors(IDC_CLEAR_ALL, kAnchorRight | kAnchorBottom);
  }

  SelectedItem Selected() const { return SelectedItemOf(context_, set_); }
  bool filling() const { return filling_; }
  void ShowTitleAndStatus() {
    ShowItemPageTitle(controls_, context_, set_);
    ShowItemPageStatus(controls_, context_, set_);
  }

  // Runs change(device, index) on the selected item under ChangeSettings; false when nothing is
  // selected or the page is filling its controls. `change` only assigns settings fields.
  template <class Change>
  bool Store(Change&& change) {
    const SelectedItem item = Selected();
    if (!item || filling_) return false;
    ChangeSettings(*item.device, [&] { std::forward<Change>(change)(*item.device, item.index); });
    return true;
  }

  // Forwards an event of one of a slider field's controls; after a change of its edit, stores
  // the slider's position with assign(device, index, position). The field's own rules rest
  // while show item fills the controls. True when the event was the field's.
  template <class Assign>
  bool OnSliderFieldEvent(SliderField& field, int id, ControlEvent event, Assign&& assign) {
    if (!field.Owns(id)) return false;
    if (!filling_ && field.OnControlEvent(id, event)) {
      const int position = field.position();
      Store([&](CDevice& device, size_t index) { assign(device, index, position); });
    }
    return true;
  }

  // Stores the notes edit (2019) into the notes of the page's record, one of `records`.
  template <class Record, size_t N>
  void StoreNotes(Record (CDevice::*records)[N]) {
    Store([&, notes = controls_.Text(IDC_PAGE_NOTES)](CDevice& device, size_t index) {
      (device.*records)[index].notes = notes;
    });
  }

  // Marks the page as filling its controls for as long as it lives.
  class Filling {
   public:
    explicit Filling(ItemPage& page) : page_(page) { page_.filling_ = true; }
    ~Filling() { page_.filling_ = false; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

   private:
    ItemPage& page_;
  };

  const PageSetId set_;
  PageControls& controls_;
  PageContext& context_;

 private:
  bool filling_ = false;
};

}  // namespace pvex
