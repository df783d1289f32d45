/*
 * Shows and stores the Conditions page settings of the selected input. The constructor turns the
 * three tab buttons into toggles and fills the multiplier combo once. ShowItem enables the page's
 * controls only while an input is selected and fills them inside a Filling scope, so the events
 * that filling raises store nothing. OnControlEvent tries the tab toggles first, then the
 * threshold slider field, then the other controls by id, and every change reaches the record
 * through Store.
 */
#include "configui/pages/input_conditions_page.h"

#include <cstddef>
#include <iterator>

#include "configui/configui_ids.h"

namespace pvex {
namespace {

// Pairs a tab toggle's control with its bit in executeTabs; a click sets or clears only that bit,
// so the other tabs' bits are kept.
struct TabToggle {
  int id;
  uint32_t flag;
};
constexpr TabToggle kTabToggles[] = {
    {IDC_INPUT_CONDITIONS_FS_KEYS_TAB, kInputTabFsKeys},
    {IDC_INPUT_CONDITIONS_SEND_KEYS_TAB, kInputTabSendKeys},
    {IDC_INPUT_CONDITIONS_OFFSETS_TAB, kInputTabOffsets},
};

// The multiplier combo's entries in order.
struct MultiplierEntry {
  const char* text;
  uint8_t multiplier;
};
// Entry i of the combo holds the multiplier 2 to the power i; the handler maps the selected entry
// index back through this table.
constexpr MultiplierEntry kMultipliers[] = {{"1x", 1}, {"2x", 2}, {"4x", 4}, {"8x", 8}};

// The entry of a stored multiplier; any value the page does not offer shows "1x".
int MultiplierEntryOf(uint8_t multiplier) {
  // A stored 4 gives entry 2, while a stored 3 or 0 matches nothing and falls back to entry 0.
  for (size_t i = 0; i < std::size(kMultipliers); ++i) {
    if (kMultipliers[i].multiplier == multiplier) return static_cast<int>(i);
  }
  return 0;
}

constexpr SliderRules kThresholdRules{/*minimum=*/0, /*maximum=*/100, /*intervals=*/10};

// These controls are disabled whenever no input is selected.
constexpr int kEnabledWithItem[] = {IDC_INPUT_CONDITIONS_FS_KEYS_TAB,
                                    IDC_INPUT_CONDITIONS_SEND_KEYS_TAB,
                                    IDC_INPUT_CONDITIONS_OFFSETS_TAB,
                                    IDC_INPUT_CONDITIONS_THRESHOLD_SLIDER,
                                    IDC_INPUT_CONDITIONS_THRESHOLD,
                                    IDC_INPUT_CONDITIONS_MULTIPLIER,
                                    IDC_PAGE_NOTES,
                                    IDC_CLEAR_ALL};

}  // namespace

InputConditionsPage::InputConditionsPage(PageControls& controls, PageContext& context)
    : ItemPage(PageSetId::kInput, controls, context),
      threshold_({&controls, IDC_INPUT_CONDITIONS_THRESHOLD_SLIDER, IDC_INPUT_CONDITIONS_THRESHOLD, kThresholdRules}) {
  for (const TabToggle& toggle : kTabToggles) controls_.MakeToggle(toggle.id);
  controls_.ClearList(IDC_INPUT_CONDITIONS_MULTIPLIER);
  for (const MultiplierEntry& entry : kMultipliers) {
    controls_.AddListItem(IDC_INPUT_CONDITIONS_MULTIPLIER, entry.text, entry.multiplier);
  }
}

void InputConditionsPage::ShowItem() {
  // Keeps the page marked as filling until ShowItem returns, so the checks, slider and text set by
  // ShowRecord are not written back.
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  for (int id : kEnabledWithItem) controls_.Enable(id, bool(item));
  // With nothing selected, the controls show a default-constructed record.
  ShowRecord(item ? item.device->inputConditions[item.index] : InputConditions());
}

void InputConditionsPage::ShowRecord(const InputConditions& record) {
  for (const TabToggle& toggle : kTabToggles) controls_.SetCheck(toggle.id, (record.executeTabs & toggle.flag) != 0);
  threshold_.Show(record.fastRotaryThreshold);
  controls_.SelectListItem(IDC_INPUT_CONDITIONS_MULTIPLIER, MultiplierEntryOf(record.multiplier));
  controls_.SetText(IDC_PAGE_NOTES, record.notes);
}

void InputConditionsPage::OnControlEvent(int id, ControlEvent event) {
  for (const TabToggle& toggle : kTabToggles) {
    // A non-click event on a toggle falls through to the checks below, where it matches nothing.
    if (id != toggle.id || event != ControlEvent::kClicked) continue;
    const bool on = controls_.IsChecked(id);
    Store([&](CDevice& device, size_t index) {
      uint32_t& tabs = device.inputConditions[index].executeTabs;
      tabs = on ? (tabs | toggle.flag) : (tabs & ~toggle.flag);
    });
    return;
  }
  // True means the id belonged to the slider field and the handler is done, whether or not a value
  // was stored.
  if (OnSliderFieldEvent(threshold_, id, event, [](CDevice& device, size_t index, int position) {
        device.inputConditions[index].fastRotaryThreshold = static_cast<uint8_t>(position);
      })) {
    return;
  }
  switch (id) {
    case IDC_INPUT_CONDITIONS_MULTIPLIER: {
      const int entry = controls_.SelectedListItem(id);
      // Ignores other events and any entry outside the table, such as -1 when nothing is selected.
      if (event != ControlEvent::kSelectionChanged || entry < 0 || entry >= static_cast<int>(std::size(kMultipliers))) {
        return;
      }
      Store([&](CDevice& device, size_t index) {
        device.inputConditions[index].multiplier = kMultipliers[entry].multiplier;
      });
      return;
    }
    case IDC_PAGE_NOTES:
      if (event == ControlEvent::kTextChanged) StoreNotes(&CDevice::inputConditions);
      return;
    case IDC_CLEAR_ALL:
      if (event == ControlEvent::kClicked) ClearAll();
      return;
    default:
      return;
  }
}

void InputConditionsPage::ClearAll() {
  if (!Selected()) return;
  // Shows the cleared record first; Store then resets the stored record and does nothing with no
  // input selected.
  ShowRecord(InputConditions());
  Store([](CDevice& device, size_t index) { device.inputConditions[index].Reset(); });
}

bool InputConditionsPage::RecordIsSet() {
  const SelectedItem item = Selected();
  // False with no input selected; otherwise the record decides through IsSet.
  return item && item.device->inputConditions[item.index].IsSet();
}

}  // namespace pvex
