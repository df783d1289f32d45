/*
 * Tests the Send Keys page for input 5 of the fixture card. The page has two macro grids, press
 * and release, whose rows mirror the input's stored steps. It has a record mode that installs the
 * fake keyboard hook and locks the window, and option, notes and clear-all controls. Each test
 * drives the page through the fixture's fake controls: SelectInput chooses and shows the item, and
 * the fake grid's Click and Edit raise cell events. The test then reads the stored
 * SendKeysSettings back to see what the page wrote. Row 0 of a grid is its header, and a step
 * whose key is 0 gets no row when the item is shown. A write from data row r always goes to step r
 * - 1.
 */
#include "configui/pages/send_keys_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {
namespace {

// The page's control ids under short names; the release grid's delete and clear buttons keep their
// full names because few tests use them.
constexpr int kPressGrid = IDC_SEND_KEYS_PRESS_GRID;
constexpr int kReleaseGrid = IDC_SEND_KEYS_RELEASE_GRID;
constexpr int kPressAdd = IDC_SEND_KEYS_PRESS_ADD;
constexpr int kPressDelete = IDC_SEND_KEYS_PRESS_DELETE;
constexpr int kPressClear = IDC_SEND_KEYS_PRESS_CLEAR;
constexpr int kPressRecord = IDC_SEND_KEYS_PRESS_RECORD;
constexpr int kReleaseAdd = IDC_SEND_KEYS_RELEASE_ADD;
constexpr int kReleaseRecord = IDC_SEND_KEYS_RELEASE_RECORD;
constexpr int kForceKeysUp = IDC_SEND_KEYS_FORCE_KEYS_UP;
constexpr int kRepeatWhileOn = IDC_SEND_KEYS_REPEAT_WHILE_ON;

// Grid column indexes. Column 0 holds the row number, and the three lock columns come before the
// key and the two delays.
constexpr int kNumLock = kMacroColumnNumLock;
constexpr int kCapsLock = kMacroColumnCapsLock;
constexpr int kScrollLock = kMacroColumnScrollLock;
constexpr int kKey = kMacroColumnKey;
constexpr int kHold = kMacroColumnHoldDelay;
constexpr int kPause = kMacroColumnMacroDelay;

// Builds a step with only key, text and the two delays set; every other field stays as MacroStep
// default-constructs it.
MacroStep Step(uint8_t key, const std::string& text, int32_t hold = 0, int32_t pause = 0) {
  MacroStep step;
  step.key = key;
  step.text = text;
  step.holdDelay = hold;
  step.macroDelay = pause;
  return step;
}

// Declares the page's buttons, check boxes and target combo with their kinds before MakePageOf
// builds the page, so the page is created with them in place.
class SendKeysPageTest : public ItemPageTest {
 protected:
  SendKeysPageTest() {
    c_.DeclareAll(Kind::kButton, kPressAdd, kPressDelete, kPressClear, kReleaseAdd, IDC_SEND_KEYS_RELEASE_DELETE,
                  IDC_SEND_KEYS_RELEASE_CLEAR);
    c_.DeclareAll(Kind::kCheckBox, kForceKeysUp, kRepeatWhileOn);
    c_.Declare(IDC_SEND_KEYS_TARGET, Kind::kCombo);
    MakePageOf(IDD_SEND_KEYS_PAGE);
  }
  SendKeysPage& page() { return static_cast<SendKeysPage&>(*page_); }
  // The settings of input 5 on the fixture card. Index 5 is what SelectInput(5) picks, and the
  // title shows it as "Input 6".
  SendKeysSettings& record() { return card_->inputSendKeys[5]; }
  FakeGrid& press() { return c_.grid(kPressGrid); }
  FakeGrid& release() { return c_.grid(kReleaseGrid); }
  FakeKeyboardHook& hook() { return w_.keyboardHook; }
  // The texts of a grid's data rows, "number | text | hold | pause" each.
  static std::vector<std::string> Rows(const FakeGrid& grid) {
    std::vector<std::string> rows;
    // Starts at 1 to skip the header row.
    for (int row = 1; row < grid.RowCount(); ++row) {
      rows.push_back(grid.CellText(row, 0) + " | " + grid.CellText(row, kKey) + " | " + grid.CellText(row, kHold) +
                     " | " + grid.CellText(row, kPause));
    }
    return rows;
  }
  // Input 5 selected with three press steps, the Send Keys page shown, recording not on.
  void SelectWithThreeSteps() {
    // Steps 0 to 2 filled with distinct delays, so the rows can still be told apart after a delete
    // moves them up.
    record().pressMacro[0] = Step('A', "A", 10, 20);
    record().pressMacro[1] = Step('B', "B", 30, 40);
    record().pressMacro[2] = Step('C', "C", 50, 60);
    SelectInput(5);
  }
  // A key cell of the row is focused first because recording writes into the focused row; the
  // assertion stops the test if the toggle did not start record mode.
  void StartRecordingInto(FakeGrid& grid, int row, int recordToggle) {
    grid.Click(row, kKey);
    c_.Click(recordToggle);
    ASSERT_TRUE(page().recording());
  }
  // Locked only when both the frame's close buttons and the top-level menu are disabled; either
  // one still enabled reads as unlocked.
  bool WindowLocked() { return !w_.frame.closeButtonsEnabled && !w_.menu.topLevelEnabled; }
};

// Both grids share one header row, one set of insets and 20 by 20 buttons; the fourth button of
// each case is the record toggle.
TEST_F(SendKeysPageTest, TheGridsAreSetUpInTheirGroupBoxes) {
  const std::vector<std::string> headers = {"   ",       "Num Lock",        "Caps Lock",       "Scroll Lock",
                                            "Key Macro", "Hold Delay (ms)", "Macro Delay (ms)"};
  struct Case {
    int grid;
    int frame;
    std::vector<int> buttons;  // "+", "-", "C", "R"
  };
  const Case cases[] = {
      {kPressGrid, IDC_SEND_KEYS_PRESS_FRAME, {kPressAdd, kPressDelete, kPressClear, kPressRecord}},
      {kReleaseGrid,
       IDC_SEND_KEYS_RELEASE_FRAME,
       {kReleaseAdd, IDC_SEND_KEYS_RELEASE_DELETE, IDC_SEND_KEYS_RELEASE_CLEAR, kReleaseRecord}},
  };
  for (const auto& [grid, frame, buttons] : cases) {
    const FakeGrid& g = c_.grid(grid);
    ASSERT_EQ(g.ColumnCount(), 7);
    EXPECT_EQ(g.RowCount(), 1);
    // The first header is three spaces, over the row-number column.
    for (int col = 0; col < 7; ++col) EXPECT_EQ(g.CellText(0, col), headers[static_cast<size_t>(col)]);
    EXPECT_EQ(c_.control(grid).frame, frame);
    EXPECT_EQ(c_.control(grid).insets, (LayoutRect{5, 15, 30, 5}));
    for (int button : buttons) {
      EXPECT_EQ(c_.control(button).pixelWidth, 20) << button;
      EXPECT_EQ(c_.control(button).pixelHeight, 20) << button;
    }
    EXPECT_TRUE(c_.control(buttons[3]).toggle);
  }
  EXPECT_EQ(c_.icons[kPressAdd], ButtonIcon::kAddRow);
  EXPECT_EQ(c_.icons[kPressDelete], ButtonIcon::kDeleteRow);
  // The target combo holds exactly one entry.
  EXPECT_EQ(c_.ListItemText(IDC_SEND_KEYS_TARGET, 0), "Send to any application.");
  EXPECT_EQ(c_.ListCount(IDC_SEND_KEYS_TARGET), 1);
}

// Step 1 is left empty, so the F5 step appears in row 2. The modifiers and locks set on step 0
// land in the hidden values and checks of row 1's lock columns.
TEST_F(SendKeysPageTest, ShowItemGivesEveryStepWithAKeyARow) {
  record().pressMacro[0] = Step('A', "SHIFT + A", 100, 200);
  record().pressMacro[0].shift = 16;
  record().pressMacro[0].capsLock = 20;
  record().pressMacro[0].alt = 18;
  record().pressMacro[0].scrollLock = 145;
  record().pressMacro[2] = Step(0x74, "F5");  // step 1 is empty: no row, F5 moves up
  record().releaseMacro[7] = Step('Z', "Z", 0, 1000);
  record().forceKeysUp = 0;
  record().repeatWhileOn = 1;
  record().notes = "macro notes";
  SelectInput(5);

  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Input 6 : ");
  EXPECT_TRUE(c_.IsEnabled(IDC_SEND_KEYS_GROUP));
  EXPECT_TRUE(c_.IsEnabled(kPressRecord));
  EXPECT_EQ(Rows(press()), (std::vector<std::string>{"1 | SHIFT + A | 100 | 200", "2 | F5 | 0 | 0"}));
  EXPECT_EQ(Rows(release()), (std::vector<std::string>{"1 | Z | 0 | 1000"}));
  // Each lock column: its check from the lock, its hidden value the modifier it carries.
  EXPECT_FALSE(press().CellCheck(1, kNumLock));
  EXPECT_EQ(press().CellHiddenValue(1, kNumLock), 18);
  EXPECT_TRUE(press().CellCheck(1, kCapsLock));
  EXPECT_EQ(press().CellHiddenValue(1, kCapsLock), 16);
  EXPECT_TRUE(press().CellCheck(1, kScrollLock));
  EXPECT_EQ(press().CellHiddenValue(1, kScrollLock), 0);
  EXPECT_EQ(press().CellHiddenValue(1, kKey), 'A');
  EXPECT_EQ(press().CellHiddenValue(2, kKey), 0x74);
  EXPECT_EQ(press().CellHiddenValue(1, kHold), 100);
  EXPECT_EQ(press().CellKind(1, kCapsLock), GridCellKind::kCheck);
  // Key cells are read-only and can only be filled by recording; delay cells are editable.
  EXPECT_TRUE(press().CellReadOnly(1, kKey));
  EXPECT_FALSE(press().CellReadOnly(1, kHold));
  EXPECT_FALSE(c_.IsChecked(kForceKeysUp));
  EXPECT_TRUE(c_.IsChecked(kRepeatWhileOn));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "macro notes");
  EXPECT_EQ(c_.SelectedListItem(IDC_SEND_KEYS_TARGET), 0);
  // True because the input now has steps.
  EXPECT_TRUE(page().RecordIsSet());
  // Showing stored nothing: the empty step stays where it was.
  EXPECT_EQ(record().pressMacro[1].key, 0);
  EXPECT_EQ(record().pressMacro[2].key, 0x74);

