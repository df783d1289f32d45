/*
 * Drives the lamp condition controls of an output page. The constructor groups the four value
 * controls and fills both operator combos. ShowValues, ShowEmpty and ShowCleared put values into
 * the controls, and OnControlEvent turns a user edit into a LampConditionEdit for the page to
 * store. ShowMode alone enables the value controls: it disables the whole group and then
 * re-enables only the chosen mode's two controls.
 */
#include "configui/pages/lamp_condition_fields.h"

#include <iterator>

#include "widgets/numeric_rules.h"

namespace pvex {
namespace {

// An entry index of a combo, or -1 (none) for a stored index the combo does not offer.
template <size_t N>
int EntryOf(uint8_t index, const char* const (&)[N]) {
  // With the two mask operators, a stored 1 selects entry 1 and a stored 2 selects nothing (-1).
  return index < N ? index : -1;
}

template <size_t N>
void FillCombo(PageControls& controls, int id, const char* const (&entries)[N]) {
  controls.ClearList(id);
  // Each entry's item data is its index, the same number the record stores.
  for (size_t i = 0; i < N; ++i) controls.AddListItem(id, entries[i], static_cast<intptr_t>(i));
}

}  // namespace

LampConditionFields::LampConditionFields(PageControls& controls, MessageBoxes& boxes, const Ids& ids)
    : controls_(controls),
      ids_(ids),
      mask_({&controls, ids.mask}),
      compareValue_({&controls, &boxes, ids.compareValue, NumericRules{9, 4, true, std::nullopt, std::nullopt}}) {
  // The group lets ShowMode and ShowEmpty disable all four controls in one call.
  controls_.DefineGroup(ids_.group, {ids_.maskOp, ids_.mask, ids_.compareOp, ids_.compareValue});
  FillCombo(controls_, ids_.maskOp, kLampMaskOperators);
  FillCombo(controls_, ids_.compareOp, kLampCompareOperators);
}

bool LampConditionFields::Owns(int id) const {
  return id == ids_.maskRadio || id == ids_.compareRadio || id == ids_.maskOp || id == ids_.mask ||
         id == ids_.compareOp || id == ids_.compareValue;
}

void LampConditionFields::ShowValues(uint8_t mode, uint8_t maskOp, uint32_t mask, uint8_t compareOp,
                                     double compareValue) {
  // Re-enables the radios that ShowEmpty may have disabled.
  controls_.Enable(ids_.maskRadio, true);
  controls_.Enable(ids_.compareRadio, true);
  ShowMode(mode);
  controls_.SelectListItem(ids_.maskOp, EntryOf(maskOp, kLampMaskOperators));
  controls_.SelectListItem(ids_.compareOp, EntryOf(compareOp, kLampCompareOperators));
  mask_.Show(mask);
  controls_.SetText(ids_.compareValue, FormatNumber(compareValue, compareValue_.rules().decimalPlaces));
}

void LampConditionFields::ShowEmpty() {
  // The radios are unchecked and disabled after ShowValues, because ShowValues goes through
  // ShowMode, which checks the bit mask radio.
  ShowValues(kLampModeBitMask, 0, 0, 0, 0);
  for (int id : {ids_.maskRadio, ids_.compareRadio}) {
    controls_.SetCheck(id, false);
    controls_.Enable(id, false);
  }
  // ShowMode enabled the mask controls; disabling the group turns them off again.
  controls_.Enable(ids_.group, false);
}

void LampConditionFields::ShowCleared() { ShowValues(kLampModeBitMask, 0, 0, 0, 0); }

void LampConditionFields::ShowMode(uint8_t mode) {
  controls_.SetCheck(ids_.maskRadio, mode == kLampModeBitMask);
  controls_.SetCheck(ids_.compareRadio, mode == kLampModeCompare);
  // Disabling all four first means a mode switch leaves the other mode's controls off; a mode
  // matching neither radio leaves all four off.
  controls_.Enable(ids_.group, false);
  if (mode == kLampModeBitMask) {
    controls_.Enable(ids_.maskOp, true);
    controls_.Enable(ids_.mask, true);
  } else if (mode == kLampModeCompare) {
    controls_.Enable(ids_.compareOp, true);
    controls_.Enable(ids_.compareValue, true);
  }
}

std::optional<LampConditionEdit> LampConditionFields::OnControlEvent(int id, ControlEvent event) {
  using Field = LampConditionEdit::Field;
  // A radio click updates the controls at once and reports the new mode: 0 for bit mask, 1 for
  // comparison.
  if (event == ControlEvent::kClicked && (id == ids_.maskRadio || id == ids_.compareRadio)) {
    const uint8_t mode = id == ids_.maskRadio ? kLampModeBitMask : kLampModeCompare;
    ShowMode(mode);
    return LampConditionEdit{Field::kMode, mode, 0};
  }
  if (event == ControlEvent::kSelectionChanged && (id == ids_.maskOp || id == ids_.compareOp)) {
    const int entry = controls_.SelectedListItem(id);
    const int count = id == ids_.maskOp ? static_cast<int>(std::size(kLampMaskOperators))
                                        : static_cast<int>(std::size(kLampCompareOperators));
    // Ignores no selection (-1) and any index outside the operator table.
    if (entry < 0 || entry >= count) return std::nullopt;
    return LampConditionEdit{id == ids_.maskOp ? Field::kMaskOp : Field::kCompareOp, static_cast<uint32_t>(entry), 0};
  }
  if (event == ControlEvent::kTextChanged && id == ids_.mask) return LampConditionEdit{Field::kMask, mask_.Value(), 0};
  if (event == ControlEvent::kTextChanged && id == ids_.compareValue) {
    const std::optional<double> value = compareValue_.Value();
    // Text that the field does not read as a number yields no edit, so the record keeps its last
    // value.
    if (!value) return std::nullopt;
    return LampConditionEdit{Field::kCompareValue, 0, *value};
  }
  // Losing focus lets the field apply its rules to the edit; nothing is returned to store.
  if (event == ControlEvent::kFocusLost && id == ids_.compareValue) compareValue_.OnFocusLost();
  return std::nullopt;
}

}  // namespace pvex
