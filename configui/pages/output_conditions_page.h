#pragma once

// The Conditions page (template 2122) of direct outputs, multiplexed outputs and ports: which
// source lights the lamp (the "Token Tab" and "Offset Tab" toggles on executeTabs), lamp test,
// inversion, the brightness level (a slider field, 0 to 10) and the notes. A port's page also
// switches its displays on ("Override all segment settings.") and has no offset source and no
// inversion. On the direct set the level is neither shown nor edited: it shows "10", disabled.
//
// "Lamp Test" is momentary: show item leaves it alone, and leaving the item unchecks it (the
// window switches the stored lampTest off).

#include "configui/fields/slider_field.h"
#include "configui/pages/item_page.h"

namespace pvex {

class OutputConditionsPage final : public ItemPage {
 public:
  OutputConditionsPage(PageSetId set, PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;
  void OnLeaveItem() override;

 private:
  // The conditions record of the item in this page's set.
  OutputConditions* Record(CDevice& device, size_t index) const;
  // Enables the controls this set edits while an item is selected; disables them all without.
  void EnableControls(bool selected);
  void ShowRecord(const OutputConditions& record);
  void ClearAll();

  SliderField level_;
};

}  // namespace pvex