  // Nothing selected: the cleared, disabled state.
  w_.window.itemSelection().ClearSelection();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Input: ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "");
  EXPECT_FALSE(c_.IsEnabled(IDC_SEND_KEYS_GROUP));
  EXPECT_FALSE(c_.IsEnabled(kPressAdd));
  EXPECT_EQ(press().RowCount(), 1);
  EXPECT_EQ(release().RowCount(), 1);
  EXPECT_TRUE(c_.IsChecked(kForceKeysUp));
  EXPECT_FALSE(c_.IsChecked(kRepeatWhileOn));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
}

// Each click appends an empty row. A row count of 9 is the header plus eight data rows, and the
// ninth click leaves it there.
TEST_F(SendKeysPageTest, PlusAddsFocusedEmptyRowsUpToEight) {
  SelectInput(5);
  for (int i = 0; i < 9; ++i) c_.Click(kPressAdd);  // the ninth does nothing
  ASSERT_EQ(press().RowCount(), 9);
  EXPECT_EQ(press().CellText(8, 0), "8");
  // The new row's key cell takes the focus, so recording right after an add fills that row.
  EXPECT_EQ(press().FocusCell(), (GridCoord{8, kKey}));
  EXPECT_EQ(press().HighlightedRow(), 8);
  EXPECT_EQ(press().CellText(8, kHold), "0");
  EXPECT_EQ(press().CellKind(8, kHold), GridCellKind::kNumber);
  EXPECT_FALSE(press().CellCheck(8, kNumLock));
  EXPECT_EQ(release().RowCount(), 1);
  // Rows are not steps until they are written.
  EXPECT_FALSE(record().IsSet());
  EXPECT_EQ(record().pressMacro[0].holdDelay, 0);
}

