/*
 * Checks the notes page, which edits an item's description and notes and shows its title and
 * status. Typing a description stores it in the card's notes for the selected item and relabels
 * that item's tree entry as its number and description. Made for the display set, the same page
 * edits a port's multiplexed outputs item. The tests also cover the status text chosen from the
 * hardware and item flags, and show that with nothing selected neither typing nor Clear All
 * changes the card.
 */
#include "configui/pages/notes_page.h"

#include <gtest/gtest.h>

#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {
namespace {

class NotesPageTest : public ItemPageTest {
 protected:
  NotesPageTest() { c_.Declare(IDC_NOTES_DESCRIPTION, Kind::kEdit); }
  // Reads the tree's label, to check that the page relabels the item it edits.
  std::string Label(TreeItem item) { return w_.tree.Label(item); }
};

TEST_F(NotesPageTest, TheDescriptionNamesTheInputsTreeItem) {
  MakePageOf(IDD_NOTES_PAGE);
  card_->inputNotes[3] = {"AP master", "engages the autopilot"};
  SelectInput(3);
  // Input index 3 is shown as Input 4, since titles and tree labels count from 1.
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Input 4 : AP master");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "ENABLED");
  EXPECT_EQ(c_.Text(IDC_NOTES_DESCRIPTION), "AP master");
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "engages the autopilot");

  c_.Type(IDC_NOTES_DESCRIPTION, "Heading");
  EXPECT_EQ(card_->inputNotes[3].description, "Heading");
  EXPECT_EQ(Label(card_->inputTreeItems[3]), "4 : Heading");
  c_.Type(IDC_NOTES_DESCRIPTION, "");
  // An empty description still leaves the number and the separator in the label.
  EXPECT_EQ(Label(card_->inputTreeItems[3]), "4 : ");
  c_.Type(IDC_PAGE_NOTES, "typed");
  EXPECT_EQ(card_->inputNotes[3].notes, "typed");
  EXPECT_TRUE(page_->RecordIsSet());

  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(card_->inputNotes[3].IsSet());
  EXPECT_EQ(c_.Text(IDC_NOTES_DESCRIPTION), "");
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
  EXPECT_EQ(Label(card_->inputTreeItems[3]), "4 : ");
}

TEST_F(NotesPageTest, StatusFollowsTheItemsFlags) {
  MakePageOf(IDD_NOTES_PAGE);
  SelectInput(0);
  struct Case {
    uint32_t hardwareEnabled;
    uint32_t itemDisabled;
    const char* status;
  } cases[] = {{1, 0, "ENABLED"}, {1, 1, "DISABLED"}, {0, 0, "HARDWARE DISABLED"}, {0, 1, "HARDWARE DISABLED"}};
  for (const Case& c : cases) {
    card_->inputHardwareEnabled[0] = c.hardwareEnabled;
    card_->inputItemDisabled[0] = c.itemDisabled;
    // Hardware disabled wins over the item's own flag. RefreshStatus reads the flags anew without
    // the item being reselected.
    page_->RefreshStatus();
    EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), c.status);
  }
}

TEST_F(NotesPageTest, WithNothingSelectedNothingIsStored) {
  MakePageOf(IDD_NOTES_PAGE);
  Show();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Input: ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "");
  EXPECT_FALSE(c_.IsEnabled(IDC_NOTES_DESCRIPTION));
  // An unchanged settingsVersion shows that neither the stray text nor Clear All stored anything.
  const uint32_t version = card_->settingsVersion;
  c_.Type(IDC_NOTES_DESCRIPTION, "stray");
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(card_->settingsVersion, version);
  for (const ItemNotes& notes : card_->inputNotes) EXPECT_FALSE(notes.IsSet());
}

TEST_F(NotesPageTest, ThePageOfAPortNamesItsMultiplexedOutputsItem) {
  MakePageOf(IDD_NOTES_PAGE, PageSetId::kDisplay);
  Show();
  w_.window.OnTreeLeftClick(w_.window.tree().ItemOf(0, kTreePortDisplay, 1), true);
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Port B - 7-Segment Display");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "ENABLED");
  c_.Type(IDC_NOTES_DESCRIPTION, "Altitude");
  // Port index 1 is shown as port B; its description goes to portNotes, while input 1's notes stay
  // unset.
  EXPECT_EQ(card_->portNotes[1].description, "Altitude");
  EXPECT_EQ(Label(card_->portDisplayTreeItems[1]), "Multiplexed Outputs : Altitude");
  EXPECT_FALSE(card_->inputNotes[1].IsSet());
}

}  // namespace
}  // namespace pvex::testing
