/*
 * Builds and edits the display grid of the selected port's DisplaySettings. ShowItem lists the
 * entries that have a source and records in rowEntries_ which entry each row shows. Each write
 * from the grid, through StoreRow, AddDisplay or RemoveDisplay, first closes the port's entries up
 * in row order, so after a successful write row r shows entry r - 1. Cells are tied to
 * DisplayValue fields through the column tables and their member pointers, which AddRow, FillRow,
 * EndEdit and OnGridClick all walk. OnTick keeps the preview text current.
 */
#include "configui/pages/displays_page.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "configui/configui_ids.h"
#include "configui/pages/display_entries.h"
#include "simdata/catalogue.h"
#include "widgets/hex_text.h"
#include "widgets/numeric_rules.h"

namespace pvex {
namespace {

constexpr int kGrid = IDC_DISPLAYS_GRID;
// Row 0 is the header, so the grid holds at most this many display rows, one per entry of the
// port.
constexpr int kMaxDisplayRows = static_cast<int>(kDisplayValuesPerPort);

constexpr const char* kColumnHeaders[kDisplayColumnCount] = {
    "  Display  ",  "           FS Token           ", "Offset (HEX)", " Factor ",
    " Constant ",   " BCD ",                          " COMMS ",      "Leading Zero",
    "Grouping",     "Digits",                         "   Minimum   ", "   Maximum   "};

constexpr GridColours kDisplayGridColours{
    {0xDC, 0xD2, 0xF5}, {0xE6, 0xE6, 0xFF}, {0xBF, 0xD4, 0xE3}, {0xDC, 0xDC, 0xDC}};

// The grid inside its group box, in pixels from the box's left, top, right and bottom edges; "+"
// and "-" stand in the room on the right.
constexpr int kGridInsetLeft = 5;
constexpr int kGridInsetTop = 10;
constexpr int kGridInsetRight = 30;
constexpr int kGridInsetBottom = 5;
constexpr int kButtonPixels = 20;

// The columns of numbers and of checks, with the entry's field of each.
struct NumberColumn {
  int col;
  // Member pointers let one loop per table serve new rows, FillRow and EndEdit alike.
  double DisplayValue::*field;
  // The text a new row's cell starts with; the maximum's "9999999" matches what NewDisplayValue
  // sets.
  const char* newRowText;
};
constexpr NumberColumn kNumberColumns[] = {
    {kDisplayColumnFactor, &DisplayValue::factor, "1"},
    {kDisplayColumnConstant, &DisplayValue::constant, "0"},
    {kDisplayColumnMinimum, &DisplayValue::minimum, "0"},
    {kDisplayColumnMaximum, &DisplayValue::maximum, "9999999"},
};
struct CheckColumn {
  int col;
  uint8_t DisplayValue::*field;
};
constexpr CheckColumn kCheckColumns[] = {
    {kDisplayColumnBcd, &DisplayValue::bcd},
    {kDisplayColumnComms, &DisplayValue::comms},
    {kDisplayColumnLeadingZero, &DisplayValue::leadingZero},
};
// The two position columns: their entries run from "0" to the largest.
struct PositionColumn {
  int col;
  uint8_t DisplayValue::*field;
  // Bounds both the drop-down's entries and what ReadPosition accepts.
  int largest;
};
constexpr PositionColumn kPositionColumns[] = {
    {kDisplayColumnGrouping, &DisplayValue::integerDigits, 7},
    {kDisplayColumnDigits, &DisplayValue::decimalDigits, 6},
};
// Every display together shows at most this many digit positions; "+" adds a display only while
// the existing ones leave room.
constexpr int kMaxPositionsBeforeAdd = 6;

// A number cell's text as a number: a decimal number, or 0 when the text is none.
constexpr NumericRules kCellNumberRules{/*wholeDigits=*/0, /*decimalPlaces=*/255, /*allowNegative=*/true,
                                            std::nullopt, std::nullopt};

// snprintf returns the length it needed. For example, 1.5 gives "1.5000000" and fits. A length of
// 64 or more is printed again into a string of length + 1, and its final terminator is popped.
std::string FormatCellNumber(double value) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.7f", value);
  if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) return buffer;
  // Too long for the buffer (a huge number from a file): the full text, which the cell cuts.
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.7f", value);
  text.pop_back();
  return text;
}

