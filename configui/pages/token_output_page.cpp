/*
 * Drives the token output page for direct or multiplexed outputs, with the set fixed at
 * construction. Record picks the output's TokenOutputSettings from the matching device array.
 * ShowItem looks the token up by its stored name and fills the lamp-condition fields through
 * condition_. Changes go back through Store: condition edits are applied by
 * ApplyLampConditionEdit, and the token is set only through the picker.
 */
#include "configui/pages/token_output_page.h"

#include <optional>
#include <string>

#include "configui/configui_ids.h"

namespace pvex {
namespace {

// Enabled only when the selected output has a record; the condition fields are enabled and
// disabled by condition_.
constexpr int kEnabledWithItem[] = {IDC_TOKEN_OUTPUT_PICK, IDC_PAGE_NOTES, IDC_CLEAR_ALL};

}  // namespace

TokenOutputPage::TokenOutputPage(PageSetId set, PageControls& controls, PageContext& context)
    : ItemPage(set, controls, context),
      condition_(controls, context.boxes(),
                 {IDC_TOKEN_OUTPUT_GROUP, IDC_TOKEN_OUTPUT_MASK_RADIO, IDC_TOKEN_OUTPUT_COMPARE_RADIO,
                  IDC_TOKEN_OUTPUT_MASK_OP, IDC_TOKEN_OUTPUT_MASK, IDC_TOKEN_OUTPUT_COMPARE_OP,
                  IDC_TOKEN_OUTPUT_COMPARE_VALUE}) {
  controls_.SetAnchors(IDC_TOKEN_OUTPUT_TOKEN, kAnchorLeft | kAnchorTop | kAnchorRight);
  controls_.SetAnchors(IDC_TOKEN_OUTPUT_DESCRIPTION, kAnchorLeft | kAnchorTop | kAnchorRight);
}

// set_ chooses between the direct and multiplexed token arrays; ShowItem and RecordIsSet treat a
// null result as no record.
TokenOutputSettings* TokenOutputPage::Record(CDevice& device, size_t index) const {
  return OutputRecordOf(set_, device, index, &CDevice::directOutputTokens, &CDevice::muxOutputTokens);
}

void TokenOutputPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  const TokenOutputSettings* record = item ? Record(*item.device, item.index) : nullptr;
  for (int id : kEnabledWithItem) controls_.Enable(id, record != nullptr);
  ShowToken(nullptr);
  if (record == nullptr) {
    condition_.ShowEmpty();
    controls_.SetText(IDC_PAGE_NOTES, std::string());
    return;
  }
  // Found by name, as stored; the stored id is not looked at.
  const int index = TokenIndexByName(record->tokenName);
  // A name not in the catalogue leaves the token fields empty, while the condition and notes still
  // show.
  if (index != kNotInCatalogue) ShowToken(TokenAt(static_cast<size_t>(index)));
  condition_.Show(*record);
  controls_.SetText(IDC_PAGE_NOTES, record->notes);
}

void TokenOutputPage::ShowToken(const TokenEntry* token) {
  controls_.SetText(IDC_TOKEN_OUTPUT_TOKEN, token != nullptr ? token->name : "");
  controls_.SetText(IDC_TOKEN_OUTPUT_DESCRIPTION, token != nullptr ? token->description : "");
}

void TokenOutputPage::OnControlEvent(int id, ControlEvent event) {
  // Condition controls are routed first; an edit comes back only when something should be stored.
  if (condition_.Owns(id)) {
    if (!Selected()) return;
    if (const std::optional<LampConditionEdit> edit = condition_.OnControlEvent(id, event)) {
      Store([&](CDevice& device, size_t index) { ApplyLampConditionEdit(*Record(device, index), *edit); });
    }
    return;
  }
  if (id == IDC_PAGE_NOTES && event == ControlEvent::kTextChanged) {
    // The notes text is copied at the moment of the event, so the lambda stores that value.
    Store([this, notes = controls_.Text(id)](CDevice& device, size_t index) { Record(device, index)->notes = notes; });
    return;
  }
  if (event != ControlEvent::kClicked) return;
  if (id == IDC_TOKEN_OUTPUT_PICK) PickToken();
  if (id == IDC_CLEAR_ALL) ClearAll();
}

void TokenOutputPage::PickToken() {
  if (!Selected()) return;
  const std::optional<size_t> chosen = context_.pickers().Pick(Catalogue::kTokens);
  const TokenEntry* token = chosen ? TokenAt(*chosen) : nullptr;
  // A cancelled pick, or an index with no entry, changes nothing.
  if (token == nullptr) return;
  // The picker is modal: the selection may have gone meanwhile, and Store then changes nothing.
  if (!Store([&](CDevice& device, size_t index) {
        TokenOutputSettings& record = *Record(device, index);
        record.tokenId = token->id;
        record.tokenName = token->name;
      })) {
    return;
  }
  // Shown only after Store succeeded, so the page never shows a token that was not stored.
  ShowToken(token);
}

void TokenOutputPage::ClearAll() {
  if (!Selected()) return;
  {
    // The fields are cleared inside this block, before the stored record is reset.
    Filling filling(*this);
    ShowToken(nullptr);
    condition_.ShowCleared();
    controls_.SetText(IDC_PAGE_NOTES, std::string());
  }
  Store([this](CDevice& device, size_t index) { Record(device, index)->Reset(); });
}

// False when nothing is selected or the selected item has no token record.
bool TokenOutputPage::RecordIsSet() {
  const SelectedItem item = Selected();
  const TokenOutputSettings* record = item ? Record(*item.device, item.index) : nullptr;
  return record != nullptr && record->IsSet();
}

}  // namespace pvex
