#pragma once

// The cells of a grid and the rules of editing them, without a window: kinds, texts, hidden
// values, checks, lists, read-only cells, focus and highlight, the end of an edit that the
// owner may refuse, keyboard moves between cells and column widths from measured texts. The
// Win32 grid (widgets/win32/grid.h) draws it and turns mouse and keys into these calls; pages
// reach it as a GridView. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/grid_view.h"

namespace pvex {

constexpr size_t kMaxGridCellText = 255;
constexpr int kMaxGridRows = 1024;  // row and column numbers travel in 16-bit message words
constexpr int kMaxGridColumns = 64;

// How wide things are drawn, for AutoSizeColumns. Without a text measure a character counts
// 8 pixels (what tests see).
struct GridMeasure {
  std::function<int(const std::string&)> textWidth;
  int padding = 12;  // left and right of a text together
  int checkWidth = 13;
  int dropWidth = 16;  // the arrow of a drop-down list
};

// Keyboard moves of the focus between data cells.
enum class GridMove : uint8_t {
  kLeft,
  kRight,
  kUp,
  kDown,
  kNext,      // Tab: right, then on to the next row's first cell
  kPrevious,  // Shift+Tab
  kRowStart,  // Home
  kRowEnd,    // End
};

// Whether a text may stand in a cell's editor while it is typed (the input filter).
bool IsTypable(GridCellKind kind, const std::string& text);

// The text after typing `typed` one character at a time into an editor holding `text` at its
// end, each character the filter refuses being dropped.
std::string TypeInto(GridCellKind kind, std::string text, const std::string& typed);

class GridModel : public GridView {
 public:
  GridModel();

  // GridView.
  void SetColumnCount(int columns) override;
  int ColumnCount() const override { return columns_; }
  void SetRowCount(int rows) override;
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  int AppendRow() override;
  void DeleteRow(int row) override;
  void SetCellKind(int row, int col, GridCellKind kind) override;
  GridCellKind CellKind(int row, int col) const override;
  void SetCellReadOnly(int row, int col, bool readOnly) override;
  bool CellReadOnly(int row, int col) const override;
  void SetCellText(int row, int col, const std::string& text) override;
  std::string CellText(int row, int col) const override;
  void SetCellHiddenValue(int row, int col, int32_t value) override;
  int32_t CellHiddenValue(int row, int col) const override;
  void SetCellCheck(int row, int col, bool checked) override;
  bool CellCheck(int row, int col) const override;
  void SetCellList(int row, int col, const std::vector<std::string>& entries) override;
  std::vector<std::string> CellList(int row, int col) const override;
  void SetFocusCell(int row, int col) override;
  GridCoord FocusCell() const override { return focus_; }
  void SetHighlightedRow(int row) override;
  int HighlightedRow() const override { return highlightedRow_; }
  void SetColours(const GridColours& colours) override;
  void SetEditingLocked(bool locked) override;
  bool EditingLocked() const override { return editingLocked_; }
  void AutoSizeColumns() override;

  bool HasCell(int row, int col) const;
  bool IsDataCell(int row, int col) const { return HasCell(row, col) && row > 0 && col > 0; }
  const GridColours& colours() const { return colours_; }
  int ColumnWidth(int col) const;
  const std::vector<int>& columnWidths() const { return widths_; }
  void SetMeasure(GridMeasure measure) { measure_ = std::move(measure); }

  // Whether a user may start editing the cell: a data cell that is not read-only, not a check
  // cell, while editing is not locked.
  bool CanEdit(int row, int col) const;
  // Ends an edit with `text`: the cell takes it and `accept` (the owner) is asked; when it
  // refuses, the cell gets its previous text back. Refused at once, without asking, when the
  // cell cannot be edited, when the text is not typable into it, or when a list cell has no
  // such entry. True when accepted.
  bool CommitEdit(int row, int col, const std::string& text, const std::function<bool(const std::string&)>& accept);

  // A mouse click or Space on a cell: a data cell takes the focus. True when the cell exists.
  bool Click(int row, int col);
  // Moves the focus; with no focused cell any move focuses the first data cell. False when
  // the focus stayed (at an edge, or no data cells).
  bool MoveFocus(GridMove move);
  // Whether `move` from the focused cell stays inside the grid (Tab leaves it otherwise).
  bool CanMoveFocus(GridMove move) const;

  // Called after every change that alters what the grid shows.
  void SetChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  struct Cell {
    GridCellKind kind = GridCellKind::kText;
    bool readOnly = false;
    bool checked = false;
    int32_t hiddenValue = 0;
    std::string text;
    std::vector<std::string> list;
  };

  Cell* At(int row, int col);
  const Cell* At(int row, int col) const;
  GridCoord Moved(GridMove move) const;
  void Changed();

  int columns_ = 0;
  std::vector<std::vector<Cell>> rows_;
  std::vector<int> widths_;
  GridCoord focus_;
  int highlightedRow_ = -1;
  GridColours colours_;
  bool editingLocked_ = false;
  GridMeasure measure_;
  std::function<void()> changed_;
};

}  // namespace pvex