// largest 7 gives the eight texts "0" to "7".
std::vector<std::string> PositionEntries(int largest) {
  std::vector<std::string> entries;
  for (int n = 0; n <= largest; ++n) entries.push_back(std::to_string(n));
  return entries;
}

// A drop-down entry's text as its number, when it is one from 0 to `largest`.
std::optional<uint8_t> ReadPosition(const std::string& text, int largest) {
  // Only single characters count, so "10" is refused; a character above '9', such as 'a', gives a
  // difference past largest and is refused too.
  if (text.size() != 1 || text[0] < '0' || text[0] - '0' > largest) return std::nullopt;
  return static_cast<uint8_t>(text[0] - '0');
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Example: "0x1A" and "1A" pass the checks with the same two digits; "-1" fails the digit check;
// "0x" alone empties to 0.
std::optional<uint32_t> ReadDisplayOffset(std::string_view text) {
  std::string_view digits = text;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  if (digits.empty()) return 0;
  // A ninth digit would not fit: refused rather than cut to 32 bits.
  if (digits.size() > kMaxHexDigits || !std::all_of(digits.begin(), digits.end(), IsHexDigit)) return std::nullopt;
  return ReadHexField(digits);
}

DisplaysPage::DisplaysPage(PageControls& controls, PageContext& context)
    : ItemPage(PageSetId::kDisplay, controls, context) {
  // Registers the page as the grid's listener, so clicks and edits arrive in the OnGrid methods.
  controls_.DeclareGrid(kGrid, *this);
  GridView& grid = Grid();
  grid.SetColumnCount(kDisplayColumnCount);
  // Row 0 is the header row; display rows are appended below it.
  grid.SetRowCount(1);
  for (int col = 0; col < kDisplayColumnCount; ++col) grid.SetCellText(0, col, kColumnHeaders[col]);
  grid.SetColours(kDisplayGridColours);
  grid.AutoSizeColumns();

  controls_.PlaceInside(kGrid, IDC_DISPLAYS_GROUP, kGridInsetLeft, kGridInsetTop, kGridInsetRight,
                        kGridInsetBottom);
  controls_.SetButtonIcon(IDC_DISPLAYS_ADD, ButtonIcon::kAddRow);
  controls_.SetButtonIcon(IDC_DISPLAYS_DELETE, ButtonIcon::kDeleteRow);
  for (int id : {IDC_DISPLAYS_ADD, IDC_DISPLAYS_DELETE}) {
    controls_.SetPixelSize(id, kButtonPixels, kButtonPixels);
    // The buttons keep to the top right while the group and the grid stretch sideways.
    controls_.SetAnchors(id, kAnchorTop | kAnchorRight);
  }
  controls_.SetAnchors(IDC_DISPLAYS_GROUP, kAnchorLeft | kAnchorTop | kAnchorRight);
  controls_.SetAnchors(kGrid, kAnchorLeft | kAnchorTop | kAnchorRight);
}

GridView& DisplaysPage::Grid() { return controls_.Grid(kGrid); }

void DisplaysPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  for (int id : {IDC_PAGE_NOTES, IDC_CLEAR_ALL}) controls_.Enable(id, bool(item));
  OnTick();  // the preview of this port at once, not at the next tick
  // Clears rowEntries_ too, so rows and entries are rebuilt together below; with no item the page
  // stops at the empty grid.
  ShowEmptyGrid();
  controls_.SetText(IDC_PAGE_NOTES, std::string());
  if (!item) return;
  const DisplaySettings& displays = item.device->portDisplays[item.index];
  for (size_t entry = 0; entry < kDisplayValuesPerPort; ++entry) {
    // Entries without a source are skipped, so rows close the gaps: entries 0 and 2 in use give
    // rows 1 and 2 and rowEntries_ {0, 2}.
    if (!DisplayValueInUse(displays.values[entry])) continue;
    const int row = AddRow();
    // AddRow answers 0 when the grid is full.
    if (row == 0) break;
    rowEntries_.push_back(entry);
    FillRow(row, displays.values[entry]);
  }
  controls_.Enable(IDC_DISPLAYS_ADD, static_cast<int>(rowEntries_.size()) < kMaxDisplayRows);
  Grid().AutoSizeColumns();
  controls_.SetText(IDC_PAGE_NOTES, displays.notes);
}

