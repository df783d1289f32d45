/*
 * Tests the configuration window on a fake frame, tree, page area and host. The fixture puts two
 * cards in the device table: a connected "Panel" in slot 0 and a disconnected "Spare" in slot 1.
 * It adds recording pages to the input, multiplexed-output and display page sets, so tests can see
 * which pages are shown, left or refreshed. Tests drive the window through OnShown, tree clicks,
 * popup menu choices, commands and OnTimer ticks on a fake clock. They check the tree, the
 * selection, the device data and the calls made on the host. Cancel and its equivalents restore
 * the snapshot taken on OnShown; Save and Exit keeps the edits.
 */
#include "configui/config_window.h"

#include <gtest/gtest.h>

#include "configui/configui_ids.h"
#include "tests/support/fake_config_window.h"
#include "tests/support/tree_test_devices.h"

namespace pvex {
namespace {

using testing::AddCard;
using testing::CardShape;
using testing::FakeWindow;
using Strings = std::vector<std::string>;

// A page that records what the window asks of it.
class RecordingPage final : public Page {
 public:
  // The log is shared by reference, so all three pages write into the fixture's one ordered
  // pageLog_.
  explicit RecordingPage(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void ShowItem() override { log_.push_back(name_ + " show"); }
  void RefreshStatus() override { log_.push_back(name_ + " status"); }
  void OnControlEvent(int, ControlEvent) override {}
  // Tests set recordIsSet to make the window mark this page's tab as holding a set record.
  bool RecordIsSet() override { return recordIsSet; }
  void OnLeaveItem() override { log_.push_back(name_ + " leave"); }
  bool recordIsSet = false;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class ConfigWindowTest : public ::testing::Test {
 protected:
  ConfigWindowTest() {
    CardShape shape;
    shape.name = "Panel";
    shape.inputs = 16;
    shape.ports = 2;
    // Panel has 16 inputs on port A and 112 multiplexed outputs on port B.
    shape.muxOutputs = 112;  // port A inputs, port B multiplexed
    panel_ = &AddCard(table(), 0, shape);
    shape.name = "Spare";
    shape.serial = "002";
    shape.connected = false;
    spare_ = &AddCard(table(), 1, shape);
    for (PageSetId set : {PageSetId::kInput, PageSetId::kMuxOutput, PageSetId::kDisplay}) {
      // Only the input page is named "input"; the multiplexed-output and display pages both log as
      // "output".
      auto page = std::make_unique<RecordingPage>(pageLog_, set == PageSetId::kInput ? "input" : "output");
      pages_.push_back(page.get());
      w_.window.pageSets().Find(set)->Add(std::move(page));
    }
  }

  DeviceTable& table() { return w_.host.deviceTable; }
  TreeItem Find(const std::string& label) { return w_.tree.Find(label); }
  // The tree items of the panel's items, their folders' items added on the way.
  TreeItem InputItem(size_t input) { return w_.window.tree().ItemOf(0, kTreeInput, input); }
  TreeItem MuxItem(size_t output) { return w_.window.tree().ItemOf(0, kTreeMuxOutput, output); }
  // Passing true means the click landed on the item's label, which is what shows its pages.
  void Click(TreeItem item) { w_.window.OnTreeLeftClick(item, true); }
  const Strings& calls() { return w_.host.calls; }

  FakeWindow w_;
  CDevice* panel_ = nullptr;
  CDevice* spare_ = nullptr;
  std::vector<RecordingPage*> pages_;
  std::vector<std::string> pageLog_;
};

TEST_F(ConfigWindowTest, ShowingTheWindowBuildsTheTreeAndSelectsApplicationSettings) {
  w_.window.OnShown();
  EXPECT_EQ(w_.tree.ChildLabels(w_.window.tree().localDevicesItem()), (Strings{"Panel", "Spare"}));
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kApplicationSettings);
  EXPECT_EQ(w_.tree.selected, w_.window.tree().applicationSettingsItem());
  EXPECT_FALSE(w_.window.selection().HasItem());
  EXPECT_TRUE(w_.frame.timerRuns);
  // ASSERT_NE is used for slots 0 and 1 so the test stops before dereferencing a missing snapshot
  // entry.
  EXPECT_EQ(w_.frame.timerMs, kTimerAfterBuildMs);
  ASSERT_NE(table().backupDevices[0], nullptr);
  ASSERT_NE(table().backupDevices[1], nullptr);
  // Slot 2 holds no card, so it gets no snapshot.
  EXPECT_EQ(table().backupDevices[2], nullptr);
}

TEST_F(ConfigWindowTest, ClickingAnItemShowsItsPagesAndMarksItBold) {
  w_.window.OnShown();
  Click(InputItem(3));
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kInput);
  EXPECT_EQ(w_.window.selection().item, 3u);
  EXPECT_EQ(w_.window.selection().treeItem, InputItem(3));
  EXPECT_EQ(w_.window.SelectedDevice(), panel_);
  EXPECT_TRUE(w_.tree.At(InputItem(3))->bold);
  EXPECT_EQ(pageLog_.back(), "input show");

