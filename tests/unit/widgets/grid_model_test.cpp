/*
 * Exercises GridModel, the window-free state of a grid, together with the FakeGrid that relays
 * actions to a GridListener and the scroll geometry helpers. Row 0 and column 0 are fixed cells:
 * they can be clicked but are never focused or edited, so focus, keyboard moves and edits stay
 * among rows and columns numbered from 1. Each cell has its own kind, text, optional list, check
 * state, hidden value and read-only flag. Edits go through CommitEdit, which asks the owner
 * through a callback only when the cell takes the typing, and the model reports visible changes
 * through a changed callback.
 */
#include "widgets/grid_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_grid.h"
#include "widgets/grid_geometry.h"

namespace pvex {
namespace {

// A grid of a header row, `dataRows` rows and four columns: text, number, check, list.
void Fill(GridModel& grid, int dataRows) {
  // Column 0 holds the row number, and columns 1 to 4 hold the text, number, check and list cells.
  grid.SetColumnCount(5);
  grid.SetRowCount(1);
  for (int i = 0; i < dataRows; ++i) {
    // AppendRow returns the new row's index, so after the single header row the data rows are
    // numbered from 1.
    const int row = grid.AppendRow();
    grid.SetCellText(row, 0, std::to_string(row));
    grid.SetCellText(row, 1, "row " + std::to_string(row));
    grid.SetCellKind(row, 2, GridCellKind::kNumber);
    grid.SetCellText(row, 2, "0");
    grid.SetCellKind(row, 3, GridCellKind::kCheck);
    grid.SetCellKind(row, 4, GridCellKind::kList);
    // The list is given before the text, and the text "0" is one of its entries.
    grid.SetCellList(row, 4, {"0", "1", "2"});
    grid.SetCellText(row, 4, "0");
  }
}

TEST(GridModelTest, CellsKeepWhatTheyAreGivenAndNothingOutsideTheGrid) {
  GridModel grid;
  Fill(grid, 2);
  grid.SetCellHiddenValue(1, 3, 16);
  grid.SetCellCheck(1, 3, true);
  // The 300 characters are cut to kMaxGridCellText, as the size check below shows.
  grid.SetCellText(2, 1, std::string(300, 'x'));
  EXPECT_EQ(grid.CellHiddenValue(1, 3), 16);
  EXPECT_TRUE(grid.CellCheck(1, 3));
  EXPECT_FALSE(grid.CellCheck(2, 3));
  EXPECT_EQ(grid.CellText(2, 1).size(), kMaxGridCellText);
  EXPECT_EQ(grid.CellList(1, 4), (std::vector<std::string>{"0", "1", "2"}));

  // Cells beyond the shape: setters do nothing, getters answer empty values.
  grid.SetCellText(3, 1, "nowhere");
  grid.SetCellCheck(-1, 3, true);
  EXPECT_EQ(grid.CellText(3, 1), "");
  EXPECT_FALSE(grid.CellCheck(-1, 3));
  // Column 5 is one past the five columns 0 to 4.
  EXPECT_EQ(grid.CellHiddenValue(1, 5), 0);
  EXPECT_FALSE(grid.HasCell(1, 5));
}

TEST(GridModelTest, DeletingARowMovesTheRowsBelowAndTheFocusAndHighlightWithThem) {
  GridModel grid;
  Fill(grid, 3);
  grid.SetFocusCell(3, 1);
  // Fill(grid, 3) makes rows 0 to 3. Deleting row 1 moves row 2 up to 1 and row 3 up to 2, and the
  // focus at (3, 1) follows to (2, 1).
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.CellText(1, 1), "row 2");
  EXPECT_EQ(grid.CellText(2, 1), "row 3");
  EXPECT_EQ(grid.FocusCell(), (GridCoord{2, 1}));
  EXPECT_EQ(grid.HighlightedRow(), 2);

  grid.DeleteRow(2);  // the focused, highlighted row itself
  EXPECT_EQ(grid.FocusCell(), GridCoord{});
  EXPECT_EQ(grid.HighlightedRow(), -1);

  grid.DeleteRow(0);  // the header row stays
  // Row 0 is the header and row 5 does not exist, so neither call changes the count.
  grid.DeleteRow(5);
  EXPECT_EQ(grid.RowCount(), 2);

