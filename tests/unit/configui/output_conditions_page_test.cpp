/*
 * Checks the output conditions page for three page sets: multiplexed outputs, direct outputs and a
 * port's displays. The page shows and stores each item's execute tabs, invert, level and lamp test
 * in its OutputConditions record. Which controls are enabled depends on the set: the direct set
 * always shows level 10 disabled, and only a port's page enables override while leaving the offset
 * tab and invert disabled. LampTestTest runs the output worker against the same device table and
 * clock to show that the lamp test lights the lamp within one pass and is switched off by each way
 * of leaving the item. The remaining tests cover copying, Clear All and the page with nothing
 * selected.
 */
#include "configui/pages/output_conditions_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/output_thread.h"
#include "engine/worker_context.h"
#include "simdata/offset_map.h"
#include "tests/support/fake_driver.h"
#include "tests/support/recording_host.h"
#include "tests/unit/configui/output_page_fixture.h"

namespace pvex::testing {
namespace {

constexpr int kOverride = IDC_OUTPUT_CONDITIONS_OVERRIDE;
constexpr int kTokenTab = IDC_OUTPUT_CONDITIONS_TOKEN_TAB;
constexpr int kOffsetTab = IDC_OUTPUT_CONDITIONS_OFFSET_TAB;
constexpr int kLampTest = IDC_OUTPUT_CONDITIONS_LAMP_TEST;
constexpr int kInvert = IDC_OUTPUT_CONDITIONS_INVERT;
constexpr int kSlider = IDC_OUTPUT_CONDITIONS_LEVEL_SLIDER;
constexpr int kLevel = IDC_OUTPUT_CONDITIONS_LEVEL;
// The slider, the edit and both range labels, which are enabled and disabled together.
constexpr int kLevelControls[] = {kSlider, kLevel, IDC_OUTPUT_CONDITIONS_LEVEL_MIN_LABEL,
                                  IDC_OUTPUT_CONDITIONS_LEVEL_MAX_LABEL};

class OutputConditionsPageTest : public OutputPageTest {
 protected:
  // Each test makes the page for its own set; the slider kind must be declared before the page is
  // built.
  void MakePageFor(PageSetId set) {
    c_.Declare(kSlider, Kind::kSlider);
    MakePageOf(IDD_OUTPUT_CONDITIONS_PAGE, set);
  }
  // Also fails the test if the four controls disagree, so a single call checks all of them.
  bool LevelEnabled() {
    bool all = true;
    bool any = false;
    for (int id : kLevelControls) {
      all = all && c_.IsEnabled(id);
      any = any || c_.IsEnabled(id);
    }
    EXPECT_EQ(all, any) << "the level's controls are enabled together";
    return all;
  }
};

TEST_F(OutputConditionsPageTest, ShowItemLoadsAMultiplexedOutputButNotItsLampTest) {
  MakePageFor(PageSetId::kMuxOutput);
  OutputConditions& record = card_->muxOutputConditions[kMuxOutput];
  record.executeTabs = kOutputTabOffset;
  record.invert = 1;
  record.level = 4;
  record.lampTest = 1;
  record.notes = "gear lamp";
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Port B - Output 2 : ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "ENABLED");
  for (int toggle : {kOverride, kTokenTab, kOffsetTab, kLampTest, kInvert}) EXPECT_TRUE(c_.control(toggle).toggle);
  EXPECT_FALSE(c_.IsChecked(kTokenTab));
  EXPECT_TRUE(c_.IsChecked(kOffsetTab));
  EXPECT_TRUE(c_.IsChecked(kInvert));
  // The stored lampTest of 1 is not loaded, so the toggle shows off.
  EXPECT_FALSE(c_.IsChecked(kLampTest));
  EXPECT_EQ(c_.Text(kLevel), "4");
  EXPECT_EQ(c_.control(kSlider).position, 4);
  // One tick per level step, where the input threshold slider has one tick every 10.
  EXPECT_EQ(c_.control(kSlider).tickStep, 1);
  EXPECT_TRUE(LevelEnabled());
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "gear lamp");
  EXPECT_FALSE(c_.IsChecked(kOverride));
  // Override is disabled here, together with its label, while a port's display page enables it.
  EXPECT_FALSE(c_.IsEnabled(kOverride));
  EXPECT_FALSE(c_.IsEnabled(IDC_OUTPUT_CONDITIONS_OVERRIDE_LABEL));
  EXPECT_TRUE(page_->RecordIsSet());

