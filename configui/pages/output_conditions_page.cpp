/*
 * Edits an output's or port's conditions record: token and offset source toggles, lamp test,
 * inversion, brightness level, display override and notes. The page's set decides which controls
 * apply: ports get the override but no offset source or inversion, and the direct set shows a
 * fixed full level. EnableControls and ShowRecord both branch on the set, so a control a set lacks
 * is disabled and unchecked whatever the record holds. Each toggle click writes one field through
 * Store. Clear All rewrites every editable field, leaving fields the page does not edit untouched.
 */
#include "configui/pages/output_conditions_page.h"

#include <string>

#include "configui/configui_ids.h"

namespace pvex {
namespace {

// Ten intervals over 0 to 10 give one slider stop per level.
constexpr SliderRules kLevelRules{/*minimum=*/0, /*maximum=*/10, /*intervals=*/10};
constexpr uint8_t kFullLevel = 10;

// Every check-box control on the page, made toggles and unchecked together by Clear All.
constexpr int kToggles[] = {IDC_OUTPUT_CONDITIONS_OVERRIDE, IDC_OUTPUT_CONDITIONS_TOKEN_TAB,
                            IDC_OUTPUT_CONDITIONS_OFFSET_TAB, IDC_OUTPUT_CONDITIONS_LAMP_TEST,
                            IDC_OUTPUT_CONDITIONS_INVERT};
constexpr int kLevelControls[] = {IDC_OUTPUT_CONDITIONS_LEVEL_SLIDER, IDC_OUTPUT_CONDITIONS_LEVEL,
                                  IDC_OUTPUT_CONDITIONS_LEVEL_MIN_LABEL, IDC_OUTPUT_CONDITIONS_LEVEL_MAX_LABEL};
// Outputs have no displays to switch on; ports have no offset source and no inversion.
constexpr int kOutputOnly[] = {IDC_OUTPUT_CONDITIONS_OFFSET_TAB, IDC_OUTPUT_CONDITIONS_OFFSET_TAB_LABEL,
                               IDC_OUTPUT_CONDITIONS_INVERT, IDC_OUTPUT_CONDITIONS_INVERT_LABEL};
constexpr int kPortOnly[] = {IDC_OUTPUT_CONDITIONS_OVERRIDE, IDC_OUTPUT_CONDITIONS_OVERRIDE_LABEL};
// Controls enabled for any set whenever an item with a record is selected.
constexpr int kEnabledWithItem[] = {IDC_OUTPUT_CONDITIONS_TOKEN_TAB, IDC_OUTPUT_CONDITIONS_LAMP_TEST, IDC_PAGE_NOTES,
                                    IDC_CLEAR_ALL};

// For flags 0b0101, clearing flag 0b0100 leaves 0b0001; setting it again restores 0b0101.
void SetFlag(uint32_t& flags, uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

}  // namespace

OutputConditionsPage::OutputConditionsPage(PageSetId set, PageControls& controls, PageContext& context)
    : ItemPage(set, controls, context),
      level_({&controls, IDC_OUTPUT_CONDITIONS_LEVEL_SLIDER, IDC_OUTPUT_CONDITIONS_LEVEL, kLevelRules}) {
  for (int id : kToggles) controls_.MakeToggle(id);
  // The page starts at full level with every control disabled until ShowItem runs for a selection.
  level_.Show(kFullLevel);
  EnableControls(false);
}

OutputConditions* OutputConditionsPage::Record(CDevice& device, size_t index) const {
  // Inputs and application settings have no conditions arrays, so they yield no record.
  switch (set_) {
    case PageSetId::kDirectOutput:
      return &device.directOutputConditions[index];
    case PageSetId::kMuxOutput:
      return &device.muxOutputConditions[index];
    case PageSetId::kDisplay:
      return &device.portConditions[index];
    case PageSetId::kNone:
    case PageSetId::kInput:
    case PageSetId::kApplicationSettings:
      return nullptr;
  }
  return nullptr;
}

void OutputConditionsPage::EnableControls(bool selected) {
  const bool port = set_ == PageSetId::kDisplay;
  for (int id : kEnabledWithItem) controls_.Enable(id, selected);
  for (int id : kOutputOnly) controls_.Enable(id, selected && !port);
  for (int id : kPortOnly) controls_.Enable(id, selected && port);
  // Only the multiplexed and port sets edit the level; on a port with a selection the override and
  // level are enabled while offset tab and invert are disabled.
  for (int id : kLevelControls) controls_.Enable(id, selected && set_ != PageSetId::kDirectOutput);
}

void OutputConditionsPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  const OutputConditions* record = item ? Record(*item.device, item.index) : nullptr;
  EnableControls(record != nullptr);
  // Without a record the controls show a default record's values.
  ShowRecord(record != nullptr ? *record : OutputConditions());
}

void OutputConditionsPage::ShowRecord(const OutputConditions& record) {
  const bool port = set_ == PageSetId::kDisplay;
  // Checks for controls a set lacks are forced off whatever the stored value.
  controls_.SetCheck(IDC_OUTPUT_CONDITIONS_OVERRIDE, port && record.overrideSegments != 0);
  controls_.SetCheck(IDC_OUTPUT_CONDITIONS_TOKEN_TAB, (record.executeTabs & kOutputTabToken) != 0);
  controls_.SetCheck(IDC_OUTPUT_CONDITIONS_OFFSET_TAB, !port && (record.executeTabs & kOutputTabOffset) != 0);
  controls_.SetCheck(IDC_OUTPUT_CONDITIONS_INVERT, !port && record.invert != 0);
  level_.Show(set_ == PageSetId::kDirectOutput ? kFullLevel : record.level);
  controls_.SetText(IDC_PAGE_NOTES, record.notes);
}

void OutputConditionsPage::OnControlEvent(int id, ControlEvent event) {
  // The slider field takes its own events first; its callback stores the slider position as the
  // level.
  if (OnSliderFieldEvent(level_, id, event, [this](CDevice& device, size_t index, int position) {
        Record(device, index)->level = static_cast<uint8_t>(position);
      })) {
    return;
  }
  if (id == IDC_PAGE_NOTES && event == ControlEvent::kTextChanged) {
    // The notes text is read into the lambda's capture before Store runs.
    Store([this, notes = controls_.Text(id)](CDevice& device, size_t index) { Record(device, index)->notes = notes; });
    return;
  }
  if (event != ControlEvent::kClicked) return;
  // Every click case reads the control's checked state once and stores it as a flag bit or a 1 or
  // 0 field.
  const bool on = controls_.IsChecked(id);
  switch (id) {
    case IDC_OUTPUT_CONDITIONS_OVERRIDE:
      Store([&](CDevice& device, size_t index) { Record(device, index)->overrideSegments = on ? 1 : 0; });
      return;
    case IDC_OUTPUT_CONDITIONS_TOKEN_TAB:
      Store([&](CDevice& device, size_t index) { SetFlag(Record(device, index)->executeTabs, kOutputTabToken, on); });
      return;
    case IDC_OUTPUT_CONDITIONS_OFFSET_TAB:
      Store([&](CDevice& device, size_t index) { SetFlag(Record(device, index)->executeTabs, kOutputTabOffset, on); });
      return;
    case IDC_OUTPUT_CONDITIONS_LAMP_TEST:
      Store([&](CDevice& device, size_t index) { Record(device, index)->lampTest = on ? 1 : 0; });
      return;
    case IDC_OUTPUT_CONDITIONS_INVERT:
      Store([&](CDevice& device, size_t index) { Record(device, index)->invert = on ? 1 : 0; });
      return;
    case IDC_CLEAR_ALL:
      ClearAll();
      return;
    default:
      return;
  }
}

void OutputConditionsPage::ClearAll() {
  if (!Selected()) return;
  {
    Filling filling(*this);
    for (int id : kToggles) controls_.SetCheck(id, false);
    level_.Show(kFullLevel);
    controls_.SetText(IDC_PAGE_NOTES, std::string());
  }
  // Field by field: appliedOverride belongs to the output worker.
  Store([this](CDevice& device, size_t index) {
    OutputConditions& r = *Record(device, index);
    // A default-constructed record supplies each field's cleared value.
    const OutputConditions defaults;
    r.overrideSegments = defaults.overrideSegments;
    r.executeTabs = defaults.executeTabs;
    r.level = defaults.level;
    r.lampTest = defaults.lampTest;
    r.invert = defaults.invert;
    r.notes.clear();
  });
}

// Unchecks the lamp-test toggle on the page only; the record itself is not touched here.
void OutputConditionsPage::OnLeaveItem() { controls_.SetCheck(IDC_OUTPUT_CONDITIONS_LAMP_TEST, false); }

bool OutputConditionsPage::RecordIsSet() {
  const SelectedItem item = Selected();
  const OutputConditions* record = item ? Record(*item.device, item.index) : nullptr;
  // False when nothing is selected or the set has no conditions record.
  return record != nullptr && record->IsSet();
}

}  // namespace pvex