  grid.SetRowCount(1);  // emptied of data rows
  EXPECT_EQ(grid.AppendRow(), 1);
  // Kinds belong to cells, not columns: column 2 held number cells in the deleted rows, yet the
  // appended row starts as text.
  EXPECT_EQ(grid.CellKind(1, 2), GridCellKind::kText);  // a new row's cells are plain text
}

TEST(GridModelTest, FocusIsADataCellAndHighlightsItsRow) {
  GridModel grid;
  Fill(grid, 3);
  grid.SetFocusCell(2, 4);
  EXPECT_EQ(grid.FocusCell(), (GridCoord{2, 4}));
  EXPECT_EQ(grid.HighlightedRow(), 2);

  grid.SetHighlightedRow(3);  // the highlight may be moved on its own
  EXPECT_EQ(grid.FocusCell(), (GridCoord{2, 4}));
  grid.SetHighlightedRow(0);
  // Row 0 is not a data row, so asking to highlight it clears the highlight.
  EXPECT_EQ(grid.HighlightedRow(), -1);

  // Fixed cells are never focused: a click on them leaves the focus alone.
  EXPECT_TRUE(grid.Click(0, 2));
  EXPECT_TRUE(grid.Click(1, 0));
  EXPECT_EQ(grid.FocusCell(), (GridCoord{2, 4}));
  // Click answers true for any cell inside the grid, fixed ones included, and false past the last
  // row.
  EXPECT_FALSE(grid.Click(4, 1));
  grid.SetFocusCell(0, 1);
  // A fixed cell is not ignored here: it clears the focus that was at (2, 4).
  EXPECT_EQ(grid.FocusCell(), GridCoord{});
}

TEST(GridModelTest, KeyboardMovesStayAmongTheDataCells) {
  GridModel grid;
  Fill(grid, 2);  // data cells rows 1..2, columns 1..4
  struct Case {
    GridCoord from;
    GridMove move;
    GridCoord to;
  } cases[] = {
      {{1, 1}, GridMove::kLeft, {1, 1}},     {{1, 1}, GridMove::kUp, {1, 1}},
      {{1, 2}, GridMove::kRight, {1, 3}},    {{2, 4}, GridMove::kRight, {2, 4}},
      {{1, 3}, GridMove::kDown, {2, 3}},     {{2, 3}, GridMove::kDown, {2, 3}},
      {{1, 4}, GridMove::kNext, {2, 1}},     {{2, 4}, GridMove::kNext, {2, 4}},
      {{2, 1}, GridMove::kPrevious, {1, 4}}, {{1, 1}, GridMove::kPrevious, {1, 1}},
      {{2, 3}, GridMove::kRowStart, {2, 1}}, {{2, 2}, GridMove::kRowEnd, {2, 4}},
      {{}, GridMove::kDown, {1, 1}},  // without a focused cell any move focuses the first one
  };
  // Each case sets its own start cell, so the cases do not depend on each other, and the empty
  // start clears the focus. Moves stop at the edges of the data cells, while Next and Previous
  // wrap between the end of one row and the start of the next, for example Next from (1, 4) to (2,
  // 1).
  for (const Case& c : cases) {
    grid.SetFocusCell(c.from.row, c.from.col);
    // CanMoveFocus is true exactly when the move would change the focused cell, which the table
    // marks by giving a target different from the start.
    EXPECT_EQ(grid.CanMoveFocus(c.move), !(c.from == c.to)) << c.from.row << "," << c.from.col;
    grid.MoveFocus(c.move);
    EXPECT_EQ(grid.FocusCell(), c.to) << c.from.row << "," << c.from.col << " move " << int(c.move);
  }
  // The last case focused (1, 1), and focusing a cell highlights its row.
  EXPECT_EQ(grid.HighlightedRow(), 1);

  GridModel headerOnly;
  headerOnly.SetColumnCount(3);
  headerOnly.SetRowCount(1);
  // With no data rows there is no first cell to focus, so even a move from an empty focus fails.
  EXPECT_FALSE(headerOnly.MoveFocus(GridMove::kNext));
  EXPECT_EQ(headerOnly.FocusCell(), GridCoord{});
}

TEST(GridModelTest, InputFilterOfTheNumberCells) {
  struct Case {
    GridCellKind kind;
    const char* typed;
    const char* result;
  } cases[] = {
      {GridCellKind::kNumber, "-12.50", "-12.50"}, {GridCellKind::kNumber, "1.2.3", "1.23"},
      {GridCellKind::kNumber, "1-2e3", "123"},     {GridCellKind::kWholeNumber, "-1000.5", "10005"},
      {GridCellKind::kText, "1A g\t", "1A g"},  // control characters are never typed
  };
  // Each typed string is filtered into empty text: a second point is dropped (1.2.3 becomes 1.23),
  // a minus is kept only at the start, letters leave number cells, and whole-number cells drop
  // both the point and the minus (-1000.5 becomes 10005).
  for (const Case& c : cases) EXPECT_EQ(TypeInto(c.kind, "", c.typed), c.result) << c.typed;
  // A lone minus is typable because it can begin a number.
  EXPECT_TRUE(IsTypable(GridCellKind::kNumber, "-"));
  EXPECT_FALSE(IsTypable(GridCellKind::kText, std::string(kMaxGridCellText + 1, 'a')));
}

TEST(GridModelTest, AnEditIsRefusedUnlessTheCellTakesTypingAndTheOwnerAgrees) {
  struct Case {
    const char* what;
    int row;
    int col;
    const char* text;
    bool readOnly;
    bool locked;
    bool ownerAccepts;
    bool asked;
    bool accepted;
  } cases[] = {
      {"text", 1, 1, "abc", false, false, true, true, true},
      {"owner refuses", 1, 1, "abc", false, false, false, true, false},
      {"read-only", 1, 1, "abc", true, false, true, false, false},
      {"locked grid", 1, 1, "abc", false, true, true, false, false},
      {"header", 0, 1, "abc", false, false, true, false, false},
      {"number column", 1, 0, "abc", false, false, true, false, false},
      {"check cell", 1, 3, "1", false, false, true, false, false},
      {"number", 1, 2, "-2.5", false, false, true, true, true},
      {"not a number", 1, 2, "1G", false, false, true, false, false},
      {"list entry", 1, 4, "2", false, false, true, true, true},
      {"not a list entry", 1, 4, "7", false, false, true, false, false},
  };
  // Each case starts from a fresh one-row grid. asked records whether the owner callback ran, and
  // accepted is CommitEdit's answer. The read-only flag, the lock, the fixed header row and
  // column, check cells, and text the cell's kind would not take all refuse before the owner is
  // asked.
  for (const Case& c : cases) {
    GridModel grid;
    Fill(grid, 1);
    grid.SetCellReadOnly(c.row, c.col, c.readOnly);
    grid.SetEditingLocked(c.locked);
    const std::string before = grid.CellText(c.row, c.col);
    bool asked = false;
    std::string shownWhileAsked;
    const bool accepted = grid.CommitEdit(c.row, c.col, c.text, [&](const std::string& text) {
      asked = true;
      // Read from inside the callback: the cell already shows the new text while the owner
      // decides, and it goes back to its earlier text when the edit is refused.
      shownWhileAsked = grid.CellText(c.row, c.col);
      EXPECT_EQ(text, c.text);
      return c.ownerAccepts;
    });
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(accepted, c.accepted) << c.what;
    if (asked) {
      EXPECT_EQ(shownWhileAsked, c.text) << c.what;  // the owner sees the new text in the cell
    }
    EXPECT_EQ(grid.CellText(c.row, c.col), accepted ? std::string(c.text) : before) << c.what;
  }
}

TEST(GridModelTest, TheOwnerMayRewriteTheCellItAccepts) {
  GridModel grid;
  Fill(grid, 1);
  EXPECT_TRUE(grid.CommitEdit(1, 1, "1A", [&](const std::string&) {
    // Text set from inside the callback is kept, so the committed cell holds the owner's rewrite
    // rather than what was typed.
    grid.SetCellText(1, 1, "0x1a");
    return true;
  }));
  EXPECT_EQ(grid.CellText(1, 1), "0x1a");
}

TEST(GridModelTest, ColumnsFitTheirWidestText) {
  GridModel grid;
  Fill(grid, 1);
  grid.SetCellText(0, 1, "Key Macro");
  grid.SetCellText(1, 1, "CTRL+SHIFT + F12");
  grid.SetCellText(0, 3, "");
  grid.SetCellList(1, 4, {"0", "longest"});
  grid.SetMeasure({[](const std::string& text) { return static_cast<int>(text.size()) * 10; }, /*padding=*/4,
                   /*checkWidth=*/13, /*dropWidth=*/16});
  // AutoSizeColumns measures with the function and widths given just above: each character is 10
  // wide, padding is 4, a check box is 13 and a list arrow is 16.
  grid.AutoSizeColumns();
  // Column 1: the widest text has 16 characters and is 160 wide, more than the 90 of its header,
  // and padding is added.
  EXPECT_EQ(grid.ColumnWidth(1), 160 + 4);
  EXPECT_EQ(grid.ColumnWidth(3), 13 + 4);       // a check box wider than the empty header
  // Column 4: the entry "longest" has 7 characters, so it beats both the cell's own "0" and the
  // empty header.
  EXPECT_EQ(grid.ColumnWidth(4), 70 + 16 + 4);  // the longest entry and the list's arrow
}

TEST(GridModelTest, TheOwnerHearsOfVisibleChanges) {
  GridModel grid;
  int changes = 0;
  grid.SetChangedCallback([&] { ++changes; });
  Fill(grid, 1);
  const int filled = changes;
  EXPECT_GT(filled, 0);
  grid.SetCellText(1, 1, "new");
  grid.SetFocusCell(1, 2);
  // Each of the two calls after Fill reports exactly one change.
  EXPECT_EQ(changes, filled + 2);
}

// Records each notification as "what id row,col" and refuses any edit whose text is 1001.
class RecordingListener final : public GridListener {
 public:
  void OnGridClick(int gridId, int row, int col) override { events.push_back(Event("click", gridId, row, col)); }
  void OnGridDoubleClick(int gridId, int row, int col) override { events.push_back(Event("double", gridId, row, col)); }
  bool OnGridEndEdit(int gridId, int row, int col, const std::string& text) override {
    events.push_back(Event("edit", gridId, row, col) + " " + text);
    return text != "1001";
  }
  static std::string Event(const char* what, int id, int row, int col) {
    return std::string(what) + " " + std::to_string(id) + " " + std::to_string(row) + "," + std::to_string(col);
  }
  std::vector<std::string> events;
};

TEST(FakeGridTest, ActionsReachTheListenerAsTheWindowsGridSendsThem) {
  RecordingListener listener;
  testing::FakeGrid grid(1000, &listener);
  Fill(grid, 2);
  grid.Click(2, 3);
  EXPECT_EQ(grid.FocusCell(), (GridCoord{2, 3}));  // focused before the listener hears
  grid.DoubleClick(0, 1);
  EXPECT_TRUE(grid.Edit(1, 2, "1000"));
  // The listener refuses 1001, so the cell keeps the 1000 it accepted just before.
  EXPECT_FALSE(grid.Edit(1, 2, "1001"));
  EXPECT_EQ(grid.CellText(1, 2), "1000");
  EXPECT_FALSE(grid.Edit(1, 3, "1"));  // a check cell is never typed into
  // The edit on the check cell is refused before the listener is asked, so it adds no event.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"click 1000 2,3", "double 1000 0,1", "edit 1000 1,2 1000",
                                                       "edit 1000 1,2 1001"}));
}