void DisplaysPage::OnTick() {
  const SelectedItem item = Selected();
  std::string text = item ? item.device->ShownDisplayText(item.index) : std::string();
  // previewText_ holds no value at first, so the first tick writes the control even when the text
  // is empty.
  if (previewText_ == text) return;  // unchanged: no redraw
  controls_.SetText(IDC_DISPLAYS_PREVIEW, text);
  previewText_ = std::move(text);
}

void DisplaysPage::ShowEmptyGrid() {
  GridView& grid = Grid();
  grid.SetRowCount(1);
  grid.AutoSizeColumns();
  rowEntries_.clear();
  controls_.Enable(IDC_DISPLAYS_ADD, bool(Selected()));
  controls_.Enable(IDC_DISPLAYS_DELETE, false);
}

int DisplaysPage::AddRow() {
  GridView& grid = Grid();
  // RowCount() - 1 is the number of display rows below the header.
  if (grid.RowCount() - 1 >= kMaxDisplayRows) return 0;
  const int row = grid.AppendRow();
  if (row < 1) return 0;
  grid.SetCellText(row, kDisplayColumnNumber, "Display " + std::to_string(row));
  // The token cell is set only through the picker that a double click opens.
  grid.SetCellReadOnly(row, kDisplayColumnToken, true);
  for (const NumberColumn& column : kNumberColumns) {
    grid.SetCellKind(row, column.col, GridCellKind::kNumber);
    grid.SetCellText(row, column.col, column.newRowText);
  }
  for (const CheckColumn& column : kCheckColumns) {
    grid.SetCellKind(row, column.col, GridCellKind::kCheck);
    // Check cells are read-only: OnGridClick toggles them and stores the change.
    grid.SetCellReadOnly(row, column.col, true);
  }
  for (const PositionColumn& column : kPositionColumns) {
    grid.SetCellKind(row, column.col, GridCellKind::kList);
    grid.SetCellList(row, column.col, PositionEntries(column.largest));
    grid.SetCellText(row, column.col, "0");
  }
  controls_.Enable(IDC_DISPLAYS_DELETE, true);
  // Focusing the token cell makes this the row that "-" removes.
  grid.SetFocusCell(row, kDisplayColumnToken);  // the current row, highlighted
  return row;
}

void DisplaysPage::FillRow(int row, const DisplayValue& value) {
  GridView& grid = Grid();
  // Found by name, as stored; a name the catalogue does not hold leaves the cell empty.
  const int token = TokenIndexByName(value.sourceName);
  const TokenEntry* entry = token != kNotInCatalogue ? TokenAt(static_cast<size_t>(token)) : nullptr;
  grid.SetCellText(row, kDisplayColumnToken, entry != nullptr ? entry->name : "");
  grid.SetCellText(row, kDisplayColumnOffset, FormatHex(value.offset));
  for (const NumberColumn& column : kNumberColumns) {
    grid.SetCellText(row, column.col, FormatCellNumber(value.*column.field));
  }
  for (const CheckColumn& column : kCheckColumns) grid.SetCellCheck(row, column.col, value.*column.field != 0);
  for (const PositionColumn& column : kPositionColumns) {
    // to_string gets the uint8_t promoted to int, so the cell shows the digit, e.g. "3", not a
    // character.
    grid.SetCellText(row, column.col, std::to_string(value.*column.field));
  }
}

bool DisplaysPage::IsDisplayRow(int row) {
  // Both bounds are needed: RemoveDisplay reads rowEntries_[row - 1] and StoreRow writes
  // values[row - 1].
  return row >= 1 && row < Grid().RowCount() && static_cast<size_t>(row) <= rowEntries_.size();
}

int DisplaysPage::CurrentRow() {
  // A focus on the header or none (-1) gives 0, which callers read as no current row.
  const int row = Grid().FocusCell().row;
  return IsDisplayRow(row) ? row : 0;
}

template <class Change>
bool DisplaysPage::StoreRow(int row, Change&& change) {
  if (!IsDisplayRow(row)) return false;
  // Example: rowEntries_ {0, 2}, editing row 2: CloseUpEntries moves entry 2 to index 1, change
  // edits values[1], and rowEntries_ becomes {0, 1}.
  const std::vector<size_t> rows = rowEntries_;
  if (!Store([&](CDevice& device, size_t index) {
        DisplayValue (&values)[kDisplayValuesPerPort] = device.portDisplays[index].values;
        CloseUpEntries(values, rows);
        change(values[row - 1]);
      })) {
    return false;
  }
  // Only after a stored write; on failure rowEntries_ still matches the unchanged record.
  RowsShowEntriesInOrder();
  return true;
}