  Click(MuxItem(5));
  EXPECT_FALSE(w_.tree.At(InputItem(3))->bold);
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kMuxOutput);
  EXPECT_EQ(w_.window.selection().kind, kTreeMuxOutput);

  // A click on a device only makes it the current device; the pages stay.
  Click(spare_->deviceTreeItem);
  EXPECT_EQ(w_.window.selection().device, 1u);
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kMuxOutput);
  // A click beside an item selects it in the tree but does not show its pages.
  pageLog_.clear();
  // Even a click beside an item leaves the current item: every recording page logs "leave", but
  // none logs "show".
  w_.window.OnTreeLeftClick(InputItem(4), /*onItem=*/false);
  EXPECT_EQ(w_.tree.selected, InputItem(4));
  EXPECT_EQ(pageLog_, (Strings{"input leave", "output leave", "output leave"}));
}

TEST_F(ConfigWindowTest, LeavingAnOutputSwitchesItsLampTestOff) {
  w_.window.OnShown();
  Click(MuxItem(5));
  // Lamp test is switched on while the output is selected, and leaving the output must switch it
  // back off.
  panel_->muxOutputConditions[5].lampTest = 1;
  Click(InputItem(0));
  EXPECT_EQ(panel_->muxOutputConditions[5].lampTest, 0);

  // The node handle of the port B display item is that item's tree handle, and it is passed to
  // Click.
  Click(w_.tree.At(panel_->portDisplayTreeItems[1])->node->handle);
  panel_->portConditions[1].lampTest = 1;
  // Cancel also leaves the selected item, so the port's lamp test goes off there too.
  w_.window.OnCommand(IDC_CANCEL);
  EXPECT_EQ(panel_->portConditions[1].lampTest, 0);
}

TEST_F(ConfigWindowTest, RemovedDeviceComesBackOnCancelAndIsGoneAfterSaveAndExit) {
  table().configPath = "C:\\fs\\orla.fsc";
  // The first pass cancels the removal and reopens the window to see Spare restored. The second
  // pass saves, so the removal is applied for good.
  for (bool save : {false, true}) {
    w_.frame.shown = true;
    w_.window.OnShown();
    Click(InputItem(3));
    w_.frame.menuChoice = ID_REMOVE_DEVICE;
    w_.window.OnTreeRightClick(spare_->deviceTreeItem, true);
    // Removal only marks the device and rebuilds the tree without it. Cancel resets pendingRemoval
    // to 0, which brings Spare back.
    EXPECT_EQ(w_.tree.ChildLabels(w_.window.tree().localDevicesItem()), Strings{"Panel"});
    // "Application Settings" is selected in place of the item of the other device.
    EXPECT_FALSE(w_.tree.At(InputItem(3))->bold);
    EXPECT_EQ(w_.pageArea.shown, PageSetId::kApplicationSettings);
    EXPECT_EQ(w_.frame.timerMs, 100u);
    w_.window.OnCommand(save ? IDC_SAVE_AND_EXIT : IDC_CANCEL);
    EXPECT_FALSE(w_.frame.shown);
    if (!save) {
      EXPECT_EQ(spare_->pendingRemoval, 0u);
      w_.window.OnShown();
      EXPECT_EQ(w_.tree.ChildLabels(w_.window.tree().localDevicesItem()), (Strings{"Panel", "Spare"}));
      w_.window.OnCommand(IDC_CANCEL);
    }
  }
  EXPECT_EQ(table().device(1), nullptr);
  // After the save only slot 0 is in the saved order, and the host was last told to run again.
  EXPECT_EQ(w_.host.savedOrder, std::list<size_t>{0});
  EXPECT_EQ(calls().back(), "run");
}

