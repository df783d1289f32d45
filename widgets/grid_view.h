#pragma once

// A grid of typed cells as the pages see it: one fixed header row (row 0) and one fixed number
// column (column 0), data cells from row 1 and column 1. GridModel implements it; the Win32
// grid (widgets/win32/grid.h) shows a GridModel, and tests drive pages with FakeGrid
// (tests/support/fake_grid.h). What the user does to a grid comes back through GridListener.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace pvex {

enum class GridCellKind : uint8_t {
  kText,         // any text
  kNumber,       // typed text restricted to a decimal number: an optional leading '-', digits, one '.'
  kWholeNumber,  // typed text restricted to digits
  kCheck,        // a check box; never typed into, its owner toggles it on the click notification
  kList,         // a drop-down list: the text is one of the cell's list entries
};

struct GridCoord {
  int row = -1;
  int col = -1;
  bool operator==(const GridCoord&) const = default;
};

struct GridRgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const GridRgb&) const = default;
};

// Fill colours of the grid's areas.
struct GridColours {
  GridRgb header{0xDC, 0xD2, 0xF5};        // row 0
  GridRgb numberColumn{0xDC, 0xD2, 0xF5};  // column 0 below the header
  GridRgb highlight{0xBF, 0xD4, 0xE3};     // the data cells of the highlighted row
  GridRgb plain{0xDC, 0xDC, 0xDC};         // every other data cell
  bool operator==(const GridColours&) const = default;
};

class GridView {
 public:
  virtual ~GridView() = default;

  // The shape, the header row and number column included. New cells are empty editable text
  // cells; cells cut off by a smaller shape are gone.
  virtual void SetColumnCount(int columns) = 0;
  virtual int ColumnCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual int RowCount() const = 0;
  // Appends an empty row; its index, or -1 when the grid is full.
  virtual int AppendRow() = 0;
  // Deletes a data row; the rows below move up, and the focus and highlight move with them
  // (onto a deleted row: none).
  virtual void DeleteRow(int row) = 0;

  // Cells. Setters on a cell that does not exist do nothing; getters answer empty values.
  // Texts are cut to 255 characters. Every cell carries a hidden value, never shown.
  virtual void SetCellKind(int row, int col, GridCellKind kind) = 0;
  virtual GridCellKind CellKind(int row, int col) const = 0;
  virtual void SetCellReadOnly(int row, int col, bool readOnly) = 0;
  virtual bool CellReadOnly(int row, int col) const = 0;
  virtual void SetCellText(int row, int col, const std::string& text) = 0;
  virtual std::string CellText(int row, int col) const = 0;
  virtual void SetCellHiddenValue(int row, int col, int32_t value) = 0;
  virtual int32_t CellHiddenValue(int row, int col) const = 0;
  virtual void SetCellCheck(int row, int col, bool checked) = 0;
  virtual bool CellCheck(int row, int col) const = 0;
  // The entries of a drop-down list cell.
  virtual void SetCellList(int row, int col, const std::vector<std::string>& entries) = 0;
  virtual std::vector<std::string> CellList(int row, int col) const = 0;

  // The focused cell is a data cell or none ({-1, -1}); focusing a cell highlights its row.
  virtual void SetFocusCell(int row, int col) = 0;
  virtual GridCoord FocusCell() const = 0;
  // The highlighted data row, or -1.
  virtual void SetHighlightedRow(int row) = 0;
  virtual int HighlightedRow() const = 0;

  virtual void SetColours(const GridColours& colours) = 0;
  // While locked, no cell can be edited (clicks are still reported).
  virtual void SetEditingLocked(bool locked) = 0;
  virtual bool EditingLocked() const = 0;
  // Sizes every column to the widest of its texts (header included).
  virtual void AutoSizeColumns() = 0;
};

// What the user did to a grid; `gridId` is the grid's control id.
class GridListener {
 public:
  virtual ~GridListener() = default;
  // A click (mouse button or Space) on a cell, fixed cells included. A click on a data cell
  // has focused it first.
  virtual void OnGridClick(int gridId, int row, int col) = 0;
  virtual void OnGridDoubleClick(int gridId, int row, int col) = 0;
  // An edit of a cell ended with `text`, which the cell already shows. False refuses the edit:
  // the cell gets its previous text back. The listener may rewrite the cell before it accepts.
  virtual bool OnGridEndEdit(int gridId, int row, int col, const std::string& text) = 0;
};

}  // namespace pvex