void DisplaysPage::RowsShowEntriesInOrder() { std::iota(rowEntries_.begin(), rowEntries_.end(), size_t{0}); }

void DisplaysPage::AddDisplay() {
  const SelectedItem item = Selected();
  if (!item) return;
  const size_t rows = rowEntries_.size();
  if (rows >= kDisplayValuesPerPort || Grid().RowCount() - 1 >= kMaxDisplayRows) {
    controls_.Enable(IDC_DISPLAYS_ADD, false);
    return;
  }
  const DisplayValue (&values)[kDisplayValuesPerPort] = item.device->portDisplays[item.index].values;
  // The last display needs its token before another is added, and the displays so far must
  // leave a digit position free.
  if (rows > 0 && values[rowEntries_.back()].tokenId == 0) return;
  int positions = 0;
  for (size_t entry : rowEntries_) positions += values[entry].integerDigits + values[entry].decimalDigits;
  // Example: grouping 4 and digits 2 on one display sum to 6 and allow another display; 4 and 3
  // sum to 7 and do not.
  if (positions > kMaxPositionsBeforeAdd) return;

  const std::vector<size_t> shown = rowEntries_;
  if (!Store([&](CDevice& device, size_t index) {
        DisplayValue (&entries)[kDisplayValuesPerPort] = device.portDisplays[index].values;
        CloseUpEntries(entries, shown);
        // After closing up, entries 0 to rows - 1 are the shown ones, so index rows is the first
        // slot after them. The new entry has no source, so ShowItem would not list it until it
        // gets a token or offset.
        entries[rows] = NewDisplayValue();
      })) {
    return;
  }
  if (AddRow() == 0) return;
  rowEntries_.push_back(rows);
  RowsShowEntriesInOrder();
  Grid().AutoSizeColumns();
  if (rowEntries_.size() >= kDisplayValuesPerPort) controls_.Enable(IDC_DISPLAYS_ADD, false);
}

void DisplaysPage::RemoveDisplay() {
  const int row = CurrentRow();
  if (row == 0 || !Selected()) return;
  // Example: rowEntries_ {0, 1, 2}, removing row 2: removed is 1 and remaining is {0, 2}. The new
  // order is 0, 2, then any entries from 3 up, with 1 last.
  const size_t removed = rowEntries_[static_cast<size_t>(row - 1)];
  std::vector<size_t> remaining = rowEntries_;
  remaining.erase(remaining.begin() + (row - 1));
  // The removed entry is reset and goes behind the others: the later displays move up.
  if (!Store([&](CDevice& device, size_t index) {
        DisplayValue (&values)[kDisplayValuesPerPort] = device.portDisplays[index].values;
        values[removed] = DisplayValue();
        CloseUpEntries(values, remaining, removed);
      })) {
    return;
  }
  rowEntries_ = std::move(remaining);
  RowsShowEntriesInOrder();
  GridView& grid = Grid();
  grid.DeleteRow(row);
  for (int r = 1; r < grid.RowCount(); ++r) grid.SetCellText(r, kDisplayColumnNumber, "Display " + std::to_string(r));
  // The focus is cleared, so CurrentRow gives 0 and "-" acts only after a row is picked again.
  grid.SetFocusCell(-1, -1);
  grid.SetHighlightedRow(-1);
  controls_.Enable(IDC_DISPLAYS_ADD, true);
  controls_.Enable(IDC_DISPLAYS_DELETE, !rowEntries_.empty());
}

void DisplaysPage::OnGridClick(int gridId, int row, int col) {
  if (gridId != kGrid || !Selected() || !IsDisplayRow(row)) return;
  GridView& grid = Grid();
  // Column 0 and anything past the last column only make the row current; other cells are
  // highlighted, and a click on a check cell toggles it.
  if (col < kDisplayColumnToken || col >= kDisplayColumnCount) {
    // The number column: the row becomes the current row.
    grid.SetFocusCell(row, kDisplayColumnToken);
    return;
  }
  grid.SetHighlightedRow(row);
  for (const CheckColumn& column : kCheckColumns) {
    if (column.col != col) continue;
    const bool checked = !grid.CellCheck(row, col);
    // The cell shows the new state only once it was stored.
    if (StoreRow(row, [&](DisplayValue& value) { value.*column.field = checked ? 1 : 0; })) {
      grid.SetCellCheck(row, col, checked);
    }
  }
}

