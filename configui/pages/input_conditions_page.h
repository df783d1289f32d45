#pragma once

// The Conditions page of an input (template 2121): which of the input's action tabs run (three
// toggles on the flags of executeTabs), the fast rotary threshold (a slider field, 0 to 100 ms),
// the multiplier of fast turns and the notes.

#include "configui/fields/slider_field.h"
#include "configui/pages/item_page.h"

namespace pvex {

class InputConditionsPage final : public ItemPage {
 public:
  InputConditionsPage(PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  // Shows a record's settings in the controls.
  void ShowRecord(const InputConditions& record);
  void ClearAll();

  SliderField threshold_;
};

}  // namespace pvex
