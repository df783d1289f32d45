/*
 * Stores the cells as rows of Cell vectors, each columns_ long, beside the column widths, focus,
 * highlight and a change callback. Every accessor goes through At, which answers null outside the
 * grid, so setters on missing cells do nothing and getters return defaults. Typing and committing
 * share IsTypable as the filter, and keyboard moves are computed by Moved before SetFocusCell
 * applies them.
 */
#include "widgets/grid_model.h"

#include <algorithm>
#include <cctype>

namespace pvex {
namespace {

constexpr int kDefaultColumnWidth = 64;
// Pixels per character when no textWidth is set, so "abc" measures 24.
constexpr int kCharacterWidthWithoutMeasure = 8;

// Keeps only the first kMaxGridCellText characters; shorter text passes as is.
std::string Cut(const std::string& text) {
  return text.size() > kMaxGridCellText ? text.substr(0, kMaxGridCellText) : text;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Accepts what a decimal number looks like while it is still being typed: "", "-", "." and "-."
// pass; '-' is allowed only first and '.' only once, so "1.2.3" and "1-" fail.
bool IsDecimalNumberSoFar(const std::string& text) {
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

bool IsTypable(GridCellKind kind, const std::string& text) {
  // The length limit applies to every kind, text cells included.
  if (text.size() > kMaxGridCellText) return false;
  switch (kind) {
    case GridCellKind::kNumber:
      return IsDecimalNumberSoFar(text);
    case GridCellKind::kWholeNumber:
      return std::all_of(text.begin(), text.end(), IsDigit);
    case GridCellKind::kText:
    case GridCellKind::kCheck:
    case GridCellKind::kList:
      return true;
  }
  return false;
}

// Each character is tried on the whole text and popped if refused, so later ones still get in: a
// whole-number cell holding "12" that is typed "3a4" ends as "1234".
std::string TypeInto(GridCellKind kind, std::string text, const std::string& typed) {
  for (char c : typed) {
    if (static_cast<unsigned char>(c) < 0x20) continue;  // control characters are not typed
    text.push_back(c);
    if (!IsTypable(kind, text)) text.pop_back();
  }
  return text;
}

GridModel::GridModel() = default;

GridModel::Cell* GridModel::At(int row, int col) {
  return HasCell(row, col) ? &rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] : nullptr;
}

const GridModel::Cell* GridModel::At(int row, int col) const {
  return HasCell(row, col) ? &rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] : nullptr;
}

bool GridModel::HasCell(int row, int col) const { return row >= 0 && col >= 0 && row < RowCount() && col < columns_; }

void GridModel::Changed() {
  if (changed_) changed_();
}

// Clamps to 0..kMaxGridColumns and resizes every row; new columns get the default width, existing
// widths stay, and a focus in a removed column is cleared.
void GridModel::SetColumnCount(int columns) {
  columns_ = std::clamp(columns, 0, kMaxGridColumns);
  for (std::vector<Cell>& row : rows_) row.resize(static_cast<size_t>(columns_));
  widths_.resize(static_cast<size_t>(columns_), kDefaultColumnWidth);
  if (focus_.col >= columns_) focus_ = {};
  Changed();
}

// New rows get columns_ empty text cells; a focus or highlight on a cut row is cleared.
void GridModel::SetRowCount(int rows) {
  rows_.resize(static_cast<size_t>(std::clamp(rows, 0, kMaxGridRows)),
               std::vector<Cell>(static_cast<size_t>(columns_)));
  if (focus_.row >= RowCount()) focus_ = {};
  if (highlightedRow_ >= RowCount()) highlightedRow_ = -1;
  Changed();
}

int GridModel::AppendRow() {
  if (RowCount() >= kMaxGridRows) return -1;
  rows_.emplace_back(static_cast<size_t>(columns_));
  Changed();
  return RowCount() - 1;
}

void GridModel::DeleteRow(int row) {
  // Row 0, the header, is never deleted.
  if (row < 1 || row >= RowCount()) return;
  rows_.erase(rows_.begin() + row);
  // The equal case comes first, so a deleted focus is cleared rather than shifted; a focus on row
  // 5 moves to 4 when row 3 goes.
  if (focus_.row == row) focus_ = {};
  if (focus_.row > row) --focus_.row;
  if (highlightedRow_ == row) highlightedRow_ = -1;
  if (highlightedRow_ > row) --highlightedRow_;
  Changed();
}

void GridModel::SetCellKind(int row, int col, GridCellKind kind) {
  if (Cell* cell = At(row, col)) {
    cell->kind = kind;
    Changed();
  }
}

GridCellKind GridModel::CellKind(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr ? cell->kind : GridCellKind::kText;
}

void GridModel::SetCellReadOnly(int row, int col, bool readOnly) {
  if (Cell* cell = At(row, col)) {
    cell->readOnly = readOnly;
    Changed();
  }
}

bool GridModel::CellReadOnly(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr && cell->readOnly;
}

void GridModel::SetCellText(int row, int col, const std::string& text) {
  if (Cell* cell = At(row, col)) {
    cell->text = Cut(text);
    Changed();
  }
}

std::string GridModel::CellText(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr ? cell->text : std::string();
}

// No Changed call: the hidden value is never drawn.
void GridModel::SetCellHiddenValue(int row, int col, int32_t value) {
  if (Cell* cell = At(row, col)) cell->hiddenValue = value;
}

int32_t GridModel::CellHiddenValue(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr ? cell->hiddenValue : 0;
}

void GridModel::SetCellCheck(int row, int col, bool checked) {
  if (Cell* cell = At(row, col)) {
    cell->checked = checked;
    Changed();
  }
}

bool GridModel::CellCheck(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr && cell->checked;
}

void GridModel::SetCellList(int row, int col, const std::vector<std::string>& entries) {
  if (Cell* cell = At(row, col)) {
    cell->list.clear();
    for (const std::string& entry : entries) cell->list.push_back(Cut(entry));
  }
}

std::vector<std::string> GridModel::CellList(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr ? cell->list : std::vector<std::string>();
}

void GridModel::SetFocusCell(int row, int col) {
  // A fixed or missing cell clears the focus but keeps the highlighted row.
  if (IsDataCell(row, col)) {
    focus_ = {row, col};
    highlightedRow_ = row;
  } else {
    focus_ = {};
  }
  Changed();
}

void GridModel::SetHighlightedRow(int row) {
  // Row 0 and rows outside the grid mean no highlight.
  highlightedRow_ = row >= 1 && row < RowCount() ? row : -1;
  Changed();
}

void GridModel::SetEditingLocked(bool locked) {
  editingLocked_ = locked;
  Changed();
}

void GridModel::SetColours(const GridColours& colours) {
  colours_ = colours;
  Changed();
}

int GridModel::ColumnWidth(int col) const { return col >= 0 && col < columns_ ? widths_[static_cast<size_t>(col)] : 0; }

void GridModel::AutoSizeColumns() {
  const auto textWidth = [this](const std::string& text) {
    return measure_.textWidth ? measure_.textWidth(text)
                              : static_cast<int>(text.size()) * kCharacterWidthWithoutMeasure;
  };
  // With the header row included, each cell counts its text, a check cell at least checkWidth, and
  // a list cell its widest text or entry plus dropWidth; with no measure, a column whose widest
  // text is "abc" gets 24 + 12 = 36 pixels.
  for (int col = 0; col < columns_; ++col) {
    int widest = 0;
    for (const std::vector<Cell>& row : rows_) {
      const Cell& cell = row[static_cast<size_t>(col)];
      int width = textWidth(cell.text);
      if (cell.kind == GridCellKind::kCheck) width = std::max(width, measure_.checkWidth);
      if (cell.kind == GridCellKind::kList) {
        for (const std::string& entry : cell.list) width = std::max(width, textWidth(entry));
        width += measure_.dropWidth;
      }
      widest = std::max(widest, width);
    }
    widths_[static_cast<size_t>(col)] = widest + measure_.padding;
  }
  Changed();
}

bool GridModel::CanEdit(int row, int col) const {
  const Cell* cell = At(row, col);
  return cell != nullptr && row > 0 && col > 0 && !cell->readOnly && cell->kind != GridCellKind::kCheck &&
         !editingLocked_;
}

bool GridModel::CommitEdit(int row, int col, const std::string& text,
                           const std::function<bool(const std::string&)>& accept) {
  if (!CanEdit(row, col)) return false;
  Cell* cell = At(row, col);
  // A list cell takes only an exact entry; other kinds must pass IsTypable, length limit included.
  if (cell->kind == GridCellKind::kList) {
    if (std::find(cell->list.begin(), cell->list.end(), text) == cell->list.end()) return false;
  } else if (!IsTypable(cell->kind, text)) {
    return false;
  }
  // The cell shows the new text while accept runs; a refusal writes previous back, which notifies
  // again.
  const std::string previous = cell->text;
  cell->text = text;
  Changed();
  // The owner may change the grid while it decides: look the cell up again afterwards.
  if (!accept || accept(text)) return true;
  SetCellText(row, col, previous);
  return false;
}

bool GridModel::Click(int row, int col) {
  // Fixed cells still count as clicked but never take the focus.
  if (!HasCell(row, col)) return false;
  if (IsDataCell(row, col)) SetFocusCell(row, col);
  return true;
}

GridCoord GridModel::Moved(GridMove move) const {
  const int lastRow = RowCount() - 1;
  const int lastCol = columns_ - 1;
  // Without a data row and a data column nothing can be focused; without a focus every move lands
  // on {1, 1}.
  if (lastRow < 1 || lastCol < 1) return focus_;
  if (!IsDataCell(focus_.row, focus_.col)) return {1, 1};
  GridCoord to = focus_;
  switch (move) {
    case GridMove::kLeft:
      to.col = std::max(to.col - 1, 1);
      break;
    case GridMove::kRight:
      to.col = std::min(to.col + 1, lastCol);
      break;
    case GridMove::kUp:
      to.row = std::max(to.row - 1, 1);
      break;
    case GridMove::kDown:
      to.row = std::min(to.row + 1, lastRow);
      break;
    // Tab wraps to column 1 of the next row and stops at the last data cell: with 3 rows and 4
    // columns, {1, 3} goes to {2, 1} while {2, 3} stays, so CanMoveFocus answers false.
    case GridMove::kNext:
      if (to.col < lastCol) {
        ++to.col;
      } else if (to.row < lastRow) {
        ++to.row;
        to.col = 1;
      }
      break;
    case GridMove::kPrevious:
      if (to.col > 1) {
        --to.col;
      } else if (to.row > 1) {
        --to.row;
        to.col = lastCol;
      }
      break;
    case GridMove::kRowStart:
      to.col = 1;
      break;
    case GridMove::kRowEnd:
      to.col = lastCol;
      break;
  }
  return to;
}

bool GridModel::CanMoveFocus(GridMove move) const { return Moved(move) != focus_; }

bool GridModel::MoveFocus(GridMove move) {
  const GridCoord to = Moved(move);
  if (to == focus_) return false;
  // Goes through SetFocusCell, so the row is highlighted and the change is notified.
  SetFocusCell(to.row, to.col);
  return true;
}

}  // namespace pvex
