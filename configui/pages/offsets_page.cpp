/*
 * Edits an input's offset actions, one Side each for press and release. Each Side bundles its
 * control IDs, field helpers and member pointers into OffsetSettings, so one set of methods serves
 * both sides by reading and writing record.*member. ShowItem fills each side from the selected
 * input's record, or from a default record when nothing is selected. ShowAction checks the radio
 * matching the stored action and enables only that action's controls. OnControlEvent offers each
 * event to both sides before notes, Clear All and Test, then refreshes the Test button whenever a
 * side or Clear All changed the record.
 */
#include "configui/pages/offsets_page.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "configui/configui_ids.h"
#include "engine/offset_actions.h"
#include "widgets/digits.h"

namespace pvex {
namespace {

// Action codes equal the radio indices in Side::radios, so ShowAction and OnSideEvent convert
// between them by position alone.
constexpr uint8_t kActionBitMask = 0;
constexpr uint8_t kActionSetValue = 1;
constexpr uint8_t kActionIncrement = 2;
constexpr uint8_t kActionDecrement = 3;

struct SizeEntry {
  const char* text;
  uint8_t size;
};
// Combo index i stands for kSizes[i].size.
constexpr SizeEntry kSizes[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}};
// The stored mask operator is the index into this array: 0 for AND, 1 for OR.
constexpr const char* kMaskOperators[] = {"AND", "OR"};

// The size combo's entry of a stored size; any other value shows "1".
int SizeEntryOf(uint8_t size) {
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    if (kSizes[i].size == size) return static_cast<int>(i);
  }
  return 0;
}

constexpr SpinnerRange kStepSpinner{/*minimum=*/0, /*maximum=*/kMaxOffsetStep, /*step=*/1};

// The set-value fields: 9 whole digits, 4 decimals, negative allowed, no range.
NumericRules SetValueRules() { return NumericRules{9, 4, true, std::nullopt, std::nullopt}; }

// What an increment or decrement edit's text stores.
uint32_t StepOf(const std::string& text) {
  // A missing leading integer stores 0, a negative one stores 0, and 70000 is clamped to 65535.
  return static_cast<uint32_t>(std::clamp<int64_t>(LeadingInteger(text).value_or(0), 0, kMaxOffsetStep));
}

}  // namespace

OffsetsPage::OffsetsPage(PageControls& controls, PageContext& context)
    : ItemPage(PageSetId::kInput, controls, context),
      sides_{Side{IDC_OFFSETS_PRESS_GROUP,
                  IDC_OFFSETS_PRESS_SIZE,
                  IDC_OFFSETS_PRESS_MASK_OP,
                  {IDC_OFFSETS_PRESS_MASK_RADIO, IDC_OFFSETS_PRESS_SET_RADIO, IDC_OFFSETS_PRESS_INCREMENT_RADIO,
                   IDC_OFFSETS_PRESS_DECREMENT_RADIO},
                  IDC_OFFSETS_PRESS_INCREMENT,
                  IDC_OFFSETS_PRESS_INCREMENT_SPIN,
                  IDC_OFFSETS_PRESS_DECREMENT,
                  IDC_OFFSETS_PRESS_DECREMENT_SPIN,
                  HexField({&controls, IDC_OFFSETS_PRESS_OFFSET}),
                  HexField({&controls, IDC_OFFSETS_PRESS_ADDRESS}),
                  HexField({&controls, IDC_OFFSETS_PRESS_MASK}),
                  NumericField({&controls, &context.boxes(), IDC_OFFSETS_PRESS_SET_VALUE, SetValueRules()}),
                  &OffsetSettings::pressOffset,
                  &OffsetSettings::pressAddress,
                  &OffsetSettings::pressSize,
                  &OffsetSettings::pressMaskOp,
                  &OffsetSettings::pressMask,
                  &OffsetSettings::pressAction,
                  &OffsetSettings::pressSetValue,
                  &OffsetSettings::pressIncrement,
                  &OffsetSettings::pressDecrement},
             Side{IDC_OFFSETS_RELEASE_GROUP,
                  IDC_OFFSETS_RELEASE_SIZE,
                  IDC_OFFSETS_RELEASE_MASK_OP,
                  {IDC_OFFSETS_RELEASE_MASK_RADIO, IDC_OFFSETS_RELEASE_SET_RADIO, IDC_OFFSETS_RELEASE_INCREMENT_RADIO,
                   IDC_OFFSETS_RELEASE_DECREMENT_RADIO},
                  IDC_OFFSETS_RELEASE_INCREMENT,
                  IDC_OFFSETS_RELEASE_INCREMENT_SPIN,
                  IDC_OFFSETS_RELEASE_DECREMENT,
                  IDC_OFFSETS_RELEASE_DECREMENT_SPIN,
                  HexField({&controls, IDC_OFFSETS_RELEASE_OFFSET}),
                  HexField({&controls, IDC_OFFSETS_RELEASE_ADDRESS}),
                  HexField({&controls, IDC_OFFSETS_RELEASE_MASK}),
                  NumericField({&controls, &context.boxes(), IDC_OFFSETS_RELEASE_SET_VALUE, SetValueRules()}),
                  &OffsetSettings::releaseOffset,
                  &OffsetSettings::releaseAddress,
                  &OffsetSettings::releaseSize,
                  &OffsetSettings::releaseMaskOp,
                  &OffsetSettings::releaseMask,
                  &OffsetSettings::releaseAction,
                  &OffsetSettings::releaseSetValue,
                  &OffsetSettings::releaseIncrement,
                  &OffsetSettings::releaseDecrement}} {
  // The two sides differ only in control IDs and member pointers, so one loop sets up both.
  for (Side& side : sides_) {
    // The group lists the controls used by one action only, so ShowAction can disable them all at
    // once.
    controls_.DefineGroup(side.group,
                          {side.maskOp, side.mask.id(), side.setValue.id(), side.increment, side.decrement});
    controls_.ClearList(side.size);
    for (const SizeEntry& entry : kSizes) controls_.AddListItem(side.size, entry.text, entry.size);
    controls_.ClearList(side.maskOp);
    for (size_t i = 0; i < std::size(kMaskOperators); ++i) {
      controls_.AddListItem(side.maskOp, kMaskOperators[i], static_cast<intptr_t>(i));
    }
    // Increment and decrement edits get a digits filter and a spinner capped at kMaxOffsetStep,
    // matching the clamp in StepOf.
    for (int edit : {side.increment, side.decrement}) controls_.SetEditFilter(edit, std::make_shared<DigitsFilter>());
    controls_.SetSpinner(side.incrementSpin, side.increment, kStepSpinner);
    controls_.SetSpinner(side.decrementSpin, side.decrement, kStepSpinner);
    controls_.Enable(side.address.id(), false);
  }
  controls_.SetAnchors(IDC_OFFSETS_TEST, kAnchorRight | kAnchorBottom);  // beside "Clear All"
}

void OffsetsPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  // One static default record lets the no-selection case use the same fill path as a real record.
  static const OffsetSettings kCleared;
  const OffsetSettings& record = item ? item.device->inputOffsets[item.index] : kCleared;
  for (Side& side : sides_) ShowSide(side, record, bool(item));
  controls_.SetText(IDC_PAGE_NOTES, record.notes);
  controls_.Enable(IDC_PAGE_NOTES, bool(item));
  controls_.Enable(IDC_CLEAR_ALL, bool(item));
  ShowTestButton();
}

void OffsetsPage::ShowSide(Side& side, const OffsetSettings& record, bool enabled) {
  // Controls valid for every action; the action-specific ones are left to ShowAction or to
  // disabling the group.
  for (int id : {side.offset.id(), side.size, side.radios[0], side.radios[1], side.radios[2], side.radios[3],
                 side.incrementSpin, side.decrementSpin}) {
    controls_.Enable(id, enabled);
  }
  side.offset.Show(record.*side.offsetValue);
  side.address.Show(record.*side.addressValue);
  controls_.SelectListItem(side.size, SizeEntryOf(record.*side.sizeValue));
  // A stored operator beyond OR selects -1, so the combo shows no entry rather than a wrong one.
  controls_.SelectListItem(side.maskOp,
                           record.*side.maskOpValue < std::size(kMaskOperators) ? record.*side.maskOpValue : -1);
  side.mask.Show(record.*side.maskValue);
  // The set value is formatted with the field's four decimal places.
  controls_.SetText(side.setValue.id(), FormatNumber(record.*side.setValueValue, side.setValue.rules().decimalPlaces));
  controls_.SetText(side.increment, std::to_string(record.*side.incrementValue));
  controls_.SetText(side.decrement, std::to_string(record.*side.decrementValue));
  if (enabled) {
    ShowAction(side, record.*side.action);
  } else {
    // With nothing selected no radio stays checked and every action control is disabled.
    for (int radio : side.radios) controls_.SetCheck(radio, false);
    controls_.Enable(side.group, false);
  }
}

void OffsetsPage::ShowAction(Side& side, uint8_t action) {
  // For action 2 only the increment radio is checked and only the increment edit is enabled; the
  // spinners stay as ShowSide left them.
  for (size_t i = 0; i < side.radios.size(); ++i) controls_.SetCheck(side.radios[i], i == action);
  controls_.Enable(side.group, false);
  switch (action) {
    case kActionBitMask:
      controls_.Enable(side.maskOp, true);
      controls_.Enable(side.mask.id(), true);
      return;
    case kActionSetValue:
      controls_.Enable(side.setValue.id(), true);
      return;
    case kActionIncrement:
      controls_.Enable(side.increment, true);
      return;
    case kActionDecrement:
      controls_.Enable(side.decrement, true);
      return;
    default:  // a number no radio stands for, from a file: nothing to enable
      return;
  }
}

