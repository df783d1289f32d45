#pragma once

// The FS Token Output page (template 2115) of direct and multiplexed outputs: the token variable
// that lights the lamp, chosen with the token picker and found again by its stored name, and the
// test of its value (a bit mask or a comparison).

#include "configui/pages/item_page.h"
#include "configui/pages/lamp_condition_fields.h"
#include "simdata/catalogue.h"

namespace pvex {

class TokenOutputPage final : public ItemPage {
 public:
  TokenOutputPage(PageSetId set, PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  TokenOutputSettings* Record(CDevice& device, size_t index) const;
  // The token's name and description, or empty texts without one.
  void ShowToken(const TokenEntry* token);
  void PickToken();
  void ClearAll();

  LampConditionFields condition_;
};

}  // namespace pvex