TEST_F(SendKeysPageTest, MinusDeletesTheFocusedRowAndTheStepsCloseUp) {
  SelectWithThreeSteps();
  // Clicking row 1's hold cell moves the focus, and with it the row that "-" removes.
  EXPECT_EQ(press().FocusCell().row, 3);  // show item leaves the last row focused
  press().Click(1, kHold);
  c_.Click(kPressDelete);
  // The rows renumber from 1. In the record, B and C close up into steps 0 and 1, and every later
  // step is zeroed.
  EXPECT_EQ(Rows(press()), (std::vector<std::string>{"1 | B | 30 | 40", "2 | C | 50 | 60"}));
  EXPECT_EQ(record().pressMacro[0].key, 'B');
  EXPECT_EQ(record().pressMacro[0].holdDelay, 30);
  EXPECT_EQ(record().pressMacro[1].key, 'C');
  EXPECT_EQ(record().pressMacro[1].text, "C");
  for (size_t i = 2; i < kMacroSteps; ++i) {
    EXPECT_EQ(record().pressMacro[i].key, 0) << i;
    EXPECT_EQ(record().pressMacro[i].text, "") << i;
    EXPECT_EQ(record().pressMacro[i].macroDelay, 0) << i;
  }
  // The focus went with the row: another "-" waits for a row to be chosen.
  c_.Click(kPressDelete);
  // Still the header plus two rows.
  EXPECT_EQ(press().RowCount(), 3);
}