void OffsetsPage::OnControlEvent(int id, ControlEvent event) {
  for (Side& side : sides_) {
    // A side claims only events from its own controls, so the release side sees an event only if
    // the press side did not claim it.
    if (OnSideEvent(side, id, event)) {
      ShowTestButton();
      return;
    }
  }
  if (id == IDC_PAGE_NOTES && event == ControlEvent::kTextChanged) {
    StoreNotes(&CDevice::inputOffsets);
  } else if (id == IDC_CLEAR_ALL && event == ControlEvent::kClicked) {
    ClearAll();
    ShowTestButton();
  } else if (id == IDC_OFFSETS_TEST && event == ControlEvent::kClicked) {
    Test();
  }
}

bool OffsetsPage::OnSideEvent(Side& side, int id, ControlEvent event) {
  for (size_t action = 0; action < side.radios.size(); ++action) {
    if (id != side.radios[action]) continue;
    // The radio's event is claimed even when not a click or with nothing selected; the action is
    // then neither shown nor stored.
    if (event == ControlEvent::kClicked && Selected()) {
      ShowAction(side, static_cast<uint8_t>(action));
      Store([&](CDevice& device, size_t index) {
        device.inputOffsets[index].*side.action = static_cast<uint8_t>(action);
      });
    }
    return true;
  }
  const auto store = [&](auto OffsetSettings::*field, auto value) {
    Store([&](CDevice& device, size_t index) { device.inputOffsets[index].*field = value; });
  };
  if (event == ControlEvent::kTextChanged) {
    if (id == side.offset.id()) store(side.offsetValue, side.offset.Value());
    if (id == side.address.id()) store(side.addressValue, side.address.Value());
    if (id == side.mask.id()) store(side.maskValue, side.mask.Value());
    if (id == side.setValue.id()) {
      // A set-value text the field cannot read as a number is not stored, so the record keeps its
      // last valid value.
      if (const std::optional<double> value = side.setValue.Value()) store(side.setValueValue, *value);
    }
    if (id == side.increment) store(side.incrementValue, StepOf(controls_.Text(id)));
    if (id == side.decrement) store(side.decrementValue, StepOf(controls_.Text(id)));
  }
  // Losing focus passes to the numeric field, which handles its own text then.
  if (event == ControlEvent::kFocusLost && id == side.setValue.id()) side.setValue.OnFocusLost();
  if (event == ControlEvent::kSelectionChanged) {
    const int entry = controls_.SelectedListItem(id);
    // Both checks reject -1, which SelectedListItem returns when nothing is selected.
    if (id == side.size && entry >= 0 && entry < static_cast<int>(std::size(kSizes))) {
      store(side.sizeValue, kSizes[entry].size);
    }
    if (id == side.maskOp && entry >= 0 && entry < static_cast<int>(std::size(kMaskOperators))) {
      store(side.maskOpValue, static_cast<uint8_t>(entry));
    }
  }
  // The claim covers every event on these controls, stored or not; group, radio-less and spinner
  // IDs are not claimed here.
  return id == side.offset.id() || id == side.address.id() || id == side.mask.id() || id == side.setValue.id() ||
         id == side.increment || id == side.decrement || id == side.size || id == side.maskOp;
}

void OffsetsPage::ClearAll() {
  if (!Selected()) return;
  for (Side& side : sides_) {
    // Each side's controls are reset to a cleared record: offset 0, mask 0, size "1", AND, the
    // bit-mask action, and zero set, increment and decrement values.
    side.offset.Show(0);
    side.mask.Show(0);
    controls_.SelectListItem(side.size, 0);
    controls_.SelectListItem(side.maskOp, 0);
    ShowAction(side, kActionBitMask);
    controls_.SetText(side.setValue.id(), "0");
    controls_.SetText(side.increment, "0");
    controls_.SetText(side.decrement, "0");
  }
  controls_.SetText(IDC_PAGE_NOTES, std::string());
  // The record is reset only after every control shows its cleared value.
  Store([](CDevice& device, size_t index) { device.inputOffsets[index].Reset(); });
}

void OffsetsPage::ShowTestButton() {
  const SelectedItem item = Selected();
  bool acts = false;
  if (item) {
    const OffsetSettings& record = item.device->inputOffsets[item.index];
    // Test is enabled when either the press or the release offset and size would act, as
    // OffsetActionActs reports.
    acts = OffsetActionActs(record.pressOffset, record.pressSize) ||
           OffsetActionActs(record.releaseOffset, record.releaseSize);
  }
  controls_.Enable(IDC_OFFSETS_TEST, acts);
}

void OffsetsPage::Test() {
  // The beep tells the user the test could not be started; with nothing selected Test does
  // nothing.
  if (Selected() && !context_.TestSelectedInput(InputTestKind::kOffsets)) controls_.Beep();
}

bool OffsetsPage::RecordIsSet() {
  const SelectedItem item = Selected();
  return item && item.device->inputOffsets[item.index].IsSet();
}

}  // namespace pvex