TEST_F(ConfigWindowTest, CancelRestoresEditsAndSaveAndExitKeepsThem) {
  panel_->inputNotes[2].notes = "old";
  table().configPath = "C:\\fs\\orla.fsc";
  w_.window.OnShown();
  panel_->inputNotes[2].notes = "new";
  // File Exit discards edits the same way Cancel does.
  w_.window.OnCommand(ID_FILE_EXIT);
  EXPECT_EQ(panel_->inputNotes[2].notes, "old");

  w_.window.OnShown();
  panel_->inputNotes[2].notes = "new";
  w_.window.OnCommand(IDC_SAVE_AND_EXIT);
  EXPECT_EQ(panel_->inputNotes[2].notes, "new");
  // The save is recorded as paused, with the configured path as target.
  EXPECT_NE(std::find(calls().begin(), calls().end(), "save C:\\fs\\orla.fsc (paused)"), calls().end());
}

TEST_F(ConfigWindowTest, SaveAndExitAsksForANameAndStaysOpenWhenTheSaveFails) {
  w_.window.OnShown();
  // A nullopt path means the file dialog was cancelled.
  w_.frame.savePath = std::nullopt;  // the dialog cancelled: nothing saved, the window closes
  w_.window.OnCommand(IDC_SAVE_AND_EXIT);
  EXPECT_EQ(w_.frame.saveDialogs, 1);
  EXPECT_FALSE(w_.frame.shown);

  w_.frame.shown = true;
  w_.window.OnShown();
  w_.frame.savePath = "D:\\cockpit.fsc";
  w_.host.saveResult = false;
  w_.window.OnCommand(IDC_SAVE_AND_EXIT);
  EXPECT_TRUE(w_.frame.shown);
  // The file name is taken from the chosen path before the save is tried, so it is set even when
  // the save fails.
  EXPECT_EQ(table().configFileName, "cockpit.fsc");
  ASSERT_EQ(w_.host.messageBoxes.boxes.size(), 1u);
  EXPECT_EQ(w_.host.messageBoxes.boxes[0].caption, kSaveErrorCaption);
}

TEST_F(ConfigWindowTest, CancelAfterALoadLeavesTheLoadedDevicesAlone) {
  // The snapshot is kept per slot; a device that replaced the one in a slot (a load, a
  // refresh) is another card's configuration and never receives the old device's settings.
  panel_->inputNotes[0].notes = "panel";
  spare_->inputNotes[0].notes = "spare";
  w_.window.OnShown();
  // Slot 0 is emptied and refilled with a different device object between opening and Cancel.
  table().DeleteDevice(0);
  CardShape shape;
  shape.name = "Loaded";
  CDevice& loaded = AddCard(table(), 0, shape);
  loaded.inputNotes[0].notes = "loaded";
  spare_->inputNotes[0].notes = "edited";
  w_.window.OnCommand(IDC_CANCEL);
  EXPECT_EQ(loaded.inputNotes[0].notes, "loaded");
  EXPECT_EQ(spare_->inputNotes[0].notes, "spare");
}

