/*
 * Drives the Send Keys page through two grids, press and release, whose rows are the steps of the
 * selected input's SendKeysSettings. The grid cells hold the data: check cells carry lock codes
 * with a modifier in their hidden value, the key cell carries text plus key code, and the delay
 * cells carry numbers. StepOfRow and FillRow convert between a row and a MacroStep, and WriteRow
 * stores row r into step r - 1 through Store. Record mode installs the keyboard hook and writes
 * each captured key into the focused row of every toggled grid. StopRecording runs on show, hide
 * and item change, releasing the hook and the window lock.
 */
#include "configui/pages/send_keys_page.h"

#include <cmath>
#include <cstdlib>

#include "configui/configui_ids.h"
#include "configui/keyboard_hook.h"
#include "platform/keyboard.h"
#include "platform/message_boxes.h"

namespace pvex {
namespace {

// Row 0 of each grid carries these headers, indexed by MacroColumn; the blank first header sits
// over the row numbers.
constexpr const char* kColumnHeaders[kMacroColumnCount] = {
    "   ", "Num Lock", "Caps Lock", "Scroll Lock", "Key Macro", "Hold Delay (ms)", "Macro Delay (ms)"};

// The grid inside its group box, in pixels from the box's left, top, right and bottom edges;
// the buttons stand in the room on the right.
constexpr int kGridInsetLeft = 5;
constexpr int kGridInsetTop = 15;
constexpr int kGridInsetRight = 30;
constexpr int kGridInsetBottom = 5;
// The four buttons of a macro are 20 by 20 pixels, anchored top-right so they stay in the 30-pixel
// strip beside the grid when the page widens.
constexpr int kButtonPixels = 20;

// Data rows 1..kMacroRows map to steps 0..kMacroRows - 1; kept as an int to compare with grid row
// numbers.
constexpr int kMacroRows = static_cast<int>(kMacroSteps);

// The lock columns: the check's code and the modifier its hidden value carries.
struct LockColumn {
  // The grid column of the check cell.
  int col;
  // The step's lock byte: lockCode when the box is checked, 0 when not.
  uint8_t MacroStep::*lock;
  uint8_t lockCode;
  // The step's modifier byte, which has no column of its own and rides in the check cell's hidden
  // value.
  uint8_t MacroStep::*modifier;
  // The same lock and modifier in a captured key, so a recorded key fills a row the way a stored
  // step does.
  uint8_t KeyCaptureRecord::*capturedLock;
  uint8_t KeyCaptureRecord::*capturedModifier;
};
// Pairs Num Lock with alt, Caps Lock with shift and Scroll Lock with ctrl; StepOfRow, FillRow and
// OnKeyCaptured all walk this one table, so a row, a step and a captured key always pair them
// alike.
constexpr LockColumn kLockColumns[] = {
    {kMacroColumnNumLock, &MacroStep::numLock, kKeyNumLock, &MacroStep::alt, &KeyCaptureRecord::numLock,
     &KeyCaptureRecord::alt},
    {kMacroColumnCapsLock, &MacroStep::capsLock, kKeyCapsLock, &MacroStep::shift, &KeyCaptureRecord::capsLock,
     &KeyCaptureRecord::shift},
    {kMacroColumnScrollLock, &MacroStep::scrollLock, kKeyScrollLock, &MacroStep::ctrl, &KeyCaptureRecord::scrollLock,
     &KeyCaptureRecord::ctrl},
};

// Relies on the three lock columns being numbered consecutively, 1 to 3.
bool IsLockColumn(int col) { return col >= kMacroColumnNumLock && col <= kMacroColumnScrollLock; }

// StepOfRow reads only the hidden value, so the text and the hidden value are set together;
// setting one alone would store a delay other than the one shown.
void SetDelay(GridView& grid, int row, int col, int32_t delay) {
  grid.SetCellText(row, col, std::to_string(delay));
  grid.SetCellHiddenValue(row, col, delay);
}

// The step a data row shows.
MacroStep StepOfRow(const GridView& grid, int row) {
  MacroStep step;
  for (const LockColumn& column : kLockColumns) {
    // A checked box stores the lock's key code, not 1.
    step.*column.lock = grid.CellCheck(row, column.col) ? column.lockCode : 0;
    // The modifier is read whether or not its lock box is checked.
    step.*column.modifier = static_cast<uint8_t>(grid.CellHiddenValue(row, column.col));
  }
  step.text = grid.CellText(row, kMacroColumnKey);
  step.key = static_cast<uint8_t>(grid.CellHiddenValue(row, kMacroColumnKey));
  step.holdDelay = grid.CellHiddenValue(row, kMacroColumnHoldDelay);
  step.macroDelay = grid.CellHiddenValue(row, kMacroColumnMacroDelay);
  return step;
}

}  // namespace

// For example ("Ctrl", "A") gives "Ctrl + A" and ("", "A") gives "A".
std::string KeyMacroText(const std::string& modifierText, const std::string& name) {
  return modifierText.empty() ? name : modifierText + " + " + name;
}

// macros_ holds press then release; capture_ reports captured keys back to this page as its
// KeyCaptureListener.
SendKeysPage::SendKeysPage(PageControls& controls, PageContext& context)
    : ItemPage(PageSetId::kInput, controls, context),
      macros_{Macro{IDC_SEND_KEYS_PRESS_FRAME, IDC_SEND_KEYS_PRESS_GRID, IDC_SEND_KEYS_PRESS_ADD,
                    IDC_SEND_KEYS_PRESS_DELETE, IDC_SEND_KEYS_PRESS_CLEAR, IDC_SEND_KEYS_PRESS_RECORD,
                    &SendKeysSettings::pressMacro},
              Macro{IDC_SEND_KEYS_RELEASE_FRAME, IDC_SEND_KEYS_RELEASE_GRID, IDC_SEND_KEYS_RELEASE_ADD,
                    IDC_SEND_KEYS_RELEASE_DELETE, IDC_SEND_KEYS_RELEASE_CLEAR, IDC_SEND_KEYS_RELEASE_RECORD,
                    &SendKeysSettings::releaseMacro}},
      hook_(context.keyboardHook()),
      capture_(*this) {
  // Both grids are declared with this page as their listener, so clicks and edits arrive in
  // OnGridClick and OnGridEndEdit.
  for (const Macro& macro : macros_) SetUpGrid(macro);
  // ShowItem enables or disables all these controls at once, according to whether an input is
  // selected.
  controls_.DefineGroup(
      IDC_SEND_KEYS_GROUP,
      {IDC_SEND_KEYS_PRESS_ADD, IDC_SEND_KEYS_PRESS_DELETE, IDC_SEND_KEYS_PRESS_CLEAR, IDC_SEND_KEYS_RELEASE_ADD,
       IDC_SEND_KEYS_RELEASE_DELETE, IDC_SEND_KEYS_RELEASE_CLEAR, IDC_SEND_KEYS_REPEAT_WHILE_ON, IDC_CLEAR_ALL,
       IDC_SEND_KEYS_PRESS_RECORD, IDC_SEND_KEYS_RELEASE_RECORD, IDC_PAGE_NOTES});
  // The target list has a single choice, which ShowCleared selects again on every show.
  controls_.ClearList(IDC_SEND_KEYS_TARGET);
  controls_.AddListItem(IDC_SEND_KEYS_TARGET, kTargetAnyApplication, 0);
  controls_.SelectListItem(IDC_SEND_KEYS_TARGET, 0);
}

SendKeysPage::~SendKeysPage() {
  // The controls and the window may be gone already: only the hook is touched.
  if (recording_) hook_.Remove();
}

void SendKeysPage::SetUpGrid(const Macro& macro) {
  controls_.DeclareGrid(macro.grid, *this);
  GridView& grid = controls_.Grid(macro.grid);
  grid.SetColumnCount(kMacroColumnCount);
  // Only the header row at first; data rows come from AddRow.
  grid.SetRowCount(1);
  for (int col = 0; col < kMacroColumnCount; ++col) grid.SetCellText(0, col, kColumnHeaders[col]);
  // Sized after the headers are set so the columns fit them.
  grid.AutoSizeColumns();

  controls_.PlaceInside(macro.grid, macro.frame, kGridInsetLeft, kGridInsetTop, kGridInsetRight, kGridInsetBottom);
  controls_.SetButtonIcon(macro.add, ButtonIcon::kAddRow);
  controls_.SetButtonIcon(macro.remove, ButtonIcon::kDeleteRow);
  // The record button stays pressed; OnRecordToggle and OnKeyCaptured read its check state.
  controls_.MakeToggle(macro.record);
  for (int id : {macro.add, macro.remove, macro.clear, macro.record}) {
    controls_.SetPixelSize(id, kButtonPixels, kButtonPixels);
    controls_.SetAnchors(id, kAnchorTop | kAnchorRight);
  }
  controls_.SetAnchors(macro.frame, kAnchorLeft | kAnchorTop | kAnchorRight);
  controls_.SetAnchors(macro.grid, kAnchorLeft | kAnchorTop | kAnchorRight);
}

void SendKeysPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  controls_.Enable(IDC_SEND_KEYS_GROUP, bool(item));
  // Cleared before filling so rows of the previous item never remain; with no item the page stays
  // cleared and its group disabled.
  ShowCleared();
  if (!item) return;
  const SendKeysSettings& record = item.device->inputSendKeys[item.index];
  for (const Macro& macro : macros_) {
    for (const MacroStep& step : record.*macro.steps) {
      // An empty step gets no row, so later steps move up one row on screen; ClearRow keeps the
      // key code for this reason.
      if (step.key == 0) continue;
      // AddRow returns 0 once the grid is full, and the step then goes unshown.
      if (const int row = AddRow(macro)) FillRow(macro, row, step);
    }
  }
  controls_.SetCheck(IDC_SEND_KEYS_FORCE_KEYS_UP, record.forceKeysUp != 0);
  controls_.SetCheck(IDC_SEND_KEYS_REPEAT_WHILE_ON, record.repeatWhileOn != 0);
  controls_.SetText(IDC_PAGE_NOTES, record.notes);
}