TEST(GridGeometryTest, CellsAfterTheFixedOneScrollUnderIt) {
  // Cell 0 is fixed from 0 to 30, and the scrolled cells follow it starting at index first. So
  // cell 2 starts at 30, cell 3 at 30 + 60 = 90, and the scrolled-off cell 1 at 30 - 50 = -20,
  // hidden under the fixed cell.
  const GridAxis axis{{30, 50, 60, 70}, /*first=*/2};  // cell 1 scrolled off
  EXPECT_EQ(CellStart(axis, 0), 0);
  EXPECT_EQ(CellStart(axis, 2), 30);
  EXPECT_EQ(CellStart(axis, 3), 90);
  EXPECT_EQ(CellStart(axis, 1), -20);
  EXPECT_FALSE(CellInView(axis, 1, 200));
  // Cell 3 spans 90 to 160. A view 100 long shows part of it, while a view 90 long ends where the
  // cell starts.
  EXPECT_TRUE(CellInView(axis, 3, 100));  // partly shown
  EXPECT_FALSE(CellInView(axis, 3, 90));
  EXPECT_EQ(CellAt(axis, 29), 0);
  EXPECT_EQ(CellAt(axis, 30), 2);
  EXPECT_EQ(CellAt(axis, 159), 3);
  // 160 is the first position past cell 3, the last cell.
  EXPECT_EQ(CellAt(axis, 160), -1);
  EXPECT_EQ(CellAt(axis, -1), -1);
}