TEST_F(ConfigWindowTest, DeviceToolsOffersTheEntriesOfTheItemKind) {
  w_.window.OnShown();
  // These entries are enabled whatever item was right-clicked, even the Application Settings item.
  const std::vector<uint32_t> always = {ID_REFRESH_DEVICE_LIST, ID_HIDE_UNUSED_ITEMS, ID_HIDE_INACTIVE_PORTS,
                                        ID_HIDE_INACTIVE_MODES, ID_EXPAND_ALL, ID_COLLAPSE_ALL};
  struct Case {
    TreeItem item;
    std::vector<uint32_t> enabled;
  } cases[] = {
      {panel_->deviceTreeItem, {ID_CLEAR_DEVICE_SETTINGS, ID_TRANSFER_SETTINGS, ID_REMOVE_DEVICE, ID_IDENTIFY_CARD}},
      {spare_->deviceTreeItem, {ID_TRANSFER_SETTINGS, ID_REMOVE_DEVICE}},
      {InputItem(0), {ID_DISABLE_ITEM, ID_CLEAR_ITEM_SETTINGS}},
      {MuxItem(0), {ID_DISABLE_ITEM, ID_CLEAR_ITEM_SETTINGS}},
      {panel_->portDisplayTreeItems[1], {ID_CLEAR_ITEM_SETTINGS}},
      {w_.window.tree().applicationSettingsItem(), {}},
  };
  const std::vector<uint32_t> itemEntries = {ID_CLEAR_DEVICE_SETTINGS, ID_TRANSFER_SETTINGS, ID_REMOVE_DEVICE,
                                             ID_DISABLE_ITEM, ID_CLEAR_ITEM_SETTINGS, ID_IDENTIFY_CARD};
  for (const Case& c : cases) {
    w_.window.OnTreeRightClick(c.item, true);
    for (uint32_t command : always) EXPECT_TRUE(w_.frame.MenuEnables(command)) << command;
    // Each item-specific entry must be enabled exactly when the case lists it.
    for (uint32_t command : itemEntries) {
      const bool wanted = std::find(c.enabled.begin(), c.enabled.end(), command) != c.enabled.end();
      EXPECT_EQ(w_.frame.MenuEnables(command), wanted) << w_.tree.Label(c.item) << " " << command;
    }
  }
  // "Disable item" is checked for a disabled item and for one the card lacks.
  panel_->inputItemDisabled[1] = 1;
  w_.window.OnTreeRightClick(InputItem(1), true);
  EXPECT_TRUE(w_.frame.MenuChecks(ID_DISABLE_ITEM));
  panel_->inputItemDisabled[1] = 0;
  // A card that lacks the input hardware also shows the entry as checked, even with the disabled
  // flag at 0.
  panel_->inputHardwareEnabled[1] = 0;
  w_.window.OnTreeRightClick(InputItem(1), true);
  EXPECT_TRUE(w_.frame.MenuChecks(ID_DISABLE_ITEM));
}

// "Identify card" asks the output worker to flash a connected card; a full queue beeps.
TEST_F(ConfigWindowTest, IdentifyCardAsksTheOutputWorkerForAConnectedCard) {
  w_.window.OnShown();
  w_.frame.menuChoice = ID_IDENTIFY_CARD;
  w_.window.OnTreeRightClick(spare_->deviceTreeItem, true);  // not connected: nothing asked
  EXPECT_FALSE(w_.host.requests.identify.Pending());
  w_.window.OnTreeRightClick(panel_->deviceTreeItem, true);
  // Take empties the queue, so the loop below starts from an empty queue.
  const std::optional<IdentifyRequest> request = w_.host.requests.identify.Take();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->slot, 0u);
  EXPECT_EQ(request->device, panel_);
  EXPECT_TRUE(calls().empty());  // the workers run on

  // kCapacity requests fill the queue without a beep; the next request finds it full and beeps.
  for (size_t i = 0; i < WorkerRequests::kCapacity; ++i) w_.window.OnTreeRightClick(panel_->deviceTreeItem, true);
  EXPECT_EQ(w_.frame.beeps, 0);
  w_.window.OnTreeRightClick(panel_->deviceTreeItem, true);
  EXPECT_EQ(w_.frame.beeps, 1);
}