// These are display defaults only: force keys up on, repeat off, notes empty; nothing is stored
// here.
void SendKeysPage::ShowCleared() {
  for (const Macro& macro : macros_) {
    GridView& grid = controls_.Grid(macro.grid);
    grid.SetRowCount(1);
    grid.AutoSizeColumns();
  }
  controls_.SetCheck(IDC_SEND_KEYS_FORCE_KEYS_UP, true);
  controls_.SetCheck(IDC_SEND_KEYS_REPEAT_WHILE_ON, false);
  controls_.SelectListItem(IDC_SEND_KEYS_TARGET, 0);
  controls_.SetText(IDC_PAGE_NOTES, std::string());
}

// Only the grid changes; the new step is stored when a cell of the row is first written through
// WriteRow. Full test: RowCount 9 means 8 data rows, and 8 >= 8 returns 0.
int SendKeysPage::AddRow(const Macro& macro) {
  GridView& grid = controls_.Grid(macro.grid);
  if (grid.RowCount() - 1 >= kMacroRows) return 0;
  const int row = grid.AppendRow();
  // A failed append gives 0, the same "no row" answer as a full grid.
  if (row < 1) return 0;
  grid.SetCellText(row, kMacroColumnNumber, std::to_string(row));
  // Columns 1 to 4 are read-only: locks change by clicking, and the key changes only by recording.
  for (int col = kMacroColumnNumLock; col <= kMacroColumnKey; ++col) {
    if (IsLockColumn(col)) grid.SetCellKind(row, col, GridCellKind::kCheck);
    grid.SetCellReadOnly(row, col, true);
  }
  // Only the two delays are typed, as numbers, starting at 0.
  for (int col : {kMacroColumnHoldDelay, kMacroColumnMacroDelay}) {
    grid.SetCellKind(row, col, GridCellKind::kNumber);
    SetDelay(grid, row, col, 0);
  }
  // Focusing the new row makes recording, "-" and clear act on it.
  grid.SetFocusCell(row, kMacroColumnKey);  // highlights the row too
  grid.AutoSizeColumns();
  return row;
}