  c_.Slide(kSlider, 7);
  EXPECT_EQ(c_.Text(kLevel), "7");
  EXPECT_EQ(record.level, 7);
  c_.Type(kLevel, "12");  // 1, 12: replaced by the maximum at once
  EXPECT_EQ(c_.Text(kLevel), "10");
  EXPECT_EQ(record.level, 10);
}

TEST_F(OutputConditionsPageTest, TheDirectSetShowsLevel10DisabledWhateverIsStored) {
  MakePageFor(PageSetId::kDirectOutput);
  // The direct set shows level 10 disabled even before any output is selected.
  EXPECT_EQ(c_.Text(kLevel), "10");
  EXPECT_FALSE(LevelEnabled());
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Lamps B02 : Port B - Output 2 : ");
  // Stored levels, including 0 and 200, are neither shown nor rewritten.
  for (uint8_t level : {0, 4, 10, 200}) {
    lamps_->directOutputConditions[kDirectOutput].level = level;
    page_->ShowItem();
    EXPECT_EQ(c_.Text(kLevel), "10") << int(level);
    EXPECT_EQ(c_.control(kSlider).position, 10);
    EXPECT_FALSE(LevelEnabled());
    EXPECT_EQ(lamps_->directOutputConditions[kDirectOutput].level, level);
  }
}

TEST_F(OutputConditionsPageTest, EachToggleStoresAtTheClick) {
  MakePageFor(PageSetId::kDirectOutput);
  OutputConditions& record = lamps_->directOutputConditions[kDirectOutput];
  record.executeTabs = 0x04;  // a bit no toggle stands for stays
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  // 0x04 plus the token bit 0x01 gives 0x05, the offset bit 0x02 then gives 0x07, and a second
  // token click removes 0x01, leaving 0x06.
  c_.Click(kTokenTab);
  EXPECT_EQ(record.executeTabs, 0x05u);
  c_.Click(kOffsetTab);
  EXPECT_EQ(record.executeTabs, 0x07u);
  c_.Click(kTokenTab);
  EXPECT_EQ(record.executeTabs, 0x06u);
  c_.Click(kInvert);
  EXPECT_EQ(record.invert, 1);
  c_.Click(kLampTest);
  EXPECT_EQ(record.lampTest, 1);
  c_.Click(kLampTest);
  EXPECT_EQ(record.lampTest, 0);
  // The panel card's multiplexed output record is separate and stays at 0.
  EXPECT_EQ(card_->muxOutputConditions[kMuxOutput].executeTabs, 0u);
}

// The output worker on the fixture's cards, a pass at a time.
class LampTestTest : public OutputConditionsPageTest {
 protected:
  // offsets_ is built on simulator_, which is declared before it, and worker_ holds context_,
  // which points at driver_, simulator_, offsets_ and the window's device table and clock;
  // reordering these members would hand out references to members not yet built.
  LampTestTest() : offsets_(simulator_), context_(MakeContext()), worker_(nullptr, 0, context_) {
    w_.host.deviceTable.configPath = "orla.fsc";
    MakePageFor(PageSetId::kDirectOutput);
  }
  // One output pass; whether the lamp of the selected direct output is lit after it.
  bool LitAfterAPass() {
    // The fake clock is advanced before each WorkStep so that the worker sees time pass between
    // passes.
    w_.host.fakeClock.Advance(10);
    worker_.WorkStep();
    // Bit 0 of the direct output state is read as the lamp being lit.
    return (lamps_->directOutputStates[kDirectOutput] & 1) != 0;
  }
  uint8_t lampTest() { return lamps_->directOutputConditions[kDirectOutput].lampTest; }
  WorkerContext MakeContext() {
    WorkerContext context;
    context.devices = &w_.host.deviceTable;
    context.driver = &driver_;
    context.host = &simulator_;
    context.clock = &w_.host.fakeClock;
    context.offsets = &offsets_;
    return context;
  }

