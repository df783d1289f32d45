#pragma once

// The Send Keys page of an input (template 2112): the key macros typed into the focused window
// when the input turns on ("On Press") and off ("On Release"), each shown in a grid of at most
// eight steps, the two options of their playing and the notes.
//
// Grid columns: 0 the row number; 1 "Num Lock", 2 "Caps Lock", 3 "Scroll Lock", check cells
// whose hidden values carry the step's alt, shift and ctrl codes; 4 "Key Macro", the step's
// text with its key code hidden; 5 "Hold Delay (ms)" and 6 "Macro Delay (ms)", numbers also
// kept as hidden values. Row r shows step r - 1; show item gives no row to an empty step.
//
// Keys are recorded, not typed: while a macro's "R" toggle is on, the page listens to the
// keyboard hook (configui/keyboard_hook.h) and writes each key pressed, with the modifiers
// held and the locks on, into that grid's focused row. Record mode locks typing into the grids
// and the window's closing (PageContext::LockWindow). It ends when both toggles are off, when
// the page is shown or hidden, when the item is left, and when the page goes: the hook never
// outlives record mode, since a hook left behind would swallow the user's keyboard.

#include <array>
#include <cstdint>
#include <string>

#include "configui/key_capture.h"
#include "configui/pages/item_page.h"
#include "widgets/grid_view.h"

namespace pvex {

// The grids' columns.
enum MacroColumn : int {
  kMacroColumnNumber = 0,
  kMacroColumnNumLock = 1,
  kMacroColumnCapsLock = 2,
  kMacroColumnScrollLock = 3,
  kMacroColumnKey = 4,
  kMacroColumnHoldDelay = 5,
  kMacroColumnMacroDelay = 6,
  kMacroColumnCount = 7,
};

// The longest delay a step may have, in milliseconds.
inline constexpr int32_t kMaxMacroDelay = 1000;
inline constexpr char kMacroDelayRangeText[] = "Enter a value between 0 - 1000";
inline constexpr char kTargetAnyApplication[] = "Send to any application.";

// The "Key Macro" text of a captured key: "<modifiers> + <name>", or the name alone.
[[nodiscard]] std::string KeyMacroText(const std::string& modifierText, const std::string& name);

class SendKeysPage final : public ItemPage, private GridListener, private KeyCaptureListener {
 public:
  SendKeysPage(PageControls& controls, PageContext& context);
  // Removes the hook if record mode is still on.
  ~SendKeysPage() override;
  SendKeysPage(const SendKeysPage&) = delete;
  SendKeysPage& operator=(const SendKeysPage&) = delete;

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;
  void OnShown(bool shown) override;
  void OnLeaveItem() override;

  bool recording() const { return recording_; }

 private:
  // One macro: its controls and its steps.
  struct Macro {
    int frame;
    int grid;
    int add;
    int remove;
    int clear;
    int record;
    MacroStep (SendKeysSettings::*steps)[kMacroSteps];
  };

  // GridListener.
  void OnGridClick(int gridId, int row, int col) override;
  void OnGridDoubleClick(int /*gridId*/, int /*row*/, int /*col*/) override {}
  bool OnGridEndEdit(int gridId, int row, int col, const std::string& text) override;
  // KeyCaptureListener.
  void OnKeyCaptured(const KeyCaptureRecord& record, const std::string& modifierText) override;

  void SetUpGrid(const Macro& macro);
  void ShowCleared();
  // "+": appends an empty row, focused; its number, or 0 when the grid is full.
  int AddRow(const Macro& macro);
  void FillRow(const Macro& macro, int row, const MacroStep& step);
  void DeleteRow(const Macro& macro);
  void ClearRow(const Macro& macro);
  // Writes one data row into its step.
  void WriteRow(const Macro& macro, int row);
  // The data row holding the grid's focus, or 0.
  int FocusedRow(const Macro& macro);

  void StartRecording();
  void StopRecording();
  void OnRecordToggle(int id);

  void StoreOption(int id, uint32_t SendKeysSettings::*option);
  void ClearAll();
  const Macro* MacroOfGrid(int gridId) const;

  std::array<Macro, 2> macros_;
  KeyboardHook& hook_;
  KeyCapture capture_;
  bool recording_ = false;
};

}  // namespace pvex
