#pragma once

// The FS Keys page of an input (template 2025): the simulator event sent on press and on
// release with its parameter, the repeat of the press event while the input stays on, and a
// program or sound opened on each side. Events are chosen with the event picker and found
// again by their stored names. "Test" asks the input worker to send the press event once, open
// the press file and send the release event (PageContext::TestSelectedInput); it is enabled
// while the input has an event or a press file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "configui/fields/numeric_field.h"
#include "configui/fields/slider_field.h"
#include "configui/pages/item_page.h"
#include "simdata/catalogue.h"

namespace pvex {

// The parameter stored for a typed value: (numerator x value) / denominator, the event's scale
// factors truncated to whole numbers, the product kept as a 32-bit integer and divided with
// truncation toward zero. nullopt for a denominator that truncates to 0.
[[nodiscard]] std::optional<int32_t> ScaledParameter(double value, double numerator, double denominator);

// What the parameter field takes for an event: its digits, sign and range.
[[nodiscard]] NumericRules ParameterRules(const EventEntry& event);

// The label beside the parameter field: "Max: %.0f\nMin: %.0f" for an event, "Max:\nMin:"
// without one.
[[nodiscard]] std::string ParameterLimitsText(const EventEntry* event);

inline constexpr char kPressFileFilter[] =
    "Wave Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|Executable Files (*.exe)|*.exe|All Files (*.*)|*.*||";
inline constexpr char kReleaseFileFilter[] =
    "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|Executable Files (*.exe)|*.exe|All Files (*.*)|*.*||";

class FsKeysPage final : public ItemPage {
 public:
  FsKeysPage(PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  // The press or the release side: its controls and settings.
  struct Side {
    bool press;
    int pick;
    int eventLabel;
    int limits;
    int file;
    int browse;
    const char* fileFilter;
    std::string FsKeysSettings::*eventName;
    uint32_t FsKeysSettings::*eventId;
    int32_t FsKeysSettings::*parameter;
    std::string FsKeysSettings::*filePath;
    NumericField field;
    size_t catalogueIndex = 0;  // the event chosen or found by name; 0: none
  };

  // Finds the side's stored event by name: its label, catalogue index and parameter field.
  bool FindStoredEvent(Side& side, const std::string& name);
  void SetUpParameter(Side& side, const EventEntry& event);
  void ClearParameter(Side& side);
  void PickEvent(Side& side);
  void ParameterChanged(Side& side);
  void Browse(Side& side);
  void StoreFile(Side& side);
  // The "Repeat Rate:" rule: stores the check box's state and enables the repeat controls.
  void ApplyRepeatCheck();
  void ClearAll();
  // Enables "Test" when the selected input has something to send.
  void ShowTestButton();
  void Test();
  Side* SideOf(int id);

  std::array<Side, 2> sides_;
  SliderField repeat_;
};

}  // namespace pvex
