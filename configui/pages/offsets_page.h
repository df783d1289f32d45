#pragma once

// The Offsets page of an input (template 2125): on press and on release, an offset of the
// simulator's data changed by one action: a bit mask (AND or OR), a value set, an increment or
// a decrement. Each side's radio buttons choose the action and enable its controls (the side's
// control group holds them all). "Test" asks the input worker to apply the press action, then
// the release action (PageContext::TestSelectedInput); it is enabled while either side's action
// would read and write an offset.

#include <array>
#include <cstdint>

#include "configui/fields/hex_field.h"
#include "configui/fields/numeric_field.h"
#include "configui/pages/item_page.h"

namespace pvex {

// The largest increment or decrement stored (the spinners' maximum).
inline constexpr uint32_t kMaxOffsetStep = 65535;

class OffsetsPage final : public ItemPage {
 public:
  OffsetsPage(PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  // The press or the release side: its controls and settings.
  struct Side {
    int group;
    int size;
    int maskOp;
    std::array<int, 4> radios;  // by action: bit mask, set value, increment, decrement
    int increment;
    int incrementSpin;
    int decrement;
    int decrementSpin;
    HexField offset;
    HexField address;
    HexField mask;
    NumericField setValue;
    uint32_t OffsetSettings::*offsetValue;
    uint32_t OffsetSettings::*addressValue;
    uint8_t OffsetSettings::*sizeValue;
    uint8_t OffsetSettings::*maskOpValue;
    uint32_t OffsetSettings::*maskValue;
    uint8_t OffsetSettings::*action;
    double OffsetSettings::*setValueValue;
    uint32_t OffsetSettings::*incrementValue;
    uint32_t OffsetSettings::*decrementValue;
  };

  void ShowSide(Side& side, const OffsetSettings& record, bool enabled);
  // Checks the action's radio and enables only that action's controls.
  void ShowAction(Side& side, uint8_t action);
  bool OnSideEvent(Side& side, int id, ControlEvent event);
  void ClearAll();
  // Enables "Test" when the selected input's offset actions would do something.
  void ShowTestButton();
  void Test();

  std::array<Side, 2> sides_;
};

}  // namespace pvex