// The inverse of StepOfRow: the same cells and hidden values, written instead of read.
void SendKeysPage::FillRow(const Macro& macro, int row, const MacroStep& step) {
  GridView& grid = controls_.Grid(macro.grid);
  for (const LockColumn& column : kLockColumns) {
    grid.SetCellCheck(row, column.col, step.*column.lock != 0);
    grid.SetCellHiddenValue(row, column.col, step.*column.modifier);
  }
  grid.SetCellText(row, kMacroColumnKey, step.text);
  grid.SetCellHiddenValue(row, kMacroColumnKey, step.key);
  SetDelay(grid, row, kMacroColumnHoldDelay, step.holdDelay);
  SetDelay(grid, row, kMacroColumnMacroDelay, step.macroDelay);
  grid.AutoSizeColumns();
}

// Focus on the header or past the last row gives 0, which DeleteRow, ClearRow and OnKeyCaptured
// treat as no row.
int SendKeysPage::FocusedRow(const Macro& macro) {
  GridView& grid = controls_.Grid(macro.grid);
  const int row = grid.FocusCell().row;
  return row >= 1 && row < grid.RowCount() ? row : 0;
}

// Row r goes to step r - 1; for example, row 3 writes step 2. Rows outside 1..kMacroRows are
// ignored.
void SendKeysPage::WriteRow(const Macro& macro, int row) {
  if (row < 1 || row > kMacroRows) return;
  const MacroStep step = StepOfRow(controls_.Grid(macro.grid), row);
  Store([&](CDevice& device, size_t index) { (device.inputSendKeys[index].*macro.steps)[row - 1] = step; });
}

