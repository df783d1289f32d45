// The grid window under Wine: a dialog holds a grid shaped like a key macro grid and one shaped
// like a display grid (narrower than its columns, so that it scrolls). The tests drive them only
// with the GRM_* messages, the stand-in host's ui steps (real mouse messages at the cells'
// places) and keyboard messages to the focused window, through a dialog message loop, and
// leave a screenshot, screenshots/grid.png.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "standins/host/transcript.h"
#include "standins/host/ui_driver.h"
#include "widgets/win32/grid.h"

namespace pvex {
namespace {

// The control ids of the two grids; they appear in every recorded event and pick the grid in the
// listener.
constexpr int kMacroGrid = 1000;
constexpr int kDisplayGrid = 2050;

// Acts as a page would: toggles the lock checks it is told were clicked, refuses delays above
// 1000, rewrites offsets as "0x%x" and refuses what is not hexadecimal.
class PageLikeListener final : public GridListener {
 public:
  explicit PageLikeListener(HWND dialog) : dialog_(dialog) {}

  // Columns 1 to 3 of the macro grid are read-only check cells, so a click only reports them, and
  // the listener flips the check itself.
  void OnGridClick(int gridId, int row, int col) override {
    events.push_back(Event("click", gridId, row, col));
    GridView& grid = View(gridId);
    if (gridId == kMacroGrid && row > 0 && col >= 1 && col <= 3) grid.SetCellCheck(row, col, !grid.CellCheck(row, col));
  }
  void OnGridDoubleClick(int gridId, int row, int col) override { events.push_back(Event("double", gridId, row, col)); }
  bool OnGridEndEdit(int gridId, int row, int col, const std::string& text) override {
    events.push_back(Event("edit", gridId, row, col) + " " + text);
    GridView& grid = View(gridId);
    // In the delay columns the text is read as decimal. Anything over 1000 is refused and leaves
    // the cell's old text; otherwise the value is kept as the cell's hidden value.
    if (gridId == kMacroGrid && (col == 5 || col == 6)) {
      const long value = std::strtol(text.c_str(), nullptr, 10);
      if (value > 1000) return false;
      grid.SetCellHiddenValue(row, col, static_cast<int32_t>(value));
    }
    if (gridId == kDisplayGrid && col == 2) {
      char* end = nullptr;
      const unsigned long offset = std::strtoul(text.c_str(), &end, 16);
      // strtoul leaves end at the first character it could not read, so any trailing non-hex
      // character, such as the G of 1G, refuses the edit.
      if (*end != '\0') return false;
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%lx", offset);
      // The accepted offset is rewritten in lower case with a 0x prefix, so 1A becomes 0x1a, and
      // the grid keeps this rewrite instead of the typed text.
      grid.SetCellText(row, col, hex);
    }
    return true;
  }

  std::vector<std::string> events;

 private:
  static std::string Event(const char* what, int id, int row, int col) {
    return std::string(what) + " " + std::to_string(id) + " " + std::to_string(row) + "," + std::to_string(col);
  }
  // Finds the grid by its control id in the dialog, so one listener serves both grids.
  GridView& View(int id) { return Grid::FromHandle(GetDlgItem(dialog_, id))->view(); }

  HWND dialog_;
};

class GridWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The window class must be registered before Grid::Create can make a grid.
    ASSERT_TRUE(RegisterGridClass(instance));
    // An empty dialog template: the dialog is sized and filled below.
    alignas(4) static WORD dialogTemplate[16] = {};
    // Apart from the style set here, every word is zero: no items, no menu, the default dialog
    // class and an empty title. alignas(4) keeps the template on the four-byte boundary dialog
    // templates need.
    auto* header = reinterpret_cast<DLGTEMPLATE*>(dialogTemplate);
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The fixture pointer travels as the init parameter, and DialogProcedure stores it on
    // WM_INITDIALOG.
    dialog_ = CreateDialogIndirectParamA(instance, header, nullptr, DialogProcedure, reinterpret_cast<LPARAM>(this));
    ASSERT_NE(dialog_, nullptr);
    SetWindowTextA(dialog_, "Grid test");
    SetWindowPos(dialog_, HWND_TOP, 20, 20, 760, 480, SWP_NOACTIVATE);
    // Made after the dialog because it needs the dialog's handle; DialogProcedure ignores
    // notifications until the listener exists.
    listener_ = std::make_unique<PageLikeListener>(dialog_);

