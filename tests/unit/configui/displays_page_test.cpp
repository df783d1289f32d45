/*
 * Tests the multiplexed 7-segment display page, which shows up to seven display entries of a port
 * in a grid and edits them. The fixture selects port B of the shown card, writes entries straight
 * into its `DisplaySettings` record and reads the grid back as text. Rows map to entries through
 * `rowEntries()`, so a row can show an entry at another index. Editing, adding or removing a row
 * moves the entries in use to the front of the array. Showing alone leaves gaps in place. The last
 * test drives `CloseUpEntries` on its own, the routine that does that reordering.
 */
#include "configui/pages/displays_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configui/pages/display_entries.h"
#include "simdata/catalogue.h"
#include "tests/unit/configui/output_page_fixture.h"
#include "widgets/hex_text.h"

namespace pvex::testing {
namespace {

constexpr int kGrid = IDC_DISPLAYS_GRID;
constexpr int kAdd = IDC_DISPLAYS_ADD;
constexpr int kDelete = IDC_DISPLAYS_DELETE;
constexpr int kPort = 1;  // port B of "Panel A01", multiplexed

// Builds an entry with only its source set; every other field keeps the `DisplayValue` default.
DisplayValue Value(uint32_t tokenId, const std::string& name, uint32_t offset = 0) {
  DisplayValue value;
  value.tokenId = tokenId;
  value.sourceName = name;
  value.offset = offset;
  return value;
}

// Converts the catalogue's signed token index to the `size_t` the fake picker hands back as its
// answer.
size_t TokenIndex(const char* name) { return static_cast<size_t>(TokenIndexByName(name)); }

class DisplaysPageTest : public OutputPageTest {
 protected:
  // Declares the page's buttons and preview label with the fake controls, then builds the page
  // from its dialog in the display page set.
  DisplaysPageTest() {
    c_.DeclareAll(Kind::kButton, kAdd, kDelete);
    c_.DeclareAll(Kind::kStatic, IDC_DISPLAYS_PREVIEW);
    MakePageOf(IDD_DISPLAYS_PAGE, PageSetId::kDisplay);
  }
  // The downcast holds because the fixture always builds `IDD_DISPLAYS_PAGE`.
  DisplaysPage& page() { return static_cast<DisplaysPage&>(*page_); }
  // The record every test reads and writes; `kPort` picks it out of the card's per-port array.
  DisplaySettings& record() { return card_->portDisplays[kPort]; }
  FakeGrid& grid() { return c_.grid(kGrid); }
  // The display rows: "number | token | offset | factor | grouping | digits".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // Row 0 holds the headers, so the data rows start at 1.
    for (int row = 1; row < grid().RowCount(); ++row) {
      rows.push_back(grid().CellText(row, 0) + " | " + grid().CellText(row, kDisplayColumnToken) + " | " +
                     grid().CellText(row, kDisplayColumnOffset) + " | " + grid().CellText(row, kDisplayColumnFactor) +
                     " | " + grid().CellText(row, kDisplayColumnGrouping) + " | " +
                     grid().CellText(row, kDisplayColumnDigits));
    }
    return rows;
  }
  // The entries' sources in entry order: the token's name, or the offset, "-" when not in use.
  std::vector<std::string> Sources() {
    std::vector<std::string> sources;
    for (const DisplayValue& value : record().values) {
      // A token name wins over an offset, so an entry with both reports its name.
      sources.push_back(value.tokenId != 0 ? value.sourceName
                        : value.offset != 0 ? FormatHex(value.offset)
                                            : "-");
    }
    return sources;
  }
  void SelectWith(std::vector<std::pair<size_t, DisplayValue>> entries) {
    // Entries are written before the port is selected so the page reads them on showing.
    for (auto& [entry, value] : entries) record().values[entry] = value;
    SelectPort(kPort);
    page_->ShowItem();  // the port may be selected already
  }
};

TEST_F(DisplaysPageTest, TheGridIsSetUpInItsGroupBox) {
  // Twelve columns whose header texts carry their own padding spaces.
  const std::vector<std::string> headers = {"  Display  ",  "           FS Token           ",
                                            "Offset (HEX)", " Factor ",
                                            " Constant ",   " BCD ",
                                            " COMMS ",      "Leading Zero",
                                            "Grouping",     "Digits",
                                            "   Minimum   ", "   Maximum   "};
  ASSERT_EQ(grid().ColumnCount(), 12);
  // A count of 1 means the grid holds only its header row.
  EXPECT_EQ(grid().RowCount(), 1);
  for (int col = 0; col < 12; ++col) EXPECT_EQ(grid().CellText(0, col), headers[static_cast<size_t>(col)]);
  const GridColours& colours = grid().colours();
  EXPECT_EQ(colours.header, (GridRgb{0xDC, 0xD2, 0xF5}));
  EXPECT_EQ(colours.numberColumn, (GridRgb{0xE6, 0xE6, 0xFF}));
  EXPECT_EQ(colours.highlight, (GridRgb{0xBF, 0xD4, 0xE3}));
  EXPECT_EQ(colours.plain, (GridRgb{0xDC, 0xDC, 0xDC}));
  EXPECT_EQ(c_.control(kGrid).frame, IDC_DISPLAYS_GROUP);
  // The grid is laid out inside the group box's frame, with these insets, and stretches left to
  // right with the page.
  EXPECT_EQ(c_.control(kGrid).insets, (LayoutRect{5, 10, 30, 5}));
  EXPECT_EQ(c_.control(kGrid).anchors, kAnchorLeft | kAnchorTop | kAnchorRight);
  EXPECT_EQ(c_.control(kAdd).anchors, kAnchorTop | kAnchorRight);
  EXPECT_EQ(c_.icons[kAdd], ButtonIcon::kAddRow);
  EXPECT_EQ(c_.icons[kDelete], ButtonIcon::kDeleteRow);
}

TEST_F(DisplaysPageTest, ShowItemGivesEachEntryInUseARowWithoutGaps) {
  DisplayValue first = Value(61, "AIRSPEED");
  first.factor = 0.5;
  first.constant = -2;
  first.bcd = 1;
  first.leadingZero = 1;
  first.integerDigits = 3;
  first.decimalDigits = 2;
  first.minimum = -10;
  first.maximum = 250.25;
  record().notes = "display notes";
  // Entry 1 has no source: no row. Entry 2 reads an offset under a name the catalogue lacks.
  SelectWith({{0, first}, {1, Value(0, "", 0)}, {2, Value(0, "NO_SUCH_TOKEN", 0x1a)}});

  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Port B - 7-Segment Display");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "ENABLED");
  // Entry 2's token cell is empty because the name is not in the catalogue, while its offset still
  // shows. Its factor shows 1.0000000 where the helper left the default.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Display 1 | AIRSPEED | 0x0 | 0.5000000 | 3 | 2",
                                              "Display 2 |  | 0x1a | 1.0000000 | 0 | 0"}));
  // `rowEntries()` holds the entry index of each data row in row order: row 1 shows entry 0, row 2
  // shows entry 2.
  EXPECT_EQ(page().rowEntries(), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(grid().CellText(1, kDisplayColumnConstant), "-2.0000000");
  EXPECT_EQ(grid().CellText(1, kDisplayColumnMinimum), "-10.0000000");
  EXPECT_EQ(grid().CellText(1, kDisplayColumnMaximum), "250.2500000");
  EXPECT_TRUE(grid().CellCheck(1, kDisplayColumnBcd));
  EXPECT_FALSE(grid().CellCheck(1, kDisplayColumnComms));
  EXPECT_TRUE(grid().CellCheck(1, kDisplayColumnLeadingZero));
  EXPECT_TRUE(grid().CellReadOnly(1, kDisplayColumnToken));
  // Every data row gets the same cell kinds: a number for the factor, and lists of 8 grouping
  // choices and 7 digit choices.
  EXPECT_EQ(grid().CellKind(2, kDisplayColumnFactor), GridCellKind::kNumber);
  EXPECT_EQ(grid().CellKind(2, kDisplayColumnGrouping), GridCellKind::kList);
  EXPECT_EQ(grid().CellList(2, kDisplayColumnGrouping).size(), 8u);
  EXPECT_EQ(grid().CellList(2, kDisplayColumnDigits).size(), 7u);
  EXPECT_TRUE(c_.IsEnabled(kAdd));
  EXPECT_TRUE(c_.IsEnabled(kDelete));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "display notes");
  EXPECT_TRUE(page().RecordIsSet());
  // Showing stored nothing: the gap and the unknown name stay.
  EXPECT_EQ(Sources(), (std::vector<std::string>{"AIRSPEED", "-", "0x1a", "-", "-", "-", "-"}));
  EXPECT_EQ(record().values[2].sourceName, "NO_SUCH_TOKEN");
}