  FakeCardDriver driver_;
  RecordingHost simulator_;
  HostOffsetMap offsets_;
  WorkerContext context_;
  COutputThread worker_;
};

TEST_F(LampTestTest, LightsTheLampWithinOnePassUntilTheItemIsLeft) {
  struct Case {
    const char* leaving;
    std::function<void()> leave;
  } cases[] = {
      {"another output", [&] { SelectOutput(PageSetId::kDirectOutput, kDirectOutput + 1); }},
      {"an output of the other set", [&] { SelectOutput(PageSetId::kMuxOutput, kMuxOutput); }},
      {"an input", [&] { SelectInput(1); }},
      {"Application Settings", [&] { Click(w_.window.tree().applicationSettingsItem()); }},
      {"the window hidden", [&] { w_.window.OnHidden(); }},
      {"Cancel", [&] { w_.window.OnCommand(IDC_CANCEL); }},
      {"Save && Exit", [&] { w_.window.OnCommand(IDC_SAVE_AND_EXIT); }},
      {"Save", [&] { w_.window.OnCommand(ID_FILE_SAVE); }},
      {"hiding unused items, this one among them", [&] { w_.window.OnCommand(ID_HIDE_UNUSED_ITEMS); }},
  };
  // Only the two save cases call onSave, and each records 0, so the lamp test is already cleared
  // when the record is saved.
  std::string saved;
  w_.host.onSave = [&] { saved += std::to_string(lampTest()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaving);
    // OnShown is called anew each round because some cases hide or close the window; setting
    // shown_ keeps SelectOutput from calling it a second time.
    w_.window.OnShown();
    shown_ = true;
    SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
    EXPECT_FALSE(LitAfterAPass());
    c_.Click(kLampTest);
    EXPECT_TRUE(LitAfterAPass());
    EXPECT_TRUE(LitAfterAPass());
    c.leave();
    // Each way of leaving clears both the stored lamp test and the toggle, and the next pass
    // leaves the lamp dark.
    EXPECT_EQ(lampTest(), 0);
    EXPECT_FALSE(c_.IsChecked(kLampTest));
    EXPECT_FALSE(LitAfterAPass());
  }
  EXPECT_EQ(saved, "00");
  // The fake driver received direct writes, so the passes reached the driver.
  EXPECT_FALSE(driver_.directWrites.empty());
}

TEST_F(OutputConditionsPageTest, ACopyOfAnOutputCarriesNoLampTest) {
  MakePageFor(PageSetId::kDirectOutput);
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  c_.Click(kInvert);
  c_.Click(kLampTest);
  CTreeDevices& tree = w_.window.tree();
  // The copy is taken with the lamp test on; the paste brings invert across, but the lamp test
  // arrives as 0.
  w_.window.OnTreeShortcut(tree.ItemOf(1, kTreeDirectOutput, kDirectOutput), ID_COPY_ITEM_SETTINGS);
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput + 1);
  w_.window.OnTreeShortcut(tree.ItemOf(1, kTreeDirectOutput, kDirectOutput + 1), ID_PASTE_ITEM_SETTINGS);
  const OutputConditions& pasted = lamps_->directOutputConditions[kDirectOutput + 1];
  EXPECT_EQ(pasted.invert, 1);
  EXPECT_EQ(pasted.lampTest, 0);
}