// Step 1 gets shift and caps lock before the page is shown again, so the clear has something in
// the lock columns to remove.
TEST_F(SendKeysPageTest, ClearEmptiesTheRowAndKeepsItsKeyCode) {
  SelectWithThreeSteps();
  record().pressMacro[1].shift = 16;
  record().pressMacro[1].capsLock = 20;
  page_->ShowItem();
  press().Click(2, kKey);
  c_.Click(kPressClear);
  // Row 2 stays, but its text and delays are emptied, and its Caps Lock check and its hidden shift
  // value are both dropped.
  EXPECT_EQ(Rows(press()), (std::vector<std::string>{"1 | A | 10 | 20", "2 |  | 0 | 0", "3 | C | 50 | 60"}));
  EXPECT_FALSE(press().CellCheck(2, kCapsLock));
  EXPECT_EQ(press().CellHiddenValue(2, kCapsLock), 0);
  const MacroStep& cleared = record().pressMacro[1];
  EXPECT_EQ(cleared.text, "");
  EXPECT_EQ(cleared.shift, 0);
  EXPECT_EQ(cleared.capsLock, 0);
  EXPECT_EQ(cleared.holdDelay, 0);
  EXPECT_EQ(cleared.macroDelay, 0);
  // The step keeps its key, so the rows after it stay on their steps at the next show item.
  EXPECT_EQ(cleared.key, 'B');
  // Showing again still gives three rows, because the cleared step's nonzero key keeps it from
  // being skipped.
  page_->ShowItem();
  EXPECT_EQ(Rows(press()), (std::vector<std::string>{"1 | A | 10 | 20", "2 |  | 0 | 0", "3 | C | 50 | 60"}));
}