    macro_ = MakeGrid(instance, kMacroGrid, {10, 10, 740, 150});
    // This grid is 610 wide, narrower than the display grid's twelve auto-sized columns, so the
    // last columns start scrolled off.
    display_ = MakeGrid(instance, kDisplayGrid, {10, 170, 620, 290});
    FillMacroGrid(Grid::FromHandle(macro_)->view());
    FillDisplayGrid(Grid::FromHandle(display_)->view());

    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    // Each test writes its own transcript, named after the test.
    transcript_.OpenFile(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
    ui_ = standins::UiDriver::Create(transcript_);
    // Lets the dialog show and paint before the test starts driving it.
    Pump();
  }

  void TearDown() override {
    // The dialog is destroyed before the transcript is checked, with a pump so that the
    // destruction messages are handled.
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    Pump();
    // Any problem counted by the transcript fails the test, even when every expectation passed.
    EXPECT_EQ(transcript_.problems(), 0) << "see the test's transcript in the screenshot folder";
  }

  static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find no fixture pointer yet, which is why self is
    // checked for null below.
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      return TRUE;
    }
    auto* self = reinterpret_cast<GridWindowTest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_NOTIFY && self != nullptr && self->listener_ != nullptr) {
      // Grid notifications arrive as WM_NOTIFY. DispatchGridNotification calls the matching
      // listener method, and its answer becomes the procedure's result.
      return DispatchGridNotification(reinterpret_cast<NMHDR*>(lParam), *self->listener_) ? TRUE : FALSE;
    }
    return FALSE;
  }

  HWND MakeGrid(HINSTANCE instance, int id, RECT rect) {
    GridCreateArgs args;
    args.instance = instance;
    args.parent = dialog_;
    args.id = id;
    args.rect = rect;
    Grid* grid = Grid::Create(args);
    // A failed Create gives a null handle.
    return grid != nullptr ? grid->handle() : nullptr;
  }

  static void FillMacroGrid(GridView& grid) {
    const char* const headers[] = {"   ",       "Num Lock",        "Caps Lock",       "Scroll Lock",
                                   "Key Macro", "Hold Delay (ms)", "Macro Delay (ms)"};
    const char* const keys[] = {"SHIFT + A", "CTRL + F5", "Enter"};
    grid.SetColumnCount(7);
    grid.SetRowCount(1);
    for (int col = 0; col < 7; ++col) grid.SetCellText(0, col, headers[col]);
    for (const char* key : keys) {
      const int row = grid.AppendRow();
      grid.SetCellText(row, 0, std::to_string(row));
      // Columns 1 to 4 are read-only, so typing never edits them; the lock checks are flipped by
      // the listener when clicked.
      for (int col = 1; col <= 4; ++col) grid.SetCellReadOnly(row, col, true);
      for (int col = 1; col <= 3; ++col) grid.SetCellKind(row, col, GridCellKind::kCheck);
      grid.SetCellText(row, 4, key);
      grid.SetCellKind(row, 5, GridCellKind::kWholeNumber);
      grid.SetCellKind(row, 6, GridCellKind::kWholeNumber);
      grid.SetCellText(row, 5, "0");
      // Only row 1 starts with a macro delay of 50, which the later dump of row 1 shows.
      grid.SetCellText(row, 6, row == 1 ? "50" : "0");
    }
    grid.SetCellCheck(1, 2, true);
    // Sized after all the text is in, since auto-sizing fits each column to its widest text.
    grid.AutoSizeColumns();
  }

  static void FillDisplayGrid(GridView& grid) {
    // The spaces pad these headers, so auto-sizing gives their columns extra width.
    const char* const headers[] = {"  Display  ",   "           FS Token           ",
                                   "Offset (HEX)",  " Factor ",
                                   " Constant ",    " BCD ",
                                   " COMMS ",       "Leading Zero",
                                   "Grouping",      "Digits",
                                   "   Minimum   ", "   Maximum   "};
    GridColours colours;
    colours.numberColumn = {0xE6, 0xE6, 0xFF};
    grid.SetColours(colours);
    grid.SetColumnCount(12);
    grid.SetRowCount(1);
    for (int col = 0; col < 12; ++col) grid.SetCellText(0, col, headers[col]);
    for (int display = 1; display <= 2; ++display) {
      const int row = grid.AppendRow();
      grid.SetCellText(row, 0, "Display " + std::to_string(display));
      grid.SetCellReadOnly(row, 1, true);
      grid.SetCellText(row, 1, display == 1 ? "AIRSPEED" : "ALTITUDE");
      grid.SetCellText(row, 2, "0x0");
      // The factor, constant, minimum and maximum columns take decimal numbers.
      for (int col : {3, 4, 10, 11}) grid.SetCellKind(row, col, GridCellKind::kNumber);
      grid.SetCellText(row, 3, "1.0000000");
      grid.SetCellText(row, 4, "0.0000000");
      grid.SetCellText(row, 10, "0.0000000");
      grid.SetCellText(row, 11, "9999999.0000000");
      for (int col = 5; col <= 7; ++col) {
        grid.SetCellKind(row, col, GridCellKind::kCheck);
        grid.SetCellReadOnly(row, col, true);
      }
      // Only display 2 has its Leading Zero check set.
      grid.SetCellCheck(row, 7, display == 2);
      grid.SetCellKind(row, 8, GridCellKind::kList);
      grid.SetCellList(row, 8, {"0", "1", "2", "3", "4", "5", "6", "7"});
      // Display 2's grouping starts at 4 and display 1's at 0; both are entries of the list.
      grid.SetCellText(row, 8, display == 1 ? "0" : "4");
      grid.SetCellKind(row, 9, GridCellKind::kList);
      grid.SetCellList(row, 9, {"0", "1", "2", "3", "4", "5", "6"});
      grid.SetCellText(row, 9, "0");
    }
    grid.AutoSizeColumns();
  }

  // A dialog's message loop, as the configuration window gets: dialog keys first.
  void Pump() {
    // Five rounds with a short sleep between them, so that messages posted while earlier ones were
    // being handled are handled too.
    for (int round = 0; round < 5; ++round) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        // When IsDialogMessageA handles a message for the dialog, that message must not be
        // dispatched again.
        if (dialog_ != nullptr && IsDialogMessageA(dialog_, &message) != FALSE) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      Sleep(5);
    }
  }

  // A key pressed: its messages go to the window with the keyboard focus.
  void Key(WPARAM key) {
    HWND target = GetFocus();
    // An lParam of 1 is a repeat count of one; the key-up value also sets the previous-state and
    // transition bits.
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    Pump();
  }
  // Typed characters, one at a time: the first may move the focus into an editor.
  void Type(const std::string& text) {
    for (char c : text) {
      // Cast through unsigned char so that characters above 0x7F are not sign-extended into the
      // wParam. Each character goes to whichever window has the focus at that moment, which
      // changes once the first character opens an editor.
      PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
      Pump();
    }
  }

  void Ui(const std::string& step) {
    int phase = 0;
    // The step is retried, with pumping in between, for up to 50 ticks until Run reports it done,
    // so steps that wait on the window get their messages handled.
    for (int tick = 0; tick < 50 && !ui_->Run(step, phase, 0); ++tick) Pump();
    Pump();
  }
  // Searches the whole transcript from its start.
  bool Logged(const std::string& text) const { return transcript_.Find(text, 0) >= 0; }

  static std::string Text(HWND grid, int row, int col) {
    char buffer[kGridCellTextBuffer] = {};
    // The row goes in the low word and the column in the high word of wParam; a negative length
    // marks a cell outside the grid.
    const LRESULT length = SendMessageA(grid, GRM_GETCELLTEXT, MAKEWPARAM(row, col), reinterpret_cast<LPARAM>(buffer));
    return length < 0 ? "<none>" : buffer;
  }
  static LRESULT Send(HWND grid, UINT message, int row, int col, LPARAM lParam = 0) {
    return SendMessageA(grid, message, MAKEWPARAM(row, col), lParam);
  }
  static LRESULT Edit(HWND grid, int row, int col, const char* text) {
    return Send(grid, GRM_EDITCELL, row, col, reinterpret_cast<LPARAM>(text));
  }
  // Read from the model directly, since these tests send no message for the highlight.
  static int HighlightedRow(HWND grid) { return Grid::FromHandle(grid)->model().HighlightedRow(); }
  // Gives the focused cell as MAKELRESULT(row, col), or -1 when no cell is focused.
  static LRESULT Focus(HWND grid) { return SendMessageA(grid, GRM_GETFOCUSCELL, 0, 0); }

  std::vector<std::string>& events() { return listener_->events; }

  HWND dialog_ = nullptr;
  HWND macro_ = nullptr;
  HWND display_ = nullptr;
  std::unique_ptr<PageLikeListener> listener_;
  standins::Transcript transcript_;
  std::unique_ptr<standins::UiDriver> ui_;
};

