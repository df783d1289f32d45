/*
 * Tests the catalogue picker against fake page controls. Each test builds a PickerDialog, which
 * declares the filter edit and the sorted list, builds the picker on a caller-owned index, and
 * attaches itself so that list events reach the picker. Tests then drive the controls or call
 * Accept and OnFilterKey directly. They read back the list rows, where item data holds the
 * catalogue index. They also read the description text and the shared index, which the picker
 * clears on opening and writes only when OK is taken.
 */
#include "configui/pages/catalogue_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "configui/configui_ids.h"
#include "simdata/catalogue.h"
#include "tests/support/fake_page_controls.h"

namespace pvex {
namespace {

using Kind = testing::FakePageControls::Kind;
using FilterKey = CataloguePicker::FilterKey;

// The dialog around a picker: its controls, and what the picker says about closing.
class PickerDialog final : public Page {
 public:
  // The controls are declared before the picker is built because construction already fills the
  // list, clears the shared index and puts focus on the filter. Attach runs last so that later
  // fake events are routed to this page.
  PickerDialog(Catalogue catalogue, size_t& selectedIndex) {
    controls.Declare(IDC_PICKER_FILTER, Kind::kEdit);
    controls.Declare(IDC_PICKER_LIST, Kind::kSortedList);
    picker = std::make_unique<CataloguePicker>(controls, catalogue, selectedIndex);
    controls.Attach(this);
  }
  void ShowItem() override {}
  void RefreshStatus() override {}
  // The picker returns true when an event should close the dialog with OK. Counting those returns
  // lets a test see a double-click acting as OK without a real dialog.
  void OnControlEvent(int id, ControlEvent event) override {
    if (picker->OnControlEvent(id, event)) ++closedWithOk;
  }

  // Returns the row texts in their current order, so the result reflects the active filter.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < controls.ListCount(IDC_PICKER_LIST); ++i)
      names.push_back(controls.ListItemText(IDC_PICKER_LIST, i));
    return names;
  }
  // Returns a list position, not a catalogue index, or -1 when the name is not listed. Positions
  // change whenever the filter changes the list, so look them up again after typing.
  int ItemOf(const std::string& name) {
    for (int i = 0; i < controls.ListCount(IDC_PICKER_LIST); ++i) {
      if (controls.ListItemText(IDC_PICKER_LIST, i) == name) return i;
    }
    return -1;
  }
  // "(none)" keeps no selection apart from a selected empty entry, whose text is "".
  std::string Selected() {
    const int item = controls.SelectedListItem(IDC_PICKER_LIST);
    return item >= 0 ? controls.ListItemText(IDC_PICKER_LIST, item) : "(none)";
  }
  std::string Description() { return controls.Text(IDC_PICKER_DESCRIPTION); }