// A lock click toggles the check, highlights the row and stores the lock's value into the row's
// step: 144 for Num Lock, 20 for Caps Lock. Two Scroll Lock clicks cancel each other out, leaving
// 0.
TEST_F(SendKeysPageTest, ClickingALockCellTogglesItAndStoresTheRow) {
  SelectWithThreeSteps();
  press().Click(2, kNumLock);
  EXPECT_TRUE(press().CellCheck(2, kNumLock));
  EXPECT_EQ(press().HighlightedRow(), 2);
  EXPECT_EQ(record().pressMacro[1].numLock, 144);
  press().Click(3, kScrollLock);
  press().Click(3, kScrollLock);
  press().Click(3, kCapsLock);
  EXPECT_EQ(record().pressMacro[2].scrollLock, 0);
  EXPECT_EQ(record().pressMacro[2].capsLock, 20);
  press().Click(0, kNumLock);  // the header: nothing
  EXPECT_TRUE(press().CellCheck(2, kNumLock));
  // Step 0 is untouched because the header row maps to no step.
  EXPECT_EQ(record().pressMacro[0].numLock, 0);
}

// Delays must lie between 0 and 1000 inclusive. A refused edit returns false, shows a warning box,
// keeps the old cell text and leaves the stored delay unchanged.
TEST_F(SendKeysPageTest, DelaysAboveOneThousandAreRefused) {
  SelectWithThreeSteps();
  EXPECT_FALSE(press().Edit(1, kHold, "1001"));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Enter a value between 0 - 1000");
  EXPECT_EQ(boxes()[0].caption, "Invalid Hold Delay");
  EXPECT_EQ(boxes()[0].style, kBoxOk | kBoxIconExclamation);
  EXPECT_EQ(press().CellText(1, kHold), "10");
  EXPECT_EQ(record().pressMacro[0].holdDelay, 10);

  // The box caption names the column, and both a too-high value and a negative value are refused;
  // that makes three boxes so far.
  EXPECT_FALSE(press().Edit(2, kPause, "5000"));
  EXPECT_EQ(boxes().back().caption, "Invalid Macro Delay");
  EXPECT_FALSE(press().Edit(2, kPause, "-1"));
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(record().pressMacro[1].macroDelay, 40);

  // 1000 is accepted as the upper edge and lands both in the record and in the cell's hidden
  // value.
  EXPECT_TRUE(press().Edit(1, kHold, "1000"));
  EXPECT_EQ(record().pressMacro[0].holdDelay, 1000);
  EXPECT_EQ(press().CellHiddenValue(1, kHold), 1000);
  // The fraction is dropped rather than rounded, and storing a delay leaves the step's key alone.
  EXPECT_TRUE(press().Edit(2, kPause, "12.7"));  // cut to whole milliseconds
  EXPECT_EQ(press().CellText(2, kPause), "12");
  EXPECT_EQ(record().pressMacro[1].macroDelay, 12);
  EXPECT_EQ(record().pressMacro[1].key, 'B');
  EXPECT_FALSE(press().Edit(1, kKey, "typed"));  // read-only
  // Editing the read-only key cell fails without a box.
  EXPECT_EQ(boxes().size(), 3u);
}

