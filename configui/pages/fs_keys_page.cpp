/*
 * Shows and edits the selected input's FsKeysSettings: an event, a parameter and a file for the
 * press side and for the release side, plus an optional key repeat with its rate. Both sides share
 * one Side type that holds its control ids and member pointers into the record, so SideOf,
 * PickEvent, ParameterChanged, Browse and StoreFile serve either side. Each change is written at
 * once through Store. The parameter is stored scaled by the event's numerator and denominator,
 * using the catalogue index the side remembers (0 for none). ShowTestButton is rerun after picks,
 * file changes and clearing.
 */
#include "configui/pages/fs_keys_page.h"

#include <cstdio>

#include "configui/configui_ids.h"
#include "simdata/offset_conversions.h"

namespace pvex {
namespace {

constexpr SliderRules kRepeatRules{/*minimum=*/50, /*maximum=*/500, /*intervals=*/9};
// Enabled and disabled together, following the repeat check.
constexpr int kRepeatControls[] = {IDC_FS_KEYS_REPEAT_SLIDER, IDC_FS_KEYS_REPEAT_RATE, IDC_FS_KEYS_REPEAT_MIN_LABEL,
                                   IDC_FS_KEYS_REPEAT_MAX_LABEL};

// e.g. 250 gives "250 ms".
std::string RepeatText(uint32_t rate) { return std::to_string(rate) + " ms"; }

}  // namespace

// The numerator, the product and the denominator each pass through TruncToInt32, and a zero
// divisor gives no parameter. With whole inputs, value 3, numerator 10 and denominator 4 give 30,
// then 30 / 4 = 7 in integer division.
std::optional<int32_t> ScaledParameter(double value, double numerator, double denominator) {
  const int32_t divisor = TruncToInt32(denominator);
  if (divisor == 0) return std::nullopt;
  const int64_t product = TruncToInt32(static_cast<double>(TruncToInt32(numerator)) * value);
  return static_cast<int32_t>(static_cast<uint32_t>(product / divisor));
}

// The parameter edit takes its digits, sign and range from the event.
NumericRules ParameterRules(const EventEntry& event) {
  NumericRules rules;
  rules.wholeDigits = event.wholeDigits;
  rules.decimalPlaces = event.decimalPlaces;
  rules.allowNegative = event.allowNegative != 0;
  rules.minimum = event.minimum;
  rules.maximum = event.maximum;
  return rules;
}

std::string ParameterLimitsText(const EventEntry* event) {
  if (event == nullptr) return "Max:\nMin:";
  char text[800];
  // %.0f prints the limits as whole numbers, e.g. "Max: 100\nMin: -100".
  std::snprintf(text, sizeof text, "Max: %.0f\nMin: %.0f", event->maximum, event->minimum);
  return text;
}

// The press side is sides_[0] and the release side is sides_[1]; both parameter fields start with
// default rules until FindStoredEvent or PickEvent sets the event's rules.
FsKeysPage::FsKeysPage(PageControls& controls, PageContext& context)
    : ItemPage(PageSetId::kInput, controls, context),
      sides_{Side{true, IDC_FS_KEYS_PRESS_PICK, IDC_FS_KEYS_PRESS_EVENT, IDC_FS_KEYS_PRESS_LIMITS,
                  IDC_FS_KEYS_PRESS_FILE, IDC_FS_KEYS_PRESS_BROWSE, kPressFileFilter, &FsKeysSettings::pressEventName,
                  &FsKeysSettings::pressEventId, &FsKeysSettings::pressParameter, &FsKeysSettings::pressFile,
                  NumericField({&controls, &context.boxes(), IDC_FS_KEYS_PRESS_PARAMETER, NumericRules()})},
             Side{false, IDC_FS_KEYS_RELEASE_PICK, IDC_FS_KEYS_RELEASE_EVENT, IDC_FS_KEYS_RELEASE_LIMITS,
                  IDC_FS_KEYS_RELEASE_FILE, IDC_FS_KEYS_RELEASE_BROWSE, kReleaseFileFilter,
                  &FsKeysSettings::releaseEventName, &FsKeysSettings::releaseEventId, &FsKeysSettings::releaseParameter,
                  &FsKeysSettings::releaseFile,
                  NumericField({&controls, &context.boxes(), IDC_FS_KEYS_RELEASE_PARAMETER, NumericRules()})}},
      repeat_({&controls, IDC_FS_KEYS_REPEAT_SLIDER, IDC_FS_KEYS_REPEAT_RATE, kRepeatRules}) {
  // The group lets ShowItem enable or disable these controls with one call; the repeat check and
  // its controls are left out and handled on their own.
  controls_.DefineGroup(
      IDC_FS_KEYS_GROUP,
      {IDC_FS_KEYS_PRESS_PICK, IDC_FS_KEYS_RELEASE_PICK, IDC_FS_KEYS_PRESS_EVENT, IDC_FS_KEYS_RELEASE_EVENT,
       IDC_FS_KEYS_PRESS_PARAMETER, IDC_FS_KEYS_RELEASE_PARAMETER, IDC_FS_KEYS_PRESS_LIMITS, IDC_FS_KEYS_RELEASE_LIMITS,
       IDC_FS_KEYS_PRESS_FILE, IDC_FS_KEYS_RELEASE_FILE, IDC_FS_KEYS_PRESS_BROWSE, IDC_FS_KEYS_RELEASE_BROWSE,
       IDC_CLEAR_ALL, IDC_PAGE_NOTES});
}

void FsKeysPage::ShowItem() {
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  controls_.Enable(IDC_FS_KEYS_GROUP, bool(item));
  // Each side is reset first, so a name the catalogue lacks leaves its label empty, its parameter
  // disabled and its index 0.
  for (Side& side : sides_) {
    controls_.SetText(side.eventLabel, std::string());
    controls_.SetText(side.limits, ParameterLimitsText(nullptr));
    controls_.Enable(side.field.id(), false);
    side.catalogueIndex = 0;
  }
  controls_.SetCheck(IDC_FS_KEYS_REPEAT, false);
  controls_.Enable(IDC_FS_KEYS_REPEAT, false);
  // With no item selected, the fields are shown from a default record.
  static const FsKeysSettings kCleared;
  const FsKeysSettings& record = item ? item.device->inputFsKeys[item.index] : kCleared;
  Side& press = sides_[0];
  // The repeat check is enabled only when the stored press event is in the catalogue.
  if (item && FindStoredEvent(press, record.pressEventName)) {
    controls_.SetCheck(IDC_FS_KEYS_REPEAT, record.repeatEnabled != 0);
    controls_.Enable(IDC_FS_KEYS_REPEAT, true);
  }
  // Runs before Filling is made, storing the check's state and enabling the repeat controls to
  // match it.
  ApplyRepeatCheck();
  Filling filling(*this);
  if (item) FindStoredEvent(sides_[1], record.releaseEventName);
  for (Side& side : sides_) {
    // The parameter shown is the stored, scaled whole number, not the text once typed.
    controls_.SetText(side.field.id(), item ? std::to_string(record.*side.parameter) : std::string());
    controls_.SetText(side.file, record.*side.filePath);
  }
  repeat_.Show(static_cast<int>(record.repeatRate), RepeatText(record.repeatRate));
  controls_.SetText(IDC_PAGE_NOTES, record.notes);
  ShowTestButton();
}

bool FsKeysPage::FindStoredEvent(Side& side, const std::string& name) {
  // Looked up by name, as stored; kNotInCatalogue or a null EventAt gives false and leaves the
  // side untouched.
  const int index = EventIndexByName(name);
  const EventEntry* event = index != kNotInCatalogue ? EventAt(static_cast<size_t>(index)) : nullptr;
  if (event == nullptr) return false;
  controls_.SetText(side.eventLabel, event->name);
  side.catalogueIndex = static_cast<size_t>(index);
  // Events with parameterKind 0 keep the parameter disabled.
  if (event->parameterKind != 0) SetUpParameter(side, *event);
  return true;
}

void FsKeysPage::SetUpParameter(Side& side, const EventEntry& event) {
  controls_.SetText(side.limits, ParameterLimitsText(&event));
  side.field.SetRules(ParameterRules(event));
  controls_.Enable(side.field.id(), true);
}

void FsKeysPage::ClearParameter(Side& side) {
  controls_.SetText(side.limits, ParameterLimitsText(nullptr));
  controls_.Enable(side.field.id(), false);
}

void FsKeysPage::ApplyRepeatCheck() {
  const bool checked = controls_.IsChecked(IDC_FS_KEYS_REPEAT);
  Store([&](CDevice& device, size_t index) { device.inputFsKeys[index].repeatEnabled = checked ? 1 : 0; });
  for (int id : kRepeatControls) controls_.Enable(id, checked);
}

FsKeysPage::Side* FsKeysPage::SideOf(int id) {
  for (Side& side : sides_) {
    // Only these four ids route an event to a side; the label and the limits only display.
    if (id == side.pick || id == side.field.id() || id == side.file || id == side.browse) return &side;
  }
  return nullptr;
}

void FsKeysPage::OnControlEvent(int id, ControlEvent event) {
  if (Side* side = SideOf(id)) {
    if (id == side->pick && event == ControlEvent::kClicked) PickEvent(*side);
    if (id == side->browse && event == ControlEvent::kClicked) Browse(*side);
    if (id == side->file && event == ControlEvent::kTextChanged) StoreFile(*side);
    if (id == side->field.id() && event == ControlEvent::kTextChanged) ParameterChanged(*side);
    if (id == side->field.id() && event == ControlEvent::kFocusLost) side->field.OnFocusLost();
    return;
  }
  // Show item puts the stored rate and its unit into the edit as they are.
  if (OnSliderFieldEvent(repeat_, id, event, [](CDevice& device, size_t index, int position) {
        // The slider's position is stored as the rate.
        device.inputFsKeys[index].repeatRate = static_cast<uint32_t>(position);
      })) {
    return;
  }
  switch (id) {
    case IDC_FS_KEYS_REPEAT:
      if (event == ControlEvent::kClicked) ApplyRepeatCheck();
      return;
    case IDC_PAGE_NOTES:
      if (event == ControlEvent::kTextChanged) StoreNotes(&CDevice::inputFsKeys);
      return;
    case IDC_CLEAR_ALL:
      if (event == ControlEvent::kClicked) ClearAll();
      return;
    case IDC_FS_KEYS_TEST:
      if (event == ControlEvent::kClicked) Test();
      return;
    default:
      return;
  }
}

void FsKeysPage::PickEvent(Side& side) {
  if (!Selected()) return;
  const std::optional<size_t> chosen = context_.pickers().Pick(Catalogue::kEvents);
  const EventEntry* event = chosen ? EventAt(*chosen) : nullptr;
  if (event == nullptr) return;
  // Id and name are stored together; ShowItem later finds the event by its name.
  if (!Store([&](CDevice& device, size_t index) {
        device.inputFsKeys[index].*side.eventId = event->id;
        device.inputFsKeys[index].*side.eventName = event->name;
      })) {
    return;
  }
  side.catalogueIndex = *chosen;
  controls_.SetText(side.eventLabel, event->name);
  // A press event makes the repeat check usable; the release side leaves it alone.
  if (side.press) controls_.Enable(IDC_FS_KEYS_REPEAT, true);
  // The stored parameter is not changed here; a parameterless event only disables the edit.
  if (event->parameterKind != 0) {
    SetUpParameter(side, *event);
  } else {
    ClearParameter(side);
  }
  ShowTestButton();
}

void FsKeysPage::ParameterChanged(Side& side) {
  const EventEntry* event = side.catalogueIndex != 0 ? EventAt(side.catalogueIndex) : nullptr;
  const std::optional<double> value = side.field.Value();
  // No event (index 0), or text the field cannot read, stores nothing, as does a denominator that
  // truncates to 0.
  if (event == nullptr || !value) return;
  const std::optional<int32_t> parameter = ScaledParameter(*value, event->scaleNumerator, event->scaleDenominator);
  if (!parameter) return;
  Store([&](CDevice& device, size_t index) { device.inputFsKeys[index].*side.parameter = *parameter; });
}

void FsKeysPage::Browse(Side& side) {
  if (!Selected()) return;
  // The edit's text is stored either way, so with no path chosen the path already shown is stored.
  const std::optional<std::string> path = context_.files().ChooseFileToOpen(side.fileFilter, std::string());
  if (path) controls_.SetText(side.file, *path);
  StoreFile(side);
}

void FsKeysPage::StoreFile(Side& side) {
  // The path is read from the edit when the call is made, not when Store runs the lambda.
  Store([&, path = controls_.Text(side.file)](CDevice& device, size_t index) {
    device.inputFsKeys[index].*side.filePath = path;
  });
  ShowTestButton();
}

void FsKeysPage::ClearAll() {
  if (!Selected()) return;
  for (Side& side : sides_) {
    side.catalogueIndex = 0;
    controls_.SetText(side.eventLabel, std::string());
    controls_.SetText(side.field.id(), std::string());
    ClearParameter(side);
    controls_.SetText(side.file, std::string());
  }
  controls_.SetCheck(IDC_FS_KEYS_REPEAT, false);
  controls_.Enable(IDC_FS_KEYS_REPEAT, false);
  repeat_.Show(kRepeatRules.minimum, RepeatText(kRepeatRules.minimum));
  for (int id : kRepeatControls) controls_.Enable(id, false);
  controls_.SetText(IDC_PAGE_NOTES, std::string());
  // Field by field: lastRepeatTime belongs to the input worker.
  Store([](CDevice& device, size_t index) {
    FsKeysSettings& r = device.inputFsKeys[index];
    r.pressEventName.clear();
    r.releaseEventName.clear();
    r.pressEventId = 0;
    r.releaseEventId = 0;
    r.pressParameter = 0;
    r.releaseParameter = 0;
    r.pressFile.clear();
    r.releaseFile.clear();
    r.notes.clear();
    // The rate goes back to a default-constructed record's rate.
    r.repeatRate = FsKeysSettings().repeatRate;
    r.repeatEnabled = 0;
  });
  ShowTestButton();
}

void FsKeysPage::ShowTestButton() {
  const SelectedItem item = Selected();
  bool sends = false;
  if (item) {
    const FsKeysSettings& record = item.device->inputFsKeys[item.index];
    // A release file alone does not enable Test; a press or release event id, or a press file,
    // does.
    sends = record.pressEventId != 0 || record.releaseEventId != 0 || !record.pressFile.empty();
  }
  controls_.Enable(IDC_FS_KEYS_TEST, sends);
}

void FsKeysPage::Test() {
  // A false answer from the test is signalled with a beep.
  if (Selected() && !context_.TestSelectedInput(InputTestKind::kFsKeys)) controls_.Beep();
}

bool FsKeysPage::RecordIsSet() {
  const SelectedItem item = Selected();
  return item && item.device->inputFsKeys[item.index].IsSet();
}

}  // namespace pvex