  testing::FakePageControls controls;
  std::unique_ptr<CataloguePicker> picker;
  int closedWithOk = 0;
};

TEST(CataloguePickerTest, OpeningListsEveryNameWithItsCatalogueIndex) {
  // nameAt is a plain function pointer, so each case uses a captureless lambda, which converts to
  // one.
  struct Case {
    Catalogue catalogue;
    size_t count;
    const char* (*nameAt)(size_t);
  } const cases[] = {
      {Catalogue::kEvents, kEventCatalogueSize, [](size_t i) { return kEventCatalogue[i].name; }},
      {Catalogue::kTokens, kTokenCatalogueSize, [](size_t i) { return kTokenCatalogue[i].name; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Starting from 7 rather than 0 makes the reset on opening observable.
    size_t selected = 7;
    PickerDialog dialog(c.catalogue, selected);
    EXPECT_EQ(selected, 0u) << "opening resets the shared index";
    testing::FakePageControls& controls = dialog.controls;
    ASSERT_EQ(controls.ListCount(IDC_PICKER_LIST), static_cast<int>(c.count));
    // Row 0 is the empty entry: text "" sorts first and its data is catalogue index 0.
    EXPECT_EQ(controls.ListItemText(IDC_PICKER_LIST, 0), "");
    EXPECT_EQ(controls.ListItemData(IDC_PICKER_LIST, 0), 0);
    std::vector<bool> listed(c.count, false);
    for (int item = 0; item < static_cast<int>(c.count); ++item) {
      const intptr_t index = controls.ListItemData(IDC_PICKER_LIST, item);
      ASSERT_GE(index, 0);
      ASSERT_LT(static_cast<size_t>(index), c.count);
      EXPECT_EQ(controls.ListItemText(IDC_PICKER_LIST, item), c.nameAt(static_cast<size_t>(index)));
      listed[static_cast<size_t>(index)] = true;
    }
    // Each row maps to an in-range index and there are exactly count rows. Count marked indices
    // means every index appears and none appears twice.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), true), static_cast<long>(c.count)) << "each entry once";
    EXPECT_EQ(controls.SelectedListItem(IDC_PICKER_LIST), -1);
    EXPECT_EQ(dialog.Description(), "");
    EXPECT_EQ(controls.focus, IDC_PICKER_FILTER);
  }
}

TEST(CataloguePickerTest, TheSelectionIsDescribedAndOkTakesIt) {
  size_t selected = 0;
  PickerDialog dialog(Catalogue::kTokens, selected);
  const int airspeed = dialog.ItemOf("AIRSPEED");
  dialog.controls.Choose(IDC_PICKER_LIST, airspeed);
  EXPECT_EQ(dialog.Description(), "Indicated airspeed; knots");
  // Choosing a row only describes it; the shared index changes on Accept.
  EXPECT_EQ(selected, 0u) << "nothing is chosen before OK";
  dialog.picker->Accept();
  EXPECT_EQ(selected, static_cast<size_t>(TokenIndexByName("AIRSPEED")));
}

TEST(CataloguePickerTest, OkWithoutASelectionGivesTheEmptyEntry) {
  size_t selected = 42;
  PickerDialog dialog(Catalogue::kEvents, selected);
  // With nothing selected, Accept writes the empty entry's index, so 42 becomes 0.
  dialog.picker->Accept();
  EXPECT_EQ(selected, 0u);
}

TEST(CataloguePickerTest, ADoubleClickActsAsOk) {
  size_t selected = 0;
  PickerDialog dialog(Catalogue::kEvents, selected);
  dialog.controls.DoubleClick(IDC_PICKER_LIST, dialog.ItemOf("PARKING_BRAKES"));
  EXPECT_EQ(dialog.closedWithOk, 1);
  EXPECT_EQ(selected, static_cast<size_t>(EventIndexByName("PARKING_BRAKES")));
}

TEST(CataloguePickerTest, BothPickersShareOneIndex) {
  size_t shared = 0;
  {
    PickerDialog events(Catalogue::kEvents, shared);
    events.controls.DoubleClick(IDC_PICKER_LIST, events.ItemOf("PARKING_BRAKES"));
  }
  EXPECT_NE(shared, 0u);
  {
    // The token picker opens at 0 and, cancelled, leaves it there.
    PickerDialog tokens(Catalogue::kTokens, shared);
    tokens.controls.Choose(IDC_PICKER_LIST, tokens.ItemOf("AIRSPEED"));
  }
  EXPECT_EQ(shared, 0u);
}

TEST(CataloguePickerTest, TheFilterNarrowsTheList) {
  size_t selected = 0;
  PickerDialog dialog(Catalogue::kEvents, selected);
  testing::FakePageControls& controls = dialog.controls;

  // Any letter case, anywhere in the name; the empty entry stays first, the order stays sorted.
  controls.Type(IDC_PICKER_FILTER, "zoom_");
  const std::vector<std::string> zoom = dialog.Names();
  ASSERT_GE(zoom.size(), 4u);
  EXPECT_EQ(zoom[0], "");
  EXPECT_TRUE(std::is_sorted(zoom.begin(), zoom.end()));
  // The lowercase filter "zoom_" matched uppercase names. GPS_ZOOMIN_BUTTON is left out because it
  // lacks "ZOOM_" with the underscore.
  for (size_t i = 1; i < zoom.size(); ++i) EXPECT_NE(zoom[i].find("ZOOM_"), std::string::npos) << zoom[i];
  EXPECT_NE(dialog.ItemOf("LOD_ZOOM_IN"), -1);
  EXPECT_EQ(dialog.ItemOf("GPS_ZOOMIN_BUTTON"), -1);
  EXPECT_EQ(dialog.Selected(), "(none)") << "several names: none chosen for the user";

  // A single name left is selected and described, so that Enter (OK) takes it.
  controls.Type(IDC_PICKER_FILTER, "Parking_b");
  // With one match left, the list keeps the empty entry plus that name, and the name is selected
  // so that Enter takes it.
  EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"", "PARKING_BRAKES"}));
  EXPECT_EQ(dialog.Selected(), "PARKING_BRAKES");
  EXPECT_FALSE(dialog.Description().empty());

  // The chosen name stays chosen while listed; an empty filter lists everything again.
  controls.Type(IDC_PICKER_FILTER, "");
  // After the filter is cleared, the row count returns to the full catalogue size.
  EXPECT_EQ(controls.ListCount(IDC_PICKER_LIST), static_cast<int>(kEventCatalogueSize));
  EXPECT_EQ(dialog.Selected(), "PARKING_BRAKES");

  // Nothing matches: the empty entry alone, and OK gives it.
  controls.Type(IDC_PICKER_FILTER, "no such event");
  // The empty entry is never filtered out, so OK still has something to give.
  EXPECT_EQ(dialog.Names(), std::vector<std::string>{""});
  EXPECT_EQ(dialog.Description(), "");
  dialog.picker->Accept();
  EXPECT_EQ(selected, 0u);
}

TEST(CataloguePickerTest, UpAndDownInTheFilterMoveTheSelection) {
  size_t selected = 0;
  PickerDialog dialog(Catalogue::kEvents, selected);
  dialog.controls.Type(IDC_PICKER_FILTER, "zoom_");
  const std::vector<std::string> names = dialog.Names();
  struct Step {
    FilterKey key;
    std::string selected;
  } const steps[] = {
      {FilterKey::kDown, names[1]},  // from none: the first name, past the empty entry
      {FilterKey::kDown, names[2]}, {FilterKey::kUp, names[1]},
      {FilterKey::kUp, ""},         {FilterKey::kUp, ""},  // stops at the top
  };
  for (const Step& step : steps) {
    dialog.picker->OnFilterKey(step.key);
    EXPECT_EQ(dialog.Selected(), step.selected);
  }
  // Retyping the same filter and clearing the selection resets the state for the reverse walk.
  dialog.controls.Type(IDC_PICKER_FILTER, "zoom_");
  dialog.controls.SelectListItem(IDC_PICKER_LIST, -1);
  dialog.picker->OnFilterKey(FilterKey::kUp);
  EXPECT_EQ(dialog.Selected(), names.back()) << "from none, Up goes to the last";
  // names.size() presses are more than enough to reach the end from the last row, so any extra
  // press must leave the selection in place.
  for (size_t i = 0; i < names.size(); ++i) dialog.picker->OnFilterKey(FilterKey::kDown);
  EXPECT_EQ(dialog.Selected(), names.back()) << "stops at the bottom";
  EXPECT_FALSE(dialog.Description().empty());
}

}  // namespace
}  // namespace pvex
