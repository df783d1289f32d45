/*
 * Edits the offset that lights a direct or multiplexed output: its hex offset, the read size (1,
 * 2, 4 or 8 bytes), the lamp condition and notes. ShowItem fills the controls from the selected
 * item's record, or from a default-constructed record when there is none. OnControlEvent gives
 * condition controls to LampConditionFields, whose edits are applied with ApplyLampConditionEdit.
 * Every other change is written to the record through Store. The address field is only displayed
 * and never enabled.
 */
#include "configui/pages/offset_output_page.h"

#include <iterator>
#include <optional>
#include <string>

#include "configui/configui_ids.h"

namespace pvex {
namespace {

struct SizeEntry {
  const char* text;
  uint8_t size;
};
// Entry order matches the combo's item order, so a combo index maps back to kSizes[index].size.
constexpr SizeEntry kSizes[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}};

// The size combo's entry of a stored size; any other value shows "1".
int SizeEntryOf(uint8_t size) {
  // A stored size of 4 gives entry 2; a stored 3 matches nothing and falls back to entry 0.
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    if (kSizes[i].size == size) return static_cast<int>(i);
  }
  return 0;
}

// Controls enabled only while the selected item has an offset record; the condition fields handle
// their own state.
constexpr int kEnabledWithItem[] = {IDC_OFFSET_OUTPUT_OFFSET, IDC_OFFSET_OUTPUT_SIZE, IDC_PAGE_NOTES, IDC_CLEAR_ALL};

}  // namespace

OffsetOutputPage::OffsetOutputPage(PageSetId set, PageControls& controls, PageContext& context)
    : ItemPage(set, controls, context),
      offset_({&controls, IDC_OFFSET_OUTPUT_OFFSET}),
      address_({&controls, IDC_OFFSET_OUTPUT_ADDRESS}),
      condition_(controls, context.boxes(),
                 {IDC_OFFSET_OUTPUT_GROUP, IDC_OFFSET_OUTPUT_MASK_RADIO, IDC_OFFSET_OUTPUT_COMPARE_RADIO,
                  IDC_OFFSET_OUTPUT_MASK_OP, IDC_OFFSET_OUTPUT_MASK, IDC_OFFSET_OUTPUT_COMPARE_OP,
                  IDC_OFFSET_OUTPUT_COMPARE_VALUE}) {
  controls_.ClearList(IDC_OFFSET_OUTPUT_SIZE);
  // Each combo item carries its byte size as item data alongside its text.
  for (const SizeEntry& entry : kSizes) controls_.AddListItem(IDC_OFFSET_OUTPUT_SIZE, entry.text, entry.size);
  // The address only shows what a file holds.
  controls_.Enable(address_.id(), false);
}

OffsetOutputSettings* OffsetOutputPage::Record(CDevice& device, size_t index) const {
  // Both member arrays and the set go to OutputRecordOf; a null result is treated by callers as no
  // record.
  return OutputRecordOf(set_, device, index, &CDevice::directOutputOffsets, &CDevice::muxOutputOffsets);
}

void OffsetOutputPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  const OffsetOutputSettings* record = item ? Record(*item.device, item.index) : nullptr;
  for (int id : kEnabledWithItem) controls_.Enable(id, record != nullptr);
  if (record == nullptr) {
    // Without a record the source controls still show a default record's values.
    ShowSource(OffsetOutputSettings());
    condition_.ShowEmpty();
    controls_.SetText(IDC_PAGE_NOTES, std::string());
    return;
  }
  ShowSource(*record);
  condition_.Show(*record);
  controls_.SetText(IDC_PAGE_NOTES, record->notes);
}

void OffsetOutputPage::ShowSource(const OffsetOutputSettings& record) {
  offset_.Show(record.offset);
  address_.Show(record.address);
  controls_.SelectListItem(IDC_OFFSET_OUTPUT_SIZE, SizeEntryOf(record.size));
}

void OffsetOutputPage::OnControlEvent(int id, ControlEvent event) {
  if (condition_.Owns(id)) {
    // Condition events are consumed even with no selection; they are simply not stored then.
    if (!Selected()) return;
    if (const std::optional<LampConditionEdit> edit = condition_.OnControlEvent(id, event)) {
      Store([&](CDevice& device, size_t index) { ApplyLampConditionEdit(*Record(device, index), *edit); });
    }
    return;
  }
  // Generic over the member pointer so one helper stores offsets, addresses, sizes and notes.
  const auto store = [&](auto OffsetOutputSettings::*field, auto value) {
    Store([&](CDevice& device, size_t index) { Record(device, index)->*field = value; });
  };
  switch (event) {
    case ControlEvent::kTextChanged:
      if (id == offset_.id()) store(&OffsetOutputSettings::offset, offset_.Value());
      if (id == address_.id()) store(&OffsetOutputSettings::address, address_.Value());
      if (id == IDC_PAGE_NOTES) store(&OffsetOutputSettings::notes, controls_.Text(id));
      return;
    case ControlEvent::kSelectionChanged:
      if (id == IDC_OFFSET_OUTPUT_SIZE) {
        const int entry = controls_.SelectedListItem(id);
        // The range check guards against -1 (no entry selected) before indexing kSizes.
        if (entry >= 0 && entry < static_cast<int>(std::size(kSizes))) {
          store(&OffsetOutputSettings::size, kSizes[entry].size);
        }
      }
      return;
    case ControlEvent::kClicked:
      if (id == IDC_CLEAR_ALL) ClearAll();
      return;
    default:
      return;
  }
}

void OffsetOutputPage::ClearAll() {
  if (!Selected()) return;
  {
    Filling filling(*this);
    ShowSource(OffsetOutputSettings());
    condition_.ShowCleared();
    controls_.SetText(IDC_PAGE_NOTES, std::string());
  }
  Store([this](CDevice& device, size_t index) { Record(device, index)->Reset(); });
}

bool OffsetOutputPage::RecordIsSet() {
  const SelectedItem item = Selected();
  const OffsetOutputSettings* record = item ? Record(*item.device, item.index) : nullptr;
  // False when nothing is selected or the set has no offset record.
  return record != nullptr && record->IsSet();
}

}  // namespace pvex