TEST_F(ConfigWindowTest, DoubleClickTogglesDisabledOnTheSelectedItemOnly) {
  w_.window.OnShown();
  Click(InputItem(2));
  pageLog_.clear();
  // A double-click on the already selected item toggles its disabled flag, updates its icon and
  // refreshes only the input page's status, without showing it again.
  w_.window.OnTreeDoubleClick(InputItem(2), true);
  EXPECT_EQ(panel_->inputItemDisabled[2], 1u);
  EXPECT_EQ(w_.tree.At(InputItem(2))->icon, TreeIcon::kUnusableOffWithoutSettings);
  EXPECT_EQ(pageLog_, Strings{"input status"});
  // Another item: selected, not toggled.
  w_.window.OnTreeDoubleClick(InputItem(5), true);
  EXPECT_EQ(panel_->inputItemDisabled[5], 0u);
  EXPECT_EQ(w_.window.selection().item, 5u);
}

TEST_F(ConfigWindowTest, HideOptionsAreStoredCheckedAndKeepTheSelection) {
  w_.window.OnShown();
  panel_->inputNotes[7].notes = "used";
  Click(InputItem(7));
  w_.window.OnCommand(ID_HIDE_UNUSED_ITEMS);
  // The option is stored as a uint32 under "HideItems"; std::get would throw if another type were
  // stored.
  EXPECT_EQ(std::get<uint32_t>(w_.host.settingsStore.Get("HideItems")), 1u);
  EXPECT_TRUE(w_.menu.checked[ID_HIDE_UNUSED_ITEMS]);
  // Input 0 has no settings, so it gets no tree item. Input 7 keeps one because it has notes.
  EXPECT_EQ(panel_->inputTreeItems[0], nullptr);
  EXPECT_EQ(w_.window.selection().treeItem, InputItem(7));
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kInput);

  w_.window.OnCommand(ID_HIDE_INACTIVE_PORTS);
  // Toggling twice stores 0 again.
  w_.window.OnCommand(ID_HIDE_INACTIVE_PORTS);
  EXPECT_EQ(std::get<uint32_t>(w_.host.settingsStore.Get("HidePorts")), 0u);
  // A right-click on no item still opens the menu, and its checks follow the stored options.
  w_.window.OnTreeRightClick(nullptr, false);
  EXPECT_TRUE(w_.frame.MenuChecks(ID_HIDE_UNUSED_ITEMS));
  EXPECT_FALSE(w_.frame.MenuChecks(ID_HIDE_INACTIVE_PORTS));
}

TEST_F(ConfigWindowTest, LiveViewFollowsInputsAndLampsAndTabs) {
  w_.window.OnShown();
  // The input folder and port B's display are expanded first so that the live icons have items to
  // update.
  w_.window.tree().Expand(w_.tree.Parent(InputItem(0)), true);
  w_.window.tree().Expand(panel_->portDisplayTreeItems[1], true);
  // Each tick advances the fake clock by 10 ms, which is enough for OnTimer to act.
  auto tick = [&] {
    w_.host.fakeClock.Advance(10);
    w_.window.OnTimer();
  };
  tick();
  panel_->inputState[1] = 1;
  // Index 56 lies in the multiplexed outputs.
  panel_->muxOutputValues[56] = 1;
  tick();
  EXPECT_EQ(w_.tree.At(InputItem(1))->icon, TreeIcon::kInputOnWithoutSettings);
  EXPECT_EQ(w_.tree.At(MuxItem(56))->icon, TreeIcon::kOutputOnWithoutSettings);
  EXPECT_GE(w_.tree.ensureVisibleCalls, 1);

  // The tabs of the selected item show which of its records are set.
  Click(InputItem(1));
  pages_[0]->recordIsSet = true;
  tick();
  EXPECT_TRUE((w_.pageArea.tabIcons[{PageSetId::kInput, 0}]));
  const int changes = w_.pageArea.tabIconChanges;
  tick();
  // A tick with nothing changed leaves the tab icons untouched, so tabIconChanges stays the same.
  EXPECT_EQ(w_.pageArea.tabIconChanges, changes);
  // Ticks closer than 10 ms apart do nothing.
  panel_->inputState[2] = 1;
  // No clock advance before this call, so OnTimer does nothing and input 2 keeps its old icon.
  w_.window.OnTimer();
  EXPECT_EQ(w_.tree.At(InputItem(2))->icon, TreeIcon::kInputOffWithoutSettings);
}

