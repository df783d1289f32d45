/*
 * Drives the input conditions page for input 2 through fake controls. It checks that the three tab
 * toggles, the threshold slider and its edit, the multiplier combo and Clear All each write
 * straight into the card's InputConditions record. Each test fills the record, selects the input
 * so the page shows it, acts on a control, and then reads back both the record and the controls.
 * The Clear All test also builds an input worker on the same device table and clock, to show that
 * a cleared record stops that worker from classifying the input.
 */
#include "configui/pages/input_conditions_page.h"

#include <gtest/gtest.h>

#include "engine/input_thread.h"
#include "engine/worker_context.h"
#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {
namespace {

constexpr int kFsKeysTab = IDC_INPUT_CONDITIONS_FS_KEYS_TAB;
constexpr int kSendKeysTab = IDC_INPUT_CONDITIONS_SEND_KEYS_TAB;
constexpr int kOffsetsTab = IDC_INPUT_CONDITIONS_OFFSETS_TAB;
constexpr int kSlider = IDC_INPUT_CONDITIONS_THRESHOLD_SLIDER;
constexpr int kThreshold = IDC_INPUT_CONDITIONS_THRESHOLD;
constexpr int kMultiplier = IDC_INPUT_CONDITIONS_MULTIPLIER;

class InputConditionsPageTest : public ItemPageTest {
 protected:
  // Control kinds must be declared before MakePageOf builds the page from its template, so the
  // page is made here after the declarations.
  InputConditionsPageTest() {
    c_.Declare(kSlider, Kind::kSlider);
    c_.Declare(kMultiplier, Kind::kCombo);
    MakePageOf(IDD_INPUT_CONDITIONS_PAGE);
  }
  // Every test works on input 2, the record that SelectInput(2) puts on the page.
  InputConditions& record() { return card_->inputConditions[2]; }
};

TEST_F(InputConditionsPageTest, EachToggleSwitchesItsOwnFlag) {
  record().executeTabs = 0x12;  // Send Keys, Offsets
  SelectInput(2);
  EXPECT_TRUE(c_.control(kFsKeysTab).toggle);
  EXPECT_FALSE(c_.IsChecked(kFsKeysTab));
  EXPECT_TRUE(c_.IsChecked(kSendKeysTab));
  EXPECT_TRUE(c_.IsChecked(kOffsetsTab));
  // Each click flips only its own bit. From 0x12, Fs Keys adds 0x08 to give 0x1A, Send Keys
  // removes 0x10 to give 0x0A, and Offsets removes 0x02, leaving 0x08.
  c_.Click(kFsKeysTab);
  EXPECT_EQ(record().executeTabs, 0x1Au);
  c_.Click(kSendKeysTab);
  EXPECT_EQ(record().executeTabs, 0x0Au);
  c_.Click(kOffsetsTab);
  EXPECT_EQ(record().executeTabs, 0x08u);
}

TEST_F(InputConditionsPageTest, TheThresholdIsASliderFieldFrom0To100) {
  record().fastRotaryThreshold = 40;
  SelectInput(2);
  EXPECT_EQ(c_.control(kSlider).position, 40);
  EXPECT_EQ(c_.control(kSlider).tickStep, 10);
  EXPECT_EQ(c_.Text(kThreshold), "40");
  c_.Slide(kSlider, 30);
  EXPECT_EQ(c_.Text(kThreshold), "30");
  EXPECT_EQ(record().fastRotaryThreshold, 30);
  c_.Type(kThreshold, "150");  // 1, 15, 150: replaced by the maximum at once
  EXPECT_EQ(c_.Text(kThreshold), "100");
  EXPECT_EQ(c_.control(kSlider).position, 100);
  EXPECT_EQ(record().fastRotaryThreshold, 100);
  // The non-digit is dropped with a single beep, and the digits kept are stored at once, so 7a
  // leaves 7.
  c_.Type(kThreshold, "7a");
  EXPECT_EQ(c_.Text(kThreshold), "7");
  EXPECT_EQ(c_.beeps, 1);
  EXPECT_EQ(record().fastRotaryThreshold, 7);
}

TEST_F(InputConditionsPageTest, TheMultiplierComboShowsOnlyTheValuesItOffers) {
  struct Case {
    uint8_t stored;
    const char* shown;
  } cases[] = {{1, "1x"}, {2, "2x"}, {4, "4x"}, {8, "8x"}, {3, "1x"}, {0, "1x"}};
  SelectInput(2);
  // Stored values the combo does not offer, such as 3 or 0, are shown as 1x.
  for (const Case& c : cases) {
    record().multiplier = c.stored;
    page_->ShowItem();
    EXPECT_EQ(c_.Text(kMultiplier), c.shown) << int(c.stored);
  }
  // Index 3 of the combo is 8x, so choosing it stores 8.
  c_.Choose(kMultiplier, 3);
  EXPECT_EQ(record().multiplier, 8);
}

TEST_F(InputConditionsPageTest, ClearAllStopsTheInputsActions) {
  card_->inputFsKeys[2].pressEventId = 0x1002C;
  card_->inputOffsets[2].pressOffset = 0x0BC0;
  record() = InputConditions{kInputTabFsKeys | kInputTabOffsets | kInputTabSendKeys, "notes", 20, 4};
  SelectInput(2);
  WorkerContext context;
  context.devices = &w_.host.deviceTable;
  context.clock = &w_.host.fakeClock;
  // The worker reads the card through the same device table, so its next ClassifyInput sees
  // whatever the page has stored.
  CInputThread worker(nullptr, 0, context);
  card_->inputState[2] = 1;
  ASSERT_TRUE(worker.ClassifyInput(0, 2));
  EXPECT_EQ(worker.due().pressDue, 1u);
  EXPECT_EQ(worker.due().offsetPressDue, 1u);

  c_.Click(IDC_CLEAR_ALL);
  EXPECT_EQ(record().executeTabs, 0u);
  EXPECT_EQ(record().fastRotaryThreshold, 100);
  EXPECT_EQ(record().multiplier, 1);
  EXPECT_EQ(record().notes, "");
  for (int toggle : {kFsKeysTab, kSendKeysTab, kOffsetsTab}) EXPECT_FALSE(c_.IsChecked(toggle));
  EXPECT_EQ(c_.Text(kThreshold), "100");
  EXPECT_EQ(c_.control(kSlider).position, 100);
  EXPECT_EQ(c_.Text(kMultiplier), "1x");
  // Once Clear All has set executeTabs to 0, the input is not classified with its state at 0 or at
  // 1.
  card_->inputState[2] = 0;
  EXPECT_FALSE(worker.ClassifyInput(0, 2));
  card_->inputState[2] = 1;
  EXPECT_FALSE(worker.ClassifyInput(0, 2));
}

}  // namespace
}  // namespace pvex::testing
