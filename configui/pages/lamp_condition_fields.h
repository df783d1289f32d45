#pragma once

// What the FS Token Output and Offset Output pages share: the test that lights the lamp from
// its source's value, either a bit mask (AND or XOR with a hex mask) or a comparison (an
// operator and a number). Two radio buttons choose the mode; the control group holds the four
// controls and enables only the chosen mode's two. The record of the selected output is the
// direct or the multiplexed one, by the page's set.

#include <cstdint>
#include <optional>

#include "configui/fields/hex_field.h"
#include "configui/fields/numeric_field.h"
#include "configui/page_controls.h"
#include "configui/ui_ports.h"
#include "devices/device.h"

namespace pvex {

class MessageBoxes;

inline constexpr uint8_t kLampModeBitMask = 0;
inline constexpr uint8_t kLampModeCompare = 1;

// The operator combos' entries, by the index stored.
inline constexpr const char* kLampMaskOperators[] = {"AND", "XOR"};
inline constexpr const char* kLampCompareOperators[] = {">", ">=", "<", "<=", "=", "!="};

// The record of the selected output in a page's set: direct outputs or multiplexed outputs.
template <class Record, size_t Direct, size_t Mux>
Record* OutputRecordOf(PageSetId set, CDevice& device, size_t index, Record (CDevice::*direct)[Direct],
                       Record (CDevice::*mux)[Mux]) {
  if (set == PageSetId::kDirectOutput && index < Direct) return &(device.*direct)[index];
  if (set == PageSetId::kMuxOutput && index < Mux) return &(device.*mux)[index];
  return nullptr;
}

// One change the user made to the condition, to be stored into the record.
struct LampConditionEdit {
  enum class Field : uint8_t { kMode, kMaskOp, kMask, kCompareOp, kCompareValue };
  Field field = Field::kMode;
  uint32_t number = 0;  // mode, operator index or mask
  double value = 0;     // the comparison value
};

// Stores an edit into a TokenOutputSettings or OffsetOutputSettings record.
template <class Record>
void ApplyLampConditionEdit(Record& record, const LampConditionEdit& edit) {
  switch (edit.field) {
    case LampConditionEdit::Field::kMode:
      record.mode = static_cast<uint8_t>(edit.number);
      return;
    case LampConditionEdit::Field::kMaskOp:
      record.maskOp = static_cast<uint8_t>(edit.number);
      return;
    case LampConditionEdit::Field::kMask:
      record.mask = edit.number;
      return;
    case LampConditionEdit::Field::kCompareOp:
      record.compareOp = static_cast<uint8_t>(edit.number);
      return;
    case LampConditionEdit::Field::kCompareValue:
      record.compareValue = edit.value;
      return;
  }
}

class LampConditionFields {
 public:
  struct Ids {
    int group;  // the hidden control group of the four controls below
    int maskRadio;
    int compareRadio;
    int maskOp;
    int mask;
    int compareOp;
    int compareValue;
  };
  LampConditionFields(PageControls& controls, MessageBoxes& boxes, const Ids& ids);

  bool Owns(int id) const;

  // Shows a record's condition: the stored mode's radio with its rule, the operators, the mask
  // as "0x%x" and the comparison value.
  template <class Record>
  void Show(const Record& record) {
    ShowValues(record.mode, record.maskOp, record.mask, record.compareOp, record.compareValue);
  }
  // Nothing selected: the cleared values, no radio checked, everything disabled.
  void ShowEmpty();
  // The cleared state of "Clear All": "Bit Mask :" with its rule, entries 0, mask and value 0.
  void ShowCleared();

  // An event of one of its controls while an output is selected: applies the control's rule
  // and returns the change to store, if any.
  std::optional<LampConditionEdit> OnControlEvent(int id, ControlEvent event);

 private:
  void ShowValues(uint8_t mode, uint8_t maskOp, uint32_t mask, uint8_t compareOp, double compareValue);
  // Checks the mode's radio and enables only its two controls; a mode no radio stands for
  // (from a file) checks none and enables nothing.
  void ShowMode(uint8_t mode);

  PageControls& controls_;
  Ids ids_;
  HexField mask_;
  NumericField compareValue_;
};

}  // namespace pvex