TEST_F(ConfigWindowTest, WithUnusedItemsHiddenAnInputSwitchedOnAppears) {
  w_.host.settingsStore.Set("HideItems", 1u);
  // HideItems is set before OnCreate, so the window starts with unused items hidden.
  w_.window.OnCreate();
  w_.window.OnShown();
  w_.tree.Expand(panel_->deviceTreeItem, true);
  // The first child of the first port is Port A's input folder, which is empty because every input
  // is unused.
  const TreeItem folder = w_.tree.Children(w_.tree.Children(panel_->deviceTreeItem).at(0)).at(0);
  EXPECT_TRUE(w_.tree.Children(folder).empty());
  panel_->inputState[5] = 1;
  w_.host.fakeClock.Advance(10);
  w_.window.OnTimer();
  // Switching input 5 on adds its item, labelled with the one-based number 6, and expands the
  // folder.
  EXPECT_EQ(w_.tree.ChildLabels(folder), Strings{"6"});
  EXPECT_TRUE(w_.tree.At(folder)->expanded);
}

TEST_F(ConfigWindowTest, TransferOffersConnectedDevicesOfTheSameModel) {
  CardShape shape;
  shape.name = "Twin";
  shape.serial = "003";
  CDevice& twin = AddCard(table(), 2, shape);
  panel_->inputNotes[4].description = "Flaps";
  w_.window.OnShown();
  w_.frame.menuChoice = ID_TRANSFER_SETTINGS;
  // transferChoice picks an offered device by position in the list; nullopt means the dialog was
  // cancelled.
  w_.frame.transferChoice = 0;
  w_.window.OnTreeRightClick(panel_->deviceTreeItem, true);
  // Spare is disconnected, so only Twin is offered from Panel.
  EXPECT_EQ(w_.frame.transferNames, Strings{"Twin"});
  EXPECT_EQ(twin.inputNotes[4].description, "Flaps");
  // The copied description also relabels the target's tree item.
  EXPECT_EQ(w_.tree.Label(w_.window.tree().ItemOf(2, kTreeInput, 4)), "5 : Flaps");

  w_.frame.transferChoice = std::nullopt;
  twin.inputNotes[4].description.clear();
  w_.window.OnTreeRightClick(spare_->deviceTreeItem, true);
  // From Spare, both connected cards are offered, and cancelling copies nothing.
  EXPECT_EQ(w_.frame.transferNames, (Strings{"Panel", "Twin"}));
  EXPECT_EQ(twin.inputNotes[4].description, "");
}

TEST_F(ConfigWindowTest, LoadRefreshesRebuildsAndShowsTheFile) {
  w_.window.OnShown();
  Click(InputItem(0));
  w_.frame.openPath = "C:\\fs\\other.fsc";
  w_.window.OnCommand(ID_FILE_LOAD);
  EXPECT_EQ(table().configPath, "C:\\fs\\other.fsc");
  EXPECT_EQ(table().configFileName, "other.fsc");
  EXPECT_EQ(w_.frame.statusText, "Interface file : C:\\fs\\other.fsc");
  EXPECT_NE(std::find(calls().begin(), calls().end(), "refresh"), calls().end());
  // After a load the window returns to Application Settings with no item selected.
  EXPECT_EQ(w_.pageArea.shown, PageSetId::kApplicationSettings);
  EXPECT_FALSE(w_.window.selection().HasItem());
}

}  // namespace
}  // namespace pvex

