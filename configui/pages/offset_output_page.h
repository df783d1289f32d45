#pragma once

// The Offset Output page (template 2126) of direct and multiplexed outputs: the offset (or the
// address, shown only) whose value lights the lamp, the size read there, and the test of the
// value (a bit mask or a comparison).

#include "configui/fields/hex_field.h"
#include "configui/pages/item_page.h"
#include "configui/pages/lamp_condition_fields.h"

namespace pvex {

class OffsetOutputPage final : public ItemPage {
 public:
  OffsetOutputPage(PageSetId set, PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  OffsetOutputSettings* Record(CDevice& device, size_t index) const;
  void ShowSource(const OffsetOutputSettings& record);
  void ClearAll();

  HexField offset_;
  HexField address_;
  LampConditionFields condition_;
};

}  // namespace pvex