TEST_F(DisplaysPageTest, AnEditReachesTheEntryItsRowShowsAndClosesTheEntriesUp) {
  // The card drives entries up to the first without a source: entry 2 behind the gap is not
  // driven until the page moves it up.
  DisplayValue third = Value(103, "AUTOPILOT_ACTIVE");
  third.integerDigits = 1;
  // Entry 1 is empty, so the stored order is AIRSPEED, gap, AUTOPILOT_ACTIVE.
  SelectWith({{0, Value(61, "AIRSPEED")}, {1, DisplayValue()}, {2, third}});
  // Row 2 shows entry 2. The click closes the entries up first, moving the whole of entry 2 to
  // index 1, integerDigits included. It then sets comms on index 1, and the vacated index 2 keeps
  // comms 0.
  grid().Click(2, kDisplayColumnComms);
  EXPECT_EQ(Sources(), (std::vector<std::string>{"AIRSPEED", "AUTOPILOT_ACTIVE", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(record().values[1].comms, 1);
  EXPECT_EQ(record().values[1].integerDigits, 1);
  EXPECT_EQ(record().values[2].comms, 0);
  EXPECT_EQ(page().rowEntries(), (std::vector<size_t>{0, 1}));
  // Further edits of row 2 go to entry 1, where it now is.
  EXPECT_TRUE(grid().Edit(2, kDisplayColumnDigits, "3"));
  EXPECT_EQ(record().values[1].decimalDigits, 3);
  EXPECT_EQ(record().values[2].decimalDigits, 0);
}

TEST_F(DisplaysPageTest, PlusAddsARowWithTheNewRowDefaults) {
  SelectPort(kPort);
  EXPECT_FALSE(c_.IsEnabled(kDelete));
  // Shows that "+" resets the entry it takes over instead of inheriting old values.
  record().values[0].factor = 7;  // whatever an entry held before
  c_.Click(kAdd);
  // A new row shows its factor as plain 1 and its offset as empty, unlike the seven-decimal form
  // rows get from `ShowItem`.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Display 1 |  |  | 1 | 0 | 0"}));
  EXPECT_EQ(grid().CellText(1, kDisplayColumnMaximum), "9999999");
  EXPECT_EQ(grid().FocusCell().row, 1);
  EXPECT_EQ(grid().HighlightedRow(), 1);
  EXPECT_TRUE(c_.IsEnabled(kDelete));
  const DisplayValue& added = record().values[0];
  EXPECT_EQ(added.factor, 1);
  EXPECT_EQ(added.maximum, 9999999);
  EXPECT_EQ(added.tokenId, 0u);

  // Up to seven displays; the seventh disables "+".
  for (size_t entry = 0; entry < kDisplayValuesPerPort - 1; ++entry) {
    record().values[entry].tokenId = 61;  // as if a token was chosen
    c_.Click(kAdd);
  }
  EXPECT_EQ(grid().RowCount(), 8);
  EXPECT_EQ(grid().CellText(7, 0), "Display 7");
  EXPECT_FALSE(c_.IsEnabled(kAdd));
  EXPECT_EQ(record().values[6].maximum, 9999999);
}

TEST_F(DisplaysPageTest, PlusRefusesSilently) {
  // Digits are counted as integerDigits plus decimalDigits: 4 + 3 = 7 uses every position and
  // blocks "+", while 3 + 3 = 6 leaves room.
  DisplayValue fourAndThree = Value(61, "AIRSPEED");
  fourAndThree.integerDigits = 4;
  fourAndThree.decimalDigits = 3;
  DisplayValue threeAndThree = fourAndThree;
  threeAndThree.integerDigits = 3;
  struct Case {
    const char* what;
    DisplayValue last;
    int rowsAfter;
  };
  const Case cases[] = {
      {"an offset but no token", Value(0, "", 0x2bc), 1},
      {"seven positions used", fourAndThree, 1},
      {"six positions used", threeAndThree, 2},
  };
  for (const Case& c : cases) {
    // Reset clears the record between cases, so each case starts from a port with only entry 0
    // set.
    record().Reset();
    SelectWith({{0, c.last}});
    c_.Click(kAdd);
    EXPECT_EQ(grid().RowCount() - 1, c.rowsAfter) << c.what;
    EXPECT_EQ(DisplayValueInUse(record().values[1]), false) << c.what;
    // Only an accepted "+" writes the new-row maximum into entry 1; a refused one leaves it at the
    // reset value 0.
    EXPECT_EQ(record().values[1].maximum, c.rowsAfter == 2 ? 9999999 : 0) << c.what;
  }
}

TEST_F(DisplaysPageTest, MinusRemovesTheCurrentRowAndMovesTheLaterEntriesUp) {
  SelectWith({{0, Value(61, "AIRSPEED")}, {1, Value(103, "AUTOPILOT_ACTIVE")}, {2, Value(0, "", 0x2bc)}});
  // Row 1 shows entry 0, AIRSPEED; clicking its number cell selects it for "-".
  grid().Click(1, kDisplayColumnNumber);  // the number column makes the row current too
  EXPECT_EQ(grid().FocusCell().row, 1);
  c_.Click(kDelete);
  // Removing entry 0 shifts AUTOPILOT_ACTIVE and the offset-only entry up one place each.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Display 1 | AUTOPILOT_ACTIVE | 0x0 | 1.0000000 | 0 | 0",
                                              "Display 2 |  | 0x2bc | 1.0000000 | 0 | 0"}));
  EXPECT_EQ(Sources(), (std::vector<std::string>{"AUTOPILOT_ACTIVE", "0x2bc", "-", "-", "-", "-", "-"}));
  // The freed entry 2 ends with factor 1 and maximum 0, not with the new-row maximum.
  EXPECT_EQ(record().values[2].maximum, 0);
  EXPECT_EQ(record().values[2].factor, 1);
  // After a removal no row is current, so a second "-" has nothing to act on.
  EXPECT_EQ(grid().FocusCell().row, -1);
  EXPECT_EQ(grid().HighlightedRow(), -1);

  // With no current row "-" does nothing; removing the last row disables it.
  c_.Click(kDelete);
  EXPECT_EQ(grid().RowCount(), 3);
  // Removes row 2 and then row 1, emptying the port; with no rows left "-" is disabled and the
  // record reports nothing set.
  grid().Click(2, kDisplayColumnFactor);
  c_.Click(kDelete);
  grid().Click(1, kDisplayColumnToken);
  c_.Click(kDelete);
  EXPECT_EQ(grid().RowCount(), 1);
  EXPECT_FALSE(c_.IsEnabled(kDelete));
  EXPECT_FALSE(record().IsSet());
}