namespace pvex {
namespace {

// Whether every item under `parent` that has children is expanded (or, with false, none is).
bool AllExpanded(testing::FakeTreeView& tree, TreeItem parent, bool expanded) {
  // Items without children are skipped, since their expanded state means nothing; a null parent
  // walks from the roots.
  for (TreeItem child : tree.Children(parent)) {
    if (!tree.Children(child).empty() && tree.IsExpanded(child) != expanded) return false;
    if (!AllExpanded(tree, child, expanded)) return false;
  }
  return true;
}

TEST_F(ConfigWindowTest, ExpandAllRunsInStepsOnTheTimerAndEndsWhenTheTreeIsRebuilt) {
  CardShape big;
  big.name = "Big";
  big.serial = "003";
  big.ports = 16;
  big.inputs = 512;
  AddCard(table(), 2, big);
  w_.window.OnShown();
  // Each clock read advances the time by 1 ms, so the job runs out of its time slice and has to
  // continue on later ticks.
  w_.host.fakeClock.AdvanceOnEachRead(1);  // the job sees its time run out

  w_.window.OnCommand(ID_EXPAND_ALL);
  EXPECT_EQ(w_.frame.hintText, "Expanding all items...");
  EXPECT_FALSE(w_.tree.redrawOn);  // drawn once, at the end
  int ticks = 0;
  // The 1000-tick cap keeps the loop from spinning forever if the job never clears its hint.
  for (; ticks < 1000 && !w_.frame.hintText.empty(); ++ticks) w_.window.OnTimer();
  EXPECT_GT(ticks, 1);  // the work was spread over the timer's ticks
  EXPECT_TRUE(w_.frame.hintText.empty());
  EXPECT_TRUE(w_.tree.redrawOn);
  EXPECT_TRUE(AllExpanded(w_.tree, nullptr, true));
  EXPECT_NE(w_.window.tree().ItemOf(2, kTreeInput, 511), nullptr);

  w_.window.OnCommand(ID_COLLAPSE_ALL);
  EXPECT_EQ(w_.frame.hintText, "Collapsing all items...");
  // The tree is rebuilt halfway: the job ends without touching the items that went.
  w_.window.OnCommand(ID_HIDE_UNUSED_ITEMS);
  EXPECT_TRUE(w_.frame.hintText.empty());
  EXPECT_TRUE(w_.tree.redrawOn);
  // A tick after the rebuild must not touch items from the old tree.
  w_.window.OnTimer();

  // Armed press-to-select keeps its hint through a job.
  w_.window.OnCommand(ID_SELECT_BY_PRESSING);
  w_.window.OnCommand(ID_EXPAND_ALL);
  for (int tick = 0; tick < 1000; ++tick) w_.window.OnTimer();
  // Once the job ends, the press-to-select hint is still shown, not cleared.
  EXPECT_EQ(w_.frame.hintText, "Press a switch...");
  // Hiding the window leaves redraw on.
  w_.window.OnHidden();
  EXPECT_TRUE(w_.tree.redrawOn);
}

TEST(PressToSelectTest, TheFirstLineThatChangesIsSelectedOnce) {
  FakeWindow w;
  // Unused items are hidden, so the item to select has no tree item until it is chosen.
  w.host.settingsStore.Set("HideItems", 1u);
  w.window.OnCreate();
  CardShape shape;
  shape.inputs = 64;
  shape.ports = 1;
  for (size_t slot : {0, 1, 2}) {
    shape.name = "Card " + std::to_string(slot);
    AddCard(w.host.deviceTable, slot, shape);
  }
  CDevice& card2 = *w.host.deviceTable.device(2);
  // Card 2's input 5 is already on when press-to-select is armed, so it does not count as a
  // change.
  card2.inputState[5] = 1;  // already on when armed: not a change
  w.window.OnShown();
  auto tick = [&] {
    w.host.fakeClock.Advance(10);
    w.window.OnTimer();
  };

  // A change while disarmed selects nothing.
  card2.inputState[37] = 1;
  tick();
  EXPECT_FALSE(w.window.selection().HasItem());

  w.window.OnCommand(ID_SELECT_BY_PRESSING);
  EXPECT_TRUE(w.menu.checked[ID_SELECT_BY_PRESSING]);
  EXPECT_EQ(w.frame.hintText, kPressASwitch);
  // Input 37 went on before arming, so this first armed tick sees no change.
  tick();
  EXPECT_FALSE(w.window.selection().HasItem());
  // Switching it off is the first change seen while armed.
  card2.inputState[37] = 0;  // the user presses it again: off this time
  tick();
  ASSERT_TRUE(w.window.selection().HasItem());
  EXPECT_EQ(w.window.selection().device, 2u);
  EXPECT_EQ(w.window.selection().item, 37u);
  // The hidden item gets a tree item labelled "38", the one-based number of input 37.
  EXPECT_EQ(w.tree.Label(w.window.selection().treeItem), "38");  // hidden as unused, added
  EXPECT_EQ(w.tree.selected, w.window.selection().treeItem);
  // One selection disarms the mode, unchecks the menu entry and clears the hint.
  EXPECT_FALSE(w.menu.checked[ID_SELECT_BY_PRESSING]);
  EXPECT_EQ(w.frame.hintText, "");

  // Disarmed after one: the next change selects nothing; Esc disarms too.
  card2.inputState[3] = 1;
  tick();
  EXPECT_EQ(w.window.selection().item, 37u);
  w.window.OnCommand(ID_SELECT_BY_PRESSING);
  // Esc disarms just like a selection does, so the change to input 4 is ignored.
  w.window.OnEscape();
  card2.inputState[4] = 1;
  tick();
  EXPECT_EQ(w.window.selection().item, 37u);
}

}  // namespace
}  // namespace pvex