TEST_F(GridWindowTest, AnswersTheReadingMessages) {
  char name[32] = {};
  GetClassNameA(macro_, name, sizeof name);
  EXPECT_STREQ(name, "PvexGrid");
  EXPECT_EQ(GetDlgCtrlID(macro_), kMacroGrid);
  // Four rows: the header and the three key rows.
  EXPECT_EQ(SendMessageA(macro_, GRM_GETROWCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(macro_, GRM_GETCOLCOUNT, 0, 0), 7);
  // The header "Key Macro" has 9 characters.
  EXPECT_EQ(Send(macro_, GRM_GETCELLTEXT, 0, 4), 9);  // the length, without a buffer
  EXPECT_EQ(Text(macro_, 1, 4), "SHIFT + A");
  EXPECT_EQ(Text(macro_, 4, 0), "<none>");
  EXPECT_EQ(Send(macro_, GRM_GETCELLCHECK, 1, 2), 1);
  EXPECT_EQ(Send(macro_, GRM_GETCELLCHECK, 1, 1), 0);
  // Column 4 holds text, not a check, so the check query answers -1.
  EXPECT_EQ(Send(macro_, GRM_GETCELLCHECK, 1, 4), -1);
  EXPECT_EQ(Focus(macro_), -1);

  RECT rect{};
  EXPECT_EQ(Send(macro_, GRM_GETCELLRECT, 2, 4, reinterpret_cast<LPARAM>(&rect)), TRUE);
  EXPECT_GT(rect.left, 0);
  EXPECT_GT(rect.right, rect.left);
  EXPECT_GT(rect.top, 0);
  // The display grid is narrower than its columns: the last ones are off screen.
  EXPECT_EQ(Send(display_, GRM_GETCELLRECT, 1, 11, reinterpret_cast<LPARAM>(&rect)), FALSE);
  // Row 9 is past the display grid's three rows.
  EXPECT_EQ(Send(display_, GRM_GETCELLRECT, 9, 1, reinterpret_cast<LPARAM>(&rect)), FALSE);
}

TEST_F(GridWindowTest, EditCellEndsTheEditAsAUserWouldAndTheParentMayRefuse) {
  // The edit reaches the listener, which accepts 250 and stores it as the cell's hidden value.
  EXPECT_EQ(Edit(macro_, 1, 5, "250"), TRUE);
  EXPECT_EQ(Grid::FromHandle(macro_)->view().CellHiddenValue(1, 5), 250);
  EXPECT_EQ(Edit(macro_, 1, 5, "1001"), FALSE);  // refused: the cell keeps its text
  EXPECT_EQ(Text(macro_, 1, 5), "250");
  EXPECT_EQ(Edit(macro_, 1, 6, "1x2-3"), TRUE);  // typed through the number filter
  EXPECT_EQ(Text(macro_, 1, 6), "123");
  EXPECT_EQ(Edit(macro_, 1, 4, "A"), FALSE);  // read-only
  EXPECT_EQ(Edit(macro_, 1, 1, "1"), FALSE);  // a check cell
  EXPECT_EQ(Edit(macro_, 0, 5, "1"), FALSE);  // the header

  EXPECT_EQ(Edit(display_, 1, 2, "1A"), TRUE);
  EXPECT_EQ(Text(display_, 1, 2), "0x1a");  // rewritten by the parent
  EXPECT_EQ(Edit(display_, 1, 2, "1G"), FALSE);
  EXPECT_EQ(Text(display_, 1, 2), "0x1a");
  EXPECT_EQ(Edit(display_, 2, 8, "6"), TRUE);   // a list takes the entry with that text
  EXPECT_EQ(Edit(display_, 2, 9, "7"), FALSE);  // not one of its entries
  EXPECT_EQ(Text(display_, 2, 9), "0");

  // A cell off screen is scrolled into view to be edited.
  RECT rect{};
  // Column 11 starts off screen, as GETCELLRECT showed above; editing it scrolls it into view and
  // focuses it.
  EXPECT_EQ(Edit(display_, 2, 11, "-5.5"), TRUE);
  EXPECT_EQ(Send(display_, GRM_GETCELLRECT, 2, 11, reinterpret_cast<LPARAM>(&rect)), TRUE);
  EXPECT_EQ(Focus(display_), MAKELRESULT(2, 11));

  // Only edits the cell would take reach the listener, and they carry their filtered text (123 for
  // 1x2-3). The read-only, check, header and non-entry list edits are absent.
  EXPECT_EQ(events(), (std::vector<std::string>{"edit 1000 1,5 250", "edit 1000 1,5 1001", "edit 1000 1,6 123",
                                                "edit 2050 1,2 1A", "edit 2050 1,2 1G", "edit 2050 2,8 6",
                                                "edit 2050 2,11 -5.5"}));
}

TEST_F(GridWindowTest, ClicksAndDoubleClicksReachTheParentWithRowAndColumn) {
  // The ui step clicks with real mouse messages at the cell's place. The focus moves, the row is
  // highlighted, and the listener flips row 2's Caps Lock check from unset to set.
  Ui("grid-click 1000 2 2");
  EXPECT_EQ(Focus(macro_), MAKELRESULT(2, 2));
  EXPECT_EQ(HighlightedRow(macro_), 2);
  EXPECT_EQ(Send(macro_, GRM_GETCELLCHECK, 2, 2), 1);  // toggled by the parent
  Ui("grid-click 1000 0 4");                           // the header: reported, the focus stays
  EXPECT_EQ(Focus(macro_), MAKELRESULT(2, 2));
  // The double click is reported after the click made by its first press, as the event list shows.
  Ui("grid-dblclick 2050 1 1");
  EXPECT_EQ(HighlightedRow(display_), 1);

  // A click on the focused cell edits it.
  Ui("grid-click 1000 3 6");
  // The second click on the now-focused cell opens an Edit child of the grid.
  Ui("grid-click 1000 3 6");
  char name[16] = {};
  GetClassNameA(GetFocus(), name, sizeof name);
  EXPECT_STREQ(name, "Edit");
  EXPECT_EQ(GetParent(GetFocus()), macro_);
  Type("75");
  // Return commits the typed 75 through the listener and gives the focus back to the grid.
  Key(VK_RETURN);
  EXPECT_EQ(GetFocus(), macro_);
  EXPECT_EQ(Text(macro_, 3, 6), "75");

  EXPECT_EQ(events(), (std::vector<std::string>{"click 1000 2,2", "click 1000 0,4", "click 2050 1,1", "double 2050 1,1",
                                                "click 1000 3,6", "click 1000 3,6", "edit 1000 3,6 75"}));
}

TEST_F(GridWindowTest, KeysMoveBetweenCellsAndEditAsGridUsersExpect) {
  SetFocus(macro_);
  Pump();
  Key(VK_DOWN);  // nothing focused yet: the first data cell
  EXPECT_EQ(Focus(macro_), MAKELRESULT(1, 1));
  struct Case {
    WPARAM key;
    int row;
    int col;
  } moves[] = {
      {VK_RIGHT, 1, 2}, {VK_END, 1, 6},  {VK_TAB, 2, 1},  {VK_DOWN, 3, 1},  {VK_DOWN, 3, 1},
      {VK_UP, 2, 1},    {VK_LEFT, 2, 1}, {VK_HOME, 2, 1}, {VK_RIGHT, 2, 2},
  };
  // Each key starts from where the previous one left the focus. End goes to the last column, 6;
  // Tab wraps from the row's end to column 1 of the next row; Down on the last row, and Left or
  // Home at column 1, leave the focus where it is.
  for (const Case& move : moves) {
    Key(move.key);
    EXPECT_EQ(Focus(macro_), MAKELRESULT(move.row, move.col)) << "key " << move.key;
  }
  EXPECT_EQ(HighlightedRow(macro_), 2);

  Key(VK_SPACE);  // a read-only check cell: Space clicks it
  // The listener flipped row 2's Caps Lock check, which started unset.
  EXPECT_EQ(Send(macro_, GRM_GETCELLCHECK, 2, 2), 1);

  Key(VK_END);
  Key(VK_LEFT);  // (2, 5)
  Type("42");    // typing starts an edit that replaces the text
  Key(VK_TAB);   // ends it and moves on
  EXPECT_EQ(Text(macro_, 2, 5), "42");
  EXPECT_EQ(Focus(macro_), MAKELRESULT(2, 6));
  Type("9");
  Key(VK_ESCAPE);  // dropped
  EXPECT_EQ(Text(macro_, 2, 6), "0");
  // Escape also closes the editor and gives the focus back to the grid.
  EXPECT_EQ(GetFocus(), macro_);
  // F2 opens the editor on the focused (2, 6) without any typing.
  Key(VK_F2);
  Type("2000");
  Key(VK_RETURN);  // refused by the parent
  // 2000 is over the listener's limit of 1000, so the old text stays.
  EXPECT_EQ(Text(macro_, 2, 6), "0");

  // The client point (0, 0) falls in the fixed corner cell and is reported as a click on 0,0.
  SendMessageA(macro_, WM_LBUTTONDOWN, 0, 0);  // the grid's corner cell: no move
  // The Space press shows up as a click, the edit dropped by Escape does not appear, and the
  // refused 2000 does.
  EXPECT_EQ(events(),
            (std::vector<std::string>{"click 1000 2,2", "edit 1000 2,5 42", "edit 1000 2,6 2000", "click 1000 0,0"}));
}

TEST_F(GridWindowTest, ADropDownListCellOpensItsListAndTakesTheChoice) {
  // Clicking row 2's Scroll Lock cell focuses it and flips its check, both of which the grid dump
  // below shows.
  Ui("grid-click 1000 2 3");
  Ui("grid-click 2050 1 8");
  Ui("grid-click 2050 1 8");  // the focused list cell: its list drops
  HWND combo = GetFocus();
  char name[16] = {};
  GetClassNameA(combo, name, sizeof name);
  ASSERT_STREQ(name, "ComboBox");
  EXPECT_NE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  // Repainted and pumped so that the dropped list is drawn before the screenshot is taken.
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  Ui("screenshot grid.png");
  EXPECT_TRUE(Logged("ui: screenshot grid.png"));

  Key(VK_DOWN);
  Key(VK_DOWN);
  // Two Down presses move from entry 0 to entry 2, and Return closes the list and commits the
  // choice through the listener.
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindowVisible(combo));
  EXPECT_EQ(Text(display_, 1, 8), "2");
  EXPECT_EQ(events().back(), "edit 2050 1,8 2");

  // The host's dump of every cell.
  Ui("grid 1000");
  // The dump shows checks as [x] or [ ] and texts in quotes. Row 1 keeps its initial Caps Lock
  // check, and row 2 has the Scroll Lock check set by the click above.
  EXPECT_TRUE(Logged("ui: grid 1000: 4 rows, 7 columns, focus 2,3"));
  EXPECT_TRUE(Logged(R"(ui: grid 1000 row 1: "1" [ ] [x] [ ] "SHIFT + A" "0" "50")"));
  EXPECT_TRUE(Logged(R"(ui: grid 1000 row 2: "2" [ ] [ ] [x] "CTRL + F5" "0" "0")"));
  Ui("grid-edit 2050 2 2 ff");
  // The edit goes through the listener like a typed one, so the stored text is its 0x rewrite.
  EXPECT_TRUE(Logged(R"(ui: grid 2050 edit 2,2 "ff" accepted)"));
  Ui("grid 2050");
  EXPECT_TRUE(Logged(R"(ui: grid 2050 row 2: "Display 2" "ALTITUDE" "0xff" )"));
}

}  // namespace
}  // namespace pvex