// Example: deleting row 2 of 4 moves rows 3 and 4 up to 2 and 3; steps 0 to 2 are written from
// them and step 3 is emptied.
void SendKeysPage::DeleteRow(const Macro& macro) {
  const int focused = FocusedRow(macro);
  if (focused == 0 || !Selected()) return;
  GridView& grid = controls_.Grid(macro.grid);
  grid.DeleteRow(focused);
  // Row numbers are plain text, so every row after the deleted one is renumbered.
  for (int row = 1; row < grid.RowCount(); ++row) grid.SetCellText(row, kMacroColumnNumber, std::to_string(row));
  // The steps close up: every step emptied, then the rows shown written from step 0, under one
  // lock so that the key-sending worker never plays a half-written macro.
  MacroStep steps[kMacroSteps];
  for (int row = 1; row < grid.RowCount() && row <= kMacroRows; ++row) steps[row - 1] = StepOfRow(grid, row);
  Store([&](CDevice& device, size_t index) {
    for (size_t i = 0; i < kMacroSteps; ++i) (device.inputSendKeys[index].*macro.steps)[i] = steps[i];
  });
}

void SendKeysPage::ClearRow(const Macro& macro) {
  const int row = FocusedRow(macro);
  if (row == 0 || !Selected()) return;
  GridView& grid = controls_.Grid(macro.grid);
  for (const LockColumn& column : kLockColumns) {
    grid.SetCellCheck(row, column.col, false);
    grid.SetCellHiddenValue(row, column.col, 0);
  }
  // The key code stays: the step stays a step, and every row stays the step of its number.
  // Show item gives no row to an empty step while rows are written to the step of their
  // number, so a step emptied between others would have the later rows land one step early
  // at the next show item, and an edit there would overwrite the step before. A new key is
  // recorded over the cleared row; "-" removes a step and closes the steps up.
  grid.SetCellText(row, kMacroColumnKey, std::string());
  // The delays go back to 0 as well, so WriteRow stores a step with its key code and nothing else.
  SetDelay(grid, row, kMacroColumnHoldDelay, 0);
  SetDelay(grid, row, kMacroColumnMacroDelay, 0);
  WriteRow(macro, row);
}

// Clicks on the header row or below the last row are ignored. A lock click flips its check; every
// other valid click still rewrites the row unchanged.
void SendKeysPage::OnGridClick(int gridId, int row, int col) {
  const Macro* macro = MacroOfGrid(gridId);
  if (macro == nullptr || !Selected()) return;
  GridView& grid = controls_.Grid(macro->grid);
  if (row < 1 || row >= grid.RowCount()) return;
  if (col >= 1) grid.SetHighlightedRow(row);
  if (IsLockColumn(col)) grid.SetCellCheck(row, col, !grid.CellCheck(row, col));
  WriteRow(*macro, row);
}

// Returning false rejects the edit, true accepts it. Only the two delay columns accept edits.
bool SendKeysPage::OnGridEndEdit(int gridId, int row, int col, const std::string& text) {
  const Macro* macro = MacroOfGrid(gridId);
  if (macro == nullptr || !Selected() || (col != kMacroColumnHoldDelay && col != kMacroColumnMacroDelay)) {
    return false;
  }
  // The cell takes only a number; what it holds is cut to a whole number of milliseconds.
  const double delay = std::trunc(std::strtod(text.c_str(), nullptr));
  // Written negated so a NaN, which fails both comparisons, is rejected too; "-1" or "1001" shows
  // the box.
  if (!(delay >= 0 && delay <= kMaxMacroDelay)) {
    context_.boxes().Show(kMacroDelayRangeText,
                          col == kMacroColumnHoldDelay ? "Invalid Hold Delay" : "Invalid Macro Delay",
                          kBoxOk | kBoxIconExclamation);
    return false;
  }
  // The hidden value is set before WriteRow, since StepOfRow reads only hidden values.
  SetDelay(controls_.Grid(macro->grid), row, col, static_cast<int32_t>(delay));
  WriteRow(*macro, row);
  return true;
}