TEST_F(SendKeysPageTest, ShiftAIsRecordedIntoTheFocusedRow) {
  SelectInput(5);
  c_.Click(kPressAdd);
  c_.Click(kPressAdd);
  // Two rows are added and recording targets row 2, which writes to step 1.
  StartRecordingInto(press(), 2, kPressRecord);
  EXPECT_TRUE(hook().installed());
  EXPECT_TRUE(WindowLocked());
  // While recording, both grids refuse edits, so a delay typed mid-recording is dropped.
  EXPECT_TRUE(press().EditingLocked() && release().EditingLocked());
  EXPECT_FALSE(press().Edit(2, kHold, "5"));
  c_.Click(kReleaseRecord);  // already recording: the hook is not installed again
  EXPECT_EQ(hook().installs, 1);

  // The Caps Lock check follows the hook's live caps-lock state. The stored capsLock is 20 when
  // caps lock is on and 0 when it is off, while the hidden value carries the shift of 16 either
  // way.
  for (bool capsLockOn : {false, true}) {
    hook().capsLockOn = capsLockOn;
    EXPECT_TRUE(hook().Press({16, 'A'}));
    EXPECT_EQ(press().CellText(2, kKey), "SHIFT + A");
    EXPECT_EQ(press().CellHiddenValue(2, kKey), 65);
    EXPECT_EQ(press().CellHiddenValue(2, kCapsLock), 16);
    EXPECT_EQ(press().CellCheck(2, kCapsLock), capsLockOn);
    EXPECT_FALSE(press().CellCheck(2, kNumLock));
    const MacroStep& step = record().pressMacro[1];
    EXPECT_EQ(step.key, 65);
    EXPECT_EQ(step.shift, 16);
    EXPECT_EQ(step.capsLock, capsLockOn ? 20 : 0);
    EXPECT_EQ(step.text, "SHIFT + A");
  }
  // Step 0 is untouched because only the focused row records.
  EXPECT_EQ(record().pressMacro[0].key, 0);
  EXPECT_EQ(press().FocusCell().row, 2);  // the next key overwrites the same row

  // Ctrl alone records nothing; the release grid records nowhere without a focused row.
  EXPECT_TRUE(hook().Press({17}));
  // Ctrl alone leaves row 2's text unchanged, and the release grid gains no row.
  EXPECT_EQ(press().CellText(2, kKey), "SHIFT + A");
  EXPECT_EQ(release().RowCount(), 1);
  // A plain key replaces the row's text and drops the previous shift from the hidden value.
  EXPECT_TRUE(hook().Press({'Q'}));
  EXPECT_EQ(press().CellText(2, kKey), "Q");
  EXPECT_EQ(press().CellHiddenValue(2, kCapsLock), 0);
}

// Only the release toggle is on, so Alt + F5 goes into release row 1 and the press grid stays
// empty. The alt of 18 sits in the Num Lock hidden value, as for shown steps.
TEST_F(SendKeysPageTest, OnlyGridsWhoseToggleIsOnRecord) {
  SelectInput(5);
  c_.Click(kPressAdd);
  c_.Click(kReleaseAdd);
  StartRecordingInto(release(), 1, kReleaseRecord);
  hook().Press({18, 0x74});
  EXPECT_EQ(release().CellText(1, kKey), "ALT + F5");
  EXPECT_EQ(release().CellHiddenValue(1, kNumLock), 18);
  EXPECT_EQ(record().releaseMacro[0].alt, 18);
  EXPECT_EQ(press().CellText(1, kKey), "");
  // Both toggles off ends record mode.
  c_.Click(kReleaseRecord);
  EXPECT_FALSE(page().recording());
  EXPECT_FALSE(hook().installed());
  EXPECT_FALSE(WindowLocked());
  EXPECT_FALSE(press().EditingLocked());
  // With the hook removed, Press reports that no hook captured the key.
  EXPECT_FALSE(hook().Press({'B'}));
}

// In each case, recording starts with both toggles on and then the page is left one way. Every way
// must turn both toggles off, remove the hook, unlock the window and free the grids.
TEST_F(SendKeysPageTest, RecordModeEndsWhereverThePageIsLeft) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"another tab", [this] { page_->OnShown(false); }},
      {"the page shown", [this] { page_->OnShown(true); }},
      {"another item", [this] { SelectInput(6); }},
      {"the window hidden", [this] { w_.window.OnHidden(); }},
      {"the module stopping", [this] { w_.window.OnModuleStop(); }},
  };
  for (const Case& c : cases) {
    // Each case reselects input 5 and adds a row before recording again.
    SelectInput(5);
    c_.Click(kPressAdd);
    StartRecordingInto(press(), 1, kPressRecord);
    c_.Click(kReleaseRecord);
    c.leave();
    EXPECT_FALSE(page().recording()) << c.what;
    EXPECT_FALSE(hook().installed()) << c.what;
    EXPECT_FALSE(c_.IsChecked(kPressRecord)) << c.what;
    EXPECT_FALSE(c_.IsChecked(kReleaseRecord)) << c.what;
    EXPECT_FALSE(WindowLocked()) << c.what;
    EXPECT_FALSE(press().EditingLocked()) << c.what;
  }
}