TEST_F(DisplaysPageTest, RemovingARowFromAPortWithGapsLosesNoOtherEntry) {
  // Entries 1, 4 and 6 are in use with gaps between them, so rows 1 to 3 show entries 1, 4 and 6.
  SelectWith({{1, Value(61, "AIRSPEED")}, {4, Value(103, "AUTOPILOT_ACTIVE")}, {6, Value(0, "", 0x10)}});
  // Row 2 is entry 4. Removing it closes the remaining two up to indexes 0 and 1, keeping their
  // order.
  grid().Click(2, kDisplayColumnFactor);
  c_.Click(kDelete);
  EXPECT_EQ(Sources(), (std::vector<std::string>{"AIRSPEED", "0x10", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(page().rowEntries(), (std::vector<size_t>{0, 1}));
}

TEST_F(DisplaysPageTest, ClicksToggleTheChecksAndStoreThem) {
  SelectWith({{0, Value(61, "AIRSPEED")}});
  // Each click flips the stored flag between 0 and 1, and the check mark follows it.
  grid().Click(1, kDisplayColumnBcd);
  EXPECT_EQ(record().values[0].bcd, 1);
  EXPECT_TRUE(grid().CellCheck(1, kDisplayColumnBcd));
  grid().Click(1, kDisplayColumnBcd);
  EXPECT_EQ(record().values[0].bcd, 0);
  EXPECT_FALSE(grid().CellCheck(1, kDisplayColumnBcd));
  grid().Click(1, kDisplayColumnComms);
  grid().Click(1, kDisplayColumnLeadingZero);
  EXPECT_EQ(record().values[0].comms, 1);
  EXPECT_EQ(record().values[0].leadingZero, 1);
  // The header row and the number column toggle nothing.
  grid().Click(0, kDisplayColumnBcd);
  grid().Click(1, kDisplayColumnNumber);
  grid().DoubleClick(0, kDisplayColumnToken);
  EXPECT_EQ(record().values[0].bcd, 0);
  EXPECT_TRUE(w_.pickers.asked.empty());
}

TEST_F(DisplaysPageTest, ADoubleClickOnTheTokenColumnPicksTheToken) {
  SelectWith({{0, Value(0, "", 0x2bc)}});
  // Answers are used in order: `std::nullopt` acts as a cancel, then AIRSPEED, then index 0, the
  // catalogue's empty entry.
  w_.pickers.answers = {std::nullopt, TokenIndex("AIRSPEED"), 0};
  // A double-click outside the token column uses no answer, so the queue still starts with the
  // cancel.
  grid().DoubleClick(1, kDisplayColumnFactor);  // another column: no picker
  EXPECT_TRUE(w_.pickers.asked.empty());
  grid().DoubleClick(1, kDisplayColumnToken);  // cancelled
  EXPECT_EQ(record().values[0].tokenId, 0u);
  grid().DoubleClick(1, kDisplayColumnToken);
  EXPECT_EQ(record().values[0].tokenId, 61u);
  EXPECT_EQ(record().values[0].sourceName, "AIRSPEED");
  EXPECT_EQ(grid().CellText(1, kDisplayColumnToken), "AIRSPEED");
  // Picking index 0 clears both the token id and the name.
  grid().DoubleClick(1, kDisplayColumnToken);  // the empty entry
  EXPECT_EQ(record().values[0].tokenId, 0u);
  EXPECT_EQ(record().values[0].sourceName, "");
  EXPECT_EQ(grid().CellText(1, kDisplayColumnToken), "");
  // One request per double-click on the token column, three in all, each for the token catalogue.
  EXPECT_EQ(w_.pickers.asked, std::vector<Catalogue>(3, Catalogue::kTokens));
}

TEST_F(DisplaysPageTest, TheEndOfAnEditStoresTheCellsValue) {
  // Entry 0 starts with offset 5, so each offset case shows its effect on an existing value.
  SelectWith({{0, Value(61, "AIRSPEED", 5)}});
  struct Case {
    int col;
    const char* typed;
    bool accepted;
    const char* shown;
  };
  // Cases run in order against the same cell, so a refused edit shows the value left by the
  // previous case, e.g. "1G" still shows 0x1a.
  const Case cases[] = {
      {kDisplayColumnOffset, "1A", true, "0x1a"},
      {kDisplayColumnOffset, "1G", false, "0x1a"},
      {kDisplayColumnOffset, "123456789", false, "0x1a"},  // beyond 32 bits
      {kDisplayColumnOffset, "0XfF", true, "0xff"},
      {kDisplayColumnOffset, "", true, "0x0"},
      {kDisplayColumnFactor, "2.5", true, "2.5000000"},
      {kDisplayColumnConstant, "-", true, "0.0000000"},  // not a number: 0
      {kDisplayColumnMinimum, "-12", true, "-12.0000000"},
      {kDisplayColumnMaximum, "999.9", true, "999.9000000"},
      {kDisplayColumnGrouping, "4", true, "4"},
      {kDisplayColumnDigits, "7", false, "0"},  // not one of its entries
      {kDisplayColumnDigits, "6", true, "6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid().Edit(1, c.col, c.typed), c.accepted) << c.col << " " << c.typed;
    EXPECT_EQ(grid().CellText(1, c.col), c.shown) << c.col << " " << c.typed;
  }
  const DisplayValue& value = record().values[0];
  // 0 because the last offset case typed an empty text.
  EXPECT_EQ(value.offset, 0u);
  EXPECT_EQ(value.factor, 2.5);
  EXPECT_EQ(value.constant, 0);
  EXPECT_EQ(value.minimum, -12);
  EXPECT_EQ(value.maximum, 999.9);
  EXPECT_EQ(value.integerDigits, 4);
  EXPECT_EQ(value.decimalDigits, 6);

  // Typed hex 1A is stored as 1 × 16 + 10 = 26, and the refused "1G" keeps it.
  EXPECT_TRUE(grid().Edit(1, kDisplayColumnOffset, "1A"));
  EXPECT_EQ(value.offset, 26u);
  EXPECT_FALSE(grid().Edit(1, kDisplayColumnOffset, "1G"));
  EXPECT_EQ(value.offset, 26u);
}

TEST_F(DisplaysPageTest, ClearAllEmptiesTheGridAndResetsThePort) {
  record().notes = "n";
  // Entry 3 is offset-only, behind a gap; Clear All resets it too, not just the rows shown.
  SelectWith({{0, Value(61, "AIRSPEED")}, {3, Value(0, "", 0x2bc)}});
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(grid().RowCount(), 1);
  EXPECT_TRUE(c_.IsEnabled(kAdd));
  EXPECT_FALSE(c_.IsEnabled(kDelete));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
  EXPECT_EQ(Sources(), std::vector<std::string>(7, "-"));
  EXPECT_EQ(record().notes, "");
  // Clear All leaves every entry at factor 1.
  EXPECT_EQ(record().values[3].factor, 1);
  // After clearing, "+" starts again at entry 0.
  c_.Click(kAdd);
  EXPECT_EQ(page().rowEntries(), (std::vector<size_t>{0}));
}

TEST_F(DisplaysPageTest, WithNothingSelectedNothingIsStored) {
  // The page is shown without selecting a port; the title then carries an empty name.
  Show();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Multiplexed Output: ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "");
  for (int id : {kAdd, kDelete, IDC_CLEAR_ALL, IDC_PAGE_NOTES}) EXPECT_FALSE(c_.IsEnabled(id)) << id;
  // With no port selected, "+" and a grid click change neither the grid, the pickers nor the
  // record.
  c_.Click(kAdd);
  grid().Click(0, 0);
  EXPECT_EQ(grid().RowCount(), 1);
  EXPECT_TRUE(w_.pickers.asked.empty());
  EXPECT_FALSE(record().IsSet());
}

TEST_F(DisplaysPageTest, ThePreviewShowsWhatTheOutputWorkerLastWroteToThePort) {
  // The preview copies the card's last written text for the port, set here before the port is
  // selected.
  card_->displayShownText[kPort] = " 123.45";
  SelectWith({{0, Value(1, "AIRSPEED")}});
  EXPECT_EQ(c_.Text(IDC_DISPLAYS_PREVIEW), " 123.45");  // at once, not at the next tick
  card_->displayShownText[kPort] = "8888888";
  // Each timer tick while the display set is shown copies the text again.
  w_.window.OnTimer();
  EXPECT_EQ(c_.Text(IDC_DISPLAYS_PREVIEW), "8888888");
  // With another page set selected the display page gets no ticks, so the preview keeps its last
  // text.
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);  // the display set is hidden: no more ticks
  card_->displayShownText[kPort] = "1";
  w_.window.OnTimer();
  EXPECT_EQ(c_.Text(IDC_DISPLAYS_PREVIEW), "8888888");
}

TEST(DisplayEntriesTest, CloseUpMovesTheRowsEntriesFirstAndLosesNone) {
  DisplayValue values[kDisplayValuesPerPort];
  // Each entry's offset is its own index, so the final order can be read off the offsets.
  for (size_t i = 0; i < kDisplayValuesPerPort; ++i) values[i].offset = static_cast<uint32_t>(i);
  // Rows show entries 4 and 1; entry 2 was removed. Out-of-range and repeated entries are skipped.
  CloseUpEntries(values, {4, 1, 9, 4}, 2);
  std::vector<uint32_t> order;
  for (const DisplayValue& value : values) order.push_back(value.offset);
  EXPECT_EQ(order, (std::vector<uint32_t>{4, 1, 0, 3, 5, 6, 2}));
}

}  // namespace
}  // namespace pvex::testing