namespace pvex {
namespace {

TEST_F(ConfigWindowTest, CopyAndPasteItemSettingsBetweenItemsOfOneKind) {
  CardShape shape;
  shape.name = "Twin";
  shape.inputs = 16;
  shape.ports = 2;
  shape.muxOutputs = 112;
  CDevice& twin = AddCard(table(), 2, shape);
  panel_->inputNotes[2].description = "Gear";
  panel_->inputFsKeys[2].pressEventId = 0x10220;
  panel_->inputFsKeys[2].pressFile = "gear.wav";
  panel_->inputItemDisabled[2] = 1;
  w_.window.OnShown();

  // The copy uses the tree shortcut path; the paste below goes through the right-click popup.
  w_.window.OnTreeShortcut(InputItem(2), ID_COPY_ITEM_SETTINGS);
  // Another device, through the popup.
  const TreeItem target = w_.window.tree().ItemOf(2, kTreeInput, 1);
  w_.frame.menuChoice = ID_PASTE_ITEM_SETTINGS;
  w_.window.OnTreeRightClick(target, true);
  EXPECT_TRUE(w_.frame.MenuEnables(ID_PASTE_ITEM_SETTINGS));
  EXPECT_EQ(twin.inputFsKeys[1].pressEventId, 0x10220u);
  EXPECT_EQ(twin.inputFsKeys[1].pressFile, "gear.wav");
  // The disabled flag of the source is not copied, while the description is, as the relabelled
  // item shows.
  EXPECT_EQ(twin.inputItemDisabled[1], 0u);  // flags are not settings
  EXPECT_EQ(w_.tree.Label(target), "2 : Gear");

  // Another kind: refused with a beep.
  w_.window.OnTreeShortcut(MuxItem(60), ID_PASTE_ITEM_SETTINGS);
  EXPECT_EQ(w_.frame.beeps, 1);
  EXPECT_FALSE(panel_->muxOutputNotes[60].IsSet());

  // Ports copy onto ports.
  panel_->portDisplays[1].values[0].tokenId = 61;
  w_.window.OnTreeShortcut(panel_->portDisplayTreeItems[1], ID_COPY_ITEM_SETTINGS);
  // A port display copies onto the same port index of another device.
  w_.window.OnTreeShortcut(twin.portDisplayTreeItems[1], ID_PASTE_ITEM_SETTINGS);
  EXPECT_EQ(twin.portDisplays[1].values[0].tokenId, 61u);

  // "Cancel" undoes the pastes.
  w_.window.OnCommand(IDC_CANCEL);
  EXPECT_FALSE(twin.inputFsKeys[1].IsSet());
  EXPECT_EQ(twin.portDisplays[1].values[0].tokenId, 0u);
}

}  // namespace
}  // namespace pvex