TEST_F(SendKeysPageTest, ThePageTakesItsHookWithItWhenItGoes) {
  SelectInput(5);
  c_.Click(kPressAdd);
  StartRecordingInto(press(), 1, kPressRecord);
  // The fake controls are detached, then the input page set is overwritten with an empty one,
  // which destroys its pages and this page with them.
  c_.Attach(nullptr);
  PageSet* inputs = w_.window.pageSets().Find(PageSetId::kInput);
  *inputs = PageSet(PageSetId::kInput);  // the page set's pages destroyed
  EXPECT_FALSE(hook().installed());
}

// When the hook is refused, record mode and the lock still start, but keys go nowhere.
TEST_F(SendKeysPageTest, ARefusedHookStillLocksTheWindowAndCapturesNothing) {
  SelectInput(5);
  c_.Click(kPressAdd);
  hook().refuse = true;
  StartRecordingInto(press(), 1, kPressRecord);
  EXPECT_TRUE(WindowLocked());
  EXPECT_TRUE(press().EditingLocked());
  EXPECT_FALSE(hook().Press({'A'}));
  EXPECT_EQ(record().pressMacro[0].key, 0);
  // "Save && Exit" and "Cancel" are refused while locked.
  w_.window.OnCommand(IDC_SAVE_AND_EXIT);
  w_.window.OnCommand(IDC_CANCEL);
  // Neither command closed the frame.
  EXPECT_TRUE(w_.frame.shown);
  // Turning the only toggle off ends record mode and unlocks the window, even though no hook was
  // installed.
  c_.Click(kPressRecord);
  EXPECT_FALSE(WindowLocked());
}

TEST_F(SendKeysPageTest, OptionsNotesAndClearAll) {
  SelectWithThreeSteps();
  record().releaseMacro[0] = Step('R', "R");
  // Each check box click stores the box's new state at once: force keys up goes to 0 and repeat
  // while on goes to 1.
  c_.Click(kForceKeysUp);
  EXPECT_EQ(record().forceKeysUp, 0u);
  c_.Click(kRepeatWhileOn);
  EXPECT_EQ(record().repeatWhileOn, 1u);
  c_.Type(IDC_PAGE_NOTES, "typed notes");
  EXPECT_EQ(record().notes, "typed notes");
  c_.Choose(IDC_SEND_KEYS_TARGET, 0);  // not stored

  // Clear all empties both grids and zeroes every step. It resets force keys up to 1, repeat while
  // on to 0 and the notes to empty, both on screen and in the record.
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(press().RowCount(), 1);
  EXPECT_EQ(release().RowCount(), 1);
  EXPECT_TRUE(c_.IsChecked(kForceKeysUp));
  EXPECT_FALSE(c_.IsChecked(kRepeatWhileOn));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
  EXPECT_EQ(record().pressMacro[0].key, 0);
  EXPECT_EQ(record().pressMacro[2].text, "");
  EXPECT_EQ(record().releaseMacro[0].key, 0);
  EXPECT_EQ(record().forceKeysUp, 1u);
  EXPECT_EQ(record().repeatWhileOn, 0u);
  EXPECT_EQ(record().notes, "");
  EXPECT_FALSE(page().RecordIsSet());
}

// Without a selected input, add, the check boxes, clear all and the record toggle all leave both
// the grids and the hook as they were.
TEST_F(SendKeysPageTest, NothingChangesWithoutASelectedInput) {
  Show();
  page_->ShowItem();
  c_.Click(kPressAdd);
  c_.Click(kForceKeysUp);
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(press().RowCount(), 1);
  c_.Click(kPressRecord);
  EXPECT_FALSE(page().recording());
  EXPECT_FALSE(c_.IsChecked(kPressRecord));
  EXPECT_FALSE(hook().installed());
}

}  // namespace
}  // namespace pvex::testing
