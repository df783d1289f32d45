#pragma once

// The Token/Offset Displays page (template 2117) of a port: the 7-segment displays the port
// drives, one grid row per display, each with its source (a token variable chosen with the token
// picker, or an offset), its scaling, its format and the digit positions it takes.
//
// Grid columns: 0 "Display N"; 1 the token's name (read-only, set through the picker); 2 the
// offset in hexadecimal; 3 factor and 4 constant (numbers); 5 BCD, 6 COMMS, 7 leading zero (check
// cells toggled by a click); 8 grouping (0 to 7) and 9 digits (0 to 6), drop-down lists; 10
// minimum and 11 maximum (numbers).
//
// The rows show the port's entries that have a source, without gaps; the page keeps which entry
// each row shows. Every write the grid makes first closes the entries up in row order
// (display_entries.h), so that the rows the user edits are the entries the card drives.
// The current row, which "-" removes, is the grid's focused row.
//
// Beside the grid, a preview shows the text the output worker last wrote to the port's displays,
// refreshed on the window's timer: the user sees what factor, constant, grouping and digits do
// while editing, without the page ever reading the simulator.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configui/pages/item_page.h"
#include "widgets/grid_view.h"

namespace pvex {

enum DisplayColumn : int {
  kDisplayColumnNumber = 0,
  kDisplayColumnToken = 1,
  kDisplayColumnOffset = 2,
  kDisplayColumnFactor = 3,
  kDisplayColumnConstant = 4,
  kDisplayColumnBcd = 5,
  kDisplayColumnComms = 6,
  kDisplayColumnLeadingZero = 7,
  kDisplayColumnGrouping = 8,
  kDisplayColumnDigits = 9,
  kDisplayColumnMinimum = 10,
  kDisplayColumnMaximum = 11,
  kDisplayColumnCount = 12,
};

// The offset cell's text as a 32-bit offset: hexadecimal digits after an optional "0x", at most
// eight of them; an empty text (or "0x" alone) is 0. Nullopt for anything else.
[[nodiscard]] std::optional<uint32_t> ReadDisplayOffset(std::string_view text);

class DisplaysPage final : public ItemPage, private GridListener {
 public:
  DisplaysPage(PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;
  void OnTick() override;

  // The entry each display row shows, row 1's first.
  const std::vector<size_t>& rowEntries() const { return rowEntries_; }

 private:
  // GridListener.
  void OnGridClick(int gridId, int row, int col) override;
  void OnGridDoubleClick(int gridId, int row, int col) override;
  bool OnGridEndEdit(int gridId, int row, int col, const std::string& text) override;

  GridView& Grid();
  // Empties the grid of display rows; "+" enabled while an item is selected, "-" disabled.
  void ShowEmptyGrid();
  // Appends a display row with the new-row cells and makes it the current row; its number, or 0.
  int AddRow();
  void FillRow(int row, const DisplayValue& value);
  // Whether `row` is a display row the page knows the entry of.
  bool IsDisplayRow(int row);
  int CurrentRow();

  void AddDisplay();
  void RemoveDisplay();
  void PickToken(int row);
  bool EndEdit(int row, int col, const std::string& text);
  void ClearAll();

  // Closes the entries up in row order, then runs change(entry of `row`) on the selected port,
  // under ChangeSettings. False when nothing was stored.
  template <class Change>
  bool StoreRow(int row, Change&& change);
  // After the entries were closed up: row r shows entry r - 1.
  void RowsShowEntriesInOrder();

  std::vector<size_t> rowEntries_;
  std::optional<std::string> previewText_;  // what the preview shows; none until it is first set
};

}  // namespace pvex