TEST_F(OutputConditionsPageTest, ClearAllResetsTheRecordButLeavesTheWorkersMember) {
  MakePageFor(PageSetId::kMuxOutput);
  OutputConditions& record = card_->muxOutputConditions[kMuxOutput];
  record.executeTabs = kOutputTabToken | kOutputTabOffset;
  record.invert = 1;
  record.level = 3;
  record.notes = "notes";
  // appliedOverride is not reset by Clear All: it stays at 1 while the rest returns to defaults,
  // with the level at 10.
  record.appliedOverride = 1;
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  c_.Click(kLampTest);
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(record.executeTabs, 0u);
  EXPECT_EQ(record.invert, 0);
  EXPECT_EQ(record.lampTest, 0);
  EXPECT_EQ(record.level, 10);
  EXPECT_EQ(record.notes, "");
  EXPECT_EQ(record.appliedOverride, 1);
  EXPECT_FALSE(page_->RecordIsSet());
  for (int toggle : {kTokenTab, kOffsetTab, kLampTest, kInvert}) EXPECT_FALSE(c_.IsChecked(toggle));
  EXPECT_EQ(c_.Text(kLevel), "10");
  EXPECT_EQ(c_.control(kSlider).position, 10);
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
}

TEST_F(OutputConditionsPageTest, APortsPageSwitchesItsDisplaysAndHasNoOffsetTabOrInvert) {
  MakePageFor(PageSetId::kDisplay);
  OutputConditions& record = card_->portConditions[1];
  record.overrideSegments = 1;
  record.executeTabs = kOutputTabToken | kOutputTabOffset;
  record.invert = 1;
  record.level = 6;
  SelectPort(1);
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Port B - 7-Segment Display");
  EXPECT_TRUE(c_.IsChecked(kOverride));
  EXPECT_TRUE(c_.IsEnabled(kOverride));
  EXPECT_TRUE(c_.IsEnabled(IDC_OUTPUT_CONDITIONS_OVERRIDE_LABEL));
  EXPECT_TRUE(c_.IsChecked(kTokenTab));
  // A port page has no offset tab or invert, so these show unchecked and disabled even though the
  // record holds them set.
  for (int id : {kOffsetTab, kInvert}) {
    EXPECT_FALSE(c_.IsChecked(id));
    EXPECT_FALSE(c_.IsEnabled(id));
  }
  EXPECT_FALSE(c_.IsEnabled(IDC_OUTPUT_CONDITIONS_OFFSET_TAB_LABEL));
  EXPECT_FALSE(c_.IsEnabled(IDC_OUTPUT_CONDITIONS_INVERT_LABEL));
  EXPECT_EQ(c_.Text(kLevel), "6");
  EXPECT_TRUE(LevelEnabled());

  c_.Click(kOverride);
  EXPECT_EQ(record.overrideSegments, 0);
  c_.Click(kTokenTab);
  // Clicking the token tab removes only its bit, so the offset bit stored before remains in
  // executeTabs.
  EXPECT_EQ(record.executeTabs, kOutputTabOffset);
  c_.Slide(kSlider, 2);
  EXPECT_EQ(record.level, 2);
  c_.Click(kLampTest);
  EXPECT_EQ(record.lampTest, 1);
  // Selecting an input leaves the port's item, which switches its lamp test off.
  SelectInput(0);
  EXPECT_EQ(record.lampTest, 0);
  EXPECT_FALSE(c_.IsChecked(kLampTest));
}

TEST_F(OutputConditionsPageTest, WithNothingSelectedNothingIsStored) {
  MakePageFor(PageSetId::kDirectOutput);
  Show();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Direct Output: ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "");
  for (int id : {kOverride, kTokenTab, kOffsetTab, kLampTest, kInvert, IDC_PAGE_NOTES, IDC_CLEAR_ALL}) {
    EXPECT_FALSE(c_.IsEnabled(id)) << id;
  }
  const uint32_t version = lamps_->settingsVersion;
  // Events are sent straight to OnControlEvent, past the disabled controls, and the unchanged
  // settingsVersion shows that the page stores nothing without a selection.
  page_->OnControlEvent(kLampTest, ControlEvent::kClicked);
  page_->OnControlEvent(IDC_CLEAR_ALL, ControlEvent::kClicked);
  c_.Type(IDC_PAGE_NOTES, "stray");
  EXPECT_EQ(lamps_->settingsVersion, version);
}

}  // namespace
}  // namespace pvex::testing