void SendKeysPage::OnKeyCaptured(const KeyCaptureRecord& record, const std::string& modifierText) {
  // A key code of 0 would read as an empty step, so it is not written.
  if (record.key == 0) return;
  const std::string text = KeyMacroText(modifierText, record.name);
  // With both toggles on and both grids focused on a row, one key is written into both macros.
  for (const Macro& macro : macros_) {
    const int row = FocusedRow(macro);
    if (!controls_.IsChecked(macro.record) || row == 0) continue;  // a key with nowhere to go is dropped
    GridView& grid = controls_.Grid(macro.grid);
    grid.SetCellText(row, kMacroColumnKey, text);
    grid.SetCellHiddenValue(row, kMacroColumnKey, record.key);
    for (const LockColumn& column : kLockColumns) {
      // The captured locks and modifiers replace whatever the row held.
      grid.SetCellCheck(row, column.col, record.*column.capturedLock != 0);
      grid.SetCellHiddenValue(row, column.col, record.*column.capturedModifier);
    }
    grid.AutoSizeColumns();
    WriteRow(macro, row);
  }
}

// With no selected input, the toggle is forced off and recording does not start. Recording runs
// while either toggle is on, so turning one off leaves it running.
void SendKeysPage::OnRecordToggle(int id) {
  if (!Selected()) {
    controls_.SetCheck(id, false);
    return;
  }
  bool anyOn = false;
  for (const Macro& macro : macros_) anyOn = anyOn || controls_.IsChecked(macro.record);
  if (anyOn) {
    StartRecording();
  } else {
    StopRecording();
  }
}

void SendKeysPage::StartRecording() {
  // A second toggle turning on does not install the hook twice.
  if (recording_) return;
  recording_ = true;
  // Grid editing is locked so keys pressed while recording never land as typed text in a cell.
  for (const Macro& macro : macros_) controls_.Grid(macro.grid).SetEditingLocked(true);
  context_.LockWindow(true);
  // Reset before install so a key state from an earlier recording is not carried over.
  capture_.Reset();
  // Record mode holds when the system refuses the hook; it then captures nothing.
  hook_.Install(capture_);
}

void SendKeysPage::StopRecording() {
  // Toggles are cleared even when not recording, so a toggle left on without a hook is reset.
  for (const Macro& macro : macros_) controls_.SetCheck(macro.record, false);
  if (!recording_) return;
  recording_ = false;
  hook_.Remove();  // first, so that nothing below can leave it installed
  for (const Macro& macro : macros_) controls_.Grid(macro.grid).SetEditingLocked(false);
  context_.LockWindow(false);
}

// Both showing and hiding end record mode.
void SendKeysPage::OnShown(bool /*shown*/) { StopRecording(); }

void SendKeysPage::OnLeaveItem() { StopRecording(); }

// Notes are stored as their text changes; every other control acts only on a click.
void SendKeysPage::OnControlEvent(int id, ControlEvent event) {
  if (id == IDC_PAGE_NOTES) {
    if (event == ControlEvent::kTextChanged) StoreNotes(&CDevice::inputSendKeys);
    return;
  }
  if (event != ControlEvent::kClicked) return;
  for (const Macro& macro : macros_) {
    // "+" needs a selected input; delete, clear and record check the selection inside their
    // handlers.
    if (id == macro.add && Selected()) AddRow(macro);
    if (id == macro.remove) DeleteRow(macro);
    if (id == macro.clear) ClearRow(macro);
    if (id == macro.record) OnRecordToggle(id);
  }
  switch (id) {
    case IDC_SEND_KEYS_FORCE_KEYS_UP:
      StoreOption(id, &SendKeysSettings::forceKeysUp);
      return;
    case IDC_SEND_KEYS_REPEAT_WHILE_ON:
      StoreOption(id, &SendKeysSettings::repeatWhileOn);
      return;
    case IDC_CLEAR_ALL:
      ClearAll();
      return;
    default:
      return;
  }
}

// A checked box is stored as 1, an unchecked one as 0.
void SendKeysPage::StoreOption(int id, uint32_t SendKeysSettings::*option) {
  const uint32_t value = controls_.IsChecked(id) ? 1 : 0;
  Store([&](CDevice& device, size_t index) { device.inputSendKeys[index].*option = value; });
}

// Clears the page, then resets the stored record; there is no confirmation step.
void SendKeysPage::ClearAll() {
  if (!Selected()) return;
  ShowCleared();
  Store([](CDevice& device, size_t index) { device.inputSendKeys[index].Reset(); });
}

bool SendKeysPage::RecordIsSet() {
  const SelectedItem item = Selected();
  return item && item.device->inputSendKeys[item.index].IsSet();
}

// Returns null for a grid id that is not one of the two, and callers then do nothing.
const SendKeysPage::Macro* SendKeysPage::MacroOfGrid(int gridId) const {
  for (const Macro& macro : macros_) {
    if (macro.grid == gridId) return &macro;
  }
  return nullptr;
}

}  // namespace pvex