void DisplaysPage::OnGridDoubleClick(int gridId, int row, int col) {
  if (gridId != kGrid || !Selected() || !IsDisplayRow(row)) return;
  Grid().SetHighlightedRow(row);
  if (col == kDisplayColumnToken) PickToken(row);
}

void DisplaysPage::PickToken(int row) {
  const std::optional<size_t> chosen = context_.pickers().Pick(Catalogue::kTokens);
  // No index, or one that TokenAt does not know, stores nothing.
  const TokenEntry* token = chosen ? TokenAt(*chosen) : nullptr;
  // The picker is modal: the item or the rows may have changed meanwhile, and StoreRow then
  // stores nothing.
  if (token == nullptr || !StoreRow(row, [&](DisplayValue& value) {
        value.tokenId = token->id;
        // Both id and name are stored; FillRow later finds the token by the name.
        value.sourceName = token->name;
      })) {
    return;
  }
  GridView& grid = Grid();
  grid.SetCellText(row, kDisplayColumnToken, token->name);
  grid.AutoSizeColumns();
}

bool DisplaysPage::OnGridEndEdit(int gridId, int row, int col, const std::string& text) {
  // The result is EndEdit's: true only when the text was stored.
  if (gridId != kGrid || !Selected() || !IsDisplayRow(row)) return false;
  return EndEdit(row, col, text);
}

bool DisplaysPage::EndEdit(int row, int col, const std::string& text) {
  GridView& grid = Grid();
  if (col == kDisplayColumnOffset) {
    const std::optional<uint32_t> offset = ReadDisplayOffset(text);
    // Invalid text stores nothing; valid text is shown again in FormatHex's form.
    if (!offset || !StoreRow(row, [&](DisplayValue& value) { value.offset = *offset; })) return false;
    grid.SetCellText(row, col, FormatHex(*offset));
    grid.AutoSizeColumns();
    return true;
  }
  for (const NumberColumn& column : kNumberColumns) {
    if (column.col != col) continue;
    // Text that ParseNumeric refuses is stored as 0, and the cell shows the stored number, e.g.
    // "2" as "2.0000000".
    const double number = ParseNumeric(kCellNumberRules, text).value_or(0);
    if (!StoreRow(row, [&](DisplayValue& value) { value.*column.field = number; })) return false;
    grid.SetCellText(row, col, FormatCellNumber(number));
    grid.AutoSizeColumns();
    return true;
  }
  for (const PositionColumn& column : kPositionColumns) {
    if (column.col != col) continue;
    const std::optional<uint8_t> positions = ReadPosition(text, column.largest);
    // A drop-down text already is the number, so the cell is left as it is.
    return positions && StoreRow(row, [&](DisplayValue& value) { value.*column.field = *positions; });
  }
  return false;
}

void DisplaysPage::OnControlEvent(int id, ControlEvent event) {
  if (id == IDC_PAGE_NOTES) {
    if (event == ControlEvent::kTextChanged) StoreNotes(&CDevice::portDisplays);
    return;
  }
  if (event != ControlEvent::kClicked) return;
  switch (id) {
    case IDC_DISPLAYS_ADD:
      AddDisplay();
      return;
    case IDC_DISPLAYS_DELETE:
      RemoveDisplay();
      return;
    case IDC_CLEAR_ALL:
      ClearAll();
      return;
    default:
      return;
  }
}

void DisplaysPage::ClearAll() {
  if (!Selected()) return;
  {
    // Filling covers only the on-screen clearing; its scope ends before the record is reset.
    Filling filling(*this);
    ShowEmptyGrid();
    controls_.SetText(IDC_PAGE_NOTES, std::string());
  }
  Store([](CDevice& device, size_t index) { device.portDisplays[index].Reset(); });
}

bool DisplaysPage::RecordIsSet() {
  const SelectedItem item = Selected();
  return item && item.device->portDisplays[item.index].IsSet();
}

}  // namespace pvex