TEST(GridGeometryTest, ScrollingShowsACellMovingAsLittleAsPossible) {
  const std::vector<int> sizes{30, 50, 60, 70};
  // LastFirst gives the first scrollable index that leaves no gap after the last cell: 50 + 60 +
  // 70 = 180 fits in 300 - 30.
  EXPECT_EQ(LastFirst(sizes, 300), 1);  // everything fits
  // In 160 - 30 = 130, only cells 2 and 3 fit, since 60 + 70 = 130.
  EXPECT_EQ(LastFirst(sizes, 160), 2);
  EXPECT_EQ(LastFirst(sizes, 50), 3);  // not even the last cell fits
  // Starting from first 1, cells 1 to 3 need 180 of the 130 available, so scrolling to 2 is the
  // smallest move that shows cell 3 whole.
  EXPECT_EQ(FirstToShow({sizes, 1}, 3, 160), 2);
  EXPECT_EQ(FirstToShow({sizes, 1}, 2, 160), 1);  // already whole
  EXPECT_EQ(FirstToShow({sizes, 3}, 1, 160), 1);  // scrolled off to the left
  EXPECT_EQ(FirstToShow({sizes, 1}, 3, 60), 3);   // too wide to show whole: at least its start
}

}  // namespace
}  // namespace pvex
