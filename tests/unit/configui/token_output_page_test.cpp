/*
 * Tests the token output page on both output sets: multiplexed output 57 of the "Panel" card and
 * direct output 16 of the "Lamps" card, with the page made for one set by MakePageFor. The page
 * resolves the stored token by its exact name against the catalogue and sets a token through the
 * fake picker's queued answers. It switches between a mask mode and a compare mode, each enabling
 * its own two controls. Tests read back the output's TokenOutputSettings after driving the fake
 * controls.
 */
#include "configui/pages/token_output_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "simdata/catalogue.h"
#include "tests/unit/configui/output_page_fixture.h"

namespace pvex::testing {
namespace {

constexpr int kPick = IDC_TOKEN_OUTPUT_PICK;
constexpr int kToken = IDC_TOKEN_OUTPUT_TOKEN;
constexpr int kDescription = IDC_TOKEN_OUTPUT_DESCRIPTION;
constexpr int kMaskRadio = IDC_TOKEN_OUTPUT_MASK_RADIO;
constexpr int kCompareRadio = IDC_TOKEN_OUTPUT_COMPARE_RADIO;
constexpr int kMaskOp = IDC_TOKEN_OUTPUT_MASK_OP;
constexpr int kMask = IDC_TOKEN_OUTPUT_MASK;
constexpr int kCompareOp = IDC_TOKEN_OUTPUT_COMPARE_OP;
constexpr int kCompareValue = IDC_TOKEN_OUTPUT_COMPARE_VALUE;
// Group 104, in the order: mask operator, mask, comparison operator, comparison value.
constexpr int kGroup[] = {kMaskOp, kMask, kCompareOp, kCompareValue};

// Declares the radios, the operator combos and the pick button with their kinds before any page is
// made.
class TokenOutputPageTest : public OutputPageTest {
 protected:
  TokenOutputPageTest() {
    c_.DeclareAll(Kind::kRadio, kMaskRadio, kCompareRadio);
    c_.DeclareAll(Kind::kCombo, kMaskOp, kCompareOp);
    c_.Declare(kPick, Kind::kButton);
  }
  void MakePageFor(PageSetId set) { MakePageOf(IDD_TOKEN_OUTPUT_PAGE, set); }
  // Enabled states in kGroup order, so expectations read as mask operator, mask, comparison
  // operator, comparison value.
  std::vector<bool> GroupEnabled() {
    std::vector<bool> enabled;
    for (int id : kGroup) enabled.push_back(c_.IsEnabled(id));
    return enabled;
  }
  // The token's catalogue index, given to the fake picker as an answer.
  static size_t AutopilotActive() { return static_cast<size_t>(TokenIndexByName("AUTOPILOT_ACTIVE")); }
};

// Mode 1 checks the compare radio and enables only the comparison controls. Compare operator 5
// shows "!=", mask operator 1 shows "XOR", and the mask is shown in lower-case hex.
TEST_F(TokenOutputPageTest, ShowItemFindsTheStoredTokenByItsName) {
  MakePageFor(PageSetId::kMuxOutput);
  TokenOutputSettings& record = card_->muxOutputTokens[kMuxOutput];
  record.tokenName = "AUTOPILOT_ACTIVE";
  record.tokenId = 61;  // not looked at
  record.mode = 1;
  record.compareOp = 5;
  record.compareValue = -2.5;
  record.maskOp = 1;
  record.mask = 0xFF;
  record.notes = "AP lamp";
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Panel A01 : Port B - Output 2 : ");
  EXPECT_EQ(c_.Text(kToken), "AUTOPILOT_ACTIVE");
  EXPECT_EQ(c_.Text(kDescription), "Autopilot master; 1=on, 0=off");
  EXPECT_TRUE(c_.IsChecked(kCompareRadio));
  EXPECT_FALSE(c_.IsChecked(kMaskRadio));
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(c_.Text(kCompareOp), "!=");
  EXPECT_EQ(c_.Text(kMaskOp), "XOR");
  EXPECT_EQ(c_.Text(kMask), "0xff");
  EXPECT_EQ(c_.Text(kCompareValue), "-2.5");
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "AP lamp");
  // The stale id of 61 is neither used nor rewritten by showing.
  EXPECT_EQ(record.tokenId, 61u);
}

// The name lookup is exact, so a wrong case or a trailing space also misses. A miss blanks the
// label and description without touching the record or bumping settingsVersion.
TEST_F(TokenOutputPageTest, ANameNotInTheCatalogueLeavesLabelAndDescriptionEmpty) {
  MakePageFor(PageSetId::kMuxOutput);
  TokenOutputSettings& record = card_->muxOutputTokens[kMuxOutput];
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  for (const char* name : {"NO_SUCH_TOKEN", "autopilot_active", "AUTOPILOT_ACTIVE "}) {
    c_.SetText(kToken, "old");
    c_.SetText(kDescription, "old");
    record.tokenName = name;
    record.tokenId = 103;
    const uint32_t version = card_->settingsVersion;
    page_->ShowItem();
    EXPECT_EQ(c_.Text(kToken), "") << name;
    EXPECT_EQ(c_.Text(kDescription), "");
    EXPECT_EQ(record.tokenName, name);
    EXPECT_EQ(record.tokenId, 103u);
    EXPECT_EQ(card_->settingsVersion, version);
  }
}

// The picker answers in turn with a cancel, the index of AUTOPILOT_ACTIVE and index 0. A cancel
// changes nothing, the pick stores id 103 with its name, and index 0 clears both.
TEST_F(TokenOutputPageTest, ThePickerChoosesTheToken) {
  MakePageFor(PageSetId::kDirectOutput);
  TokenOutputSettings& record = lamps_->directOutputTokens[kDirectOutput];
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  w_.pickers.answers = {std::nullopt, AutopilotActive(), 0};
  c_.Click(kPick);  // cancelled
  EXPECT_EQ(record.tokenId, 0u);
  EXPECT_EQ(c_.Text(kToken), "");
  c_.Click(kPick);
  EXPECT_EQ(record.tokenId, 103u);
  EXPECT_EQ(record.tokenName, "AUTOPILOT_ACTIVE");
  EXPECT_EQ(c_.Text(kToken), "AUTOPILOT_ACTIVE");
  EXPECT_EQ(c_.Text(kDescription), "Autopilot master; 1=on, 0=off");
  c_.Click(kPick);  // the empty entry
  EXPECT_EQ(record.tokenId, 0u);
  EXPECT_EQ(record.tokenName, "");
  EXPECT_EQ(c_.Text(kToken), "");
  // Every pick asked for the token catalogue, and the multiplexed output of the other card was
  // never written.
  EXPECT_EQ(w_.pickers.asked, std::vector<Catalogue>(3, Catalogue::kTokens));
  EXPECT_FALSE(card_->muxOutputTokens[kMuxOutput].IsSet());
}

// Mode 0 checks the mask radio. Switching mode stores only the mode and keeps the other mode's
// values, so the mask and compare value survive a round trip.
TEST_F(TokenOutputPageTest, TheModeRadiosEnableTheirControlsAndKeepTheStoredValues) {
  MakePageFor(PageSetId::kDirectOutput);
  TokenOutputSettings& record = lamps_->directOutputTokens[kDirectOutput];
  record.mask = 0x10;
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  EXPECT_TRUE(c_.IsChecked(kMaskRadio));
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{true, true, false, false}));
  c_.Click(kCompareRadio);
  EXPECT_EQ(record.mode, 1);
  EXPECT_EQ(record.mask, 0x10u);
  EXPECT_FALSE(c_.IsChecked(kMaskRadio));
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{false, false, true, true}));
  c_.Choose(kCompareOp, 3);
  EXPECT_EQ(record.compareOp, 3);
  c_.Type(kCompareValue, "12.5x");
  // The trailing non-number is dropped from the field and the rest is stored.
  EXPECT_EQ(c_.Text(kCompareValue), "12.5");
  EXPECT_EQ(record.compareValue, 12.5);
  c_.Click(kMaskRadio);
  EXPECT_EQ(record.mode, 0);
  EXPECT_EQ(record.compareValue, 12.5);
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{true, true, false, false}));
  c_.Choose(kMaskOp, 1);
  EXPECT_EQ(record.maskOp, 1);
  c_.Type(kMask, "0x1f");
  EXPECT_EQ(record.mask, 0x1Fu);

  // A mode no radio stands for (from a file) checks neither and enables nothing.
  record.mode = 7;
  page_->ShowItem();
  EXPECT_FALSE(c_.IsChecked(kMaskRadio));
  EXPECT_FALSE(c_.IsChecked(kCompareRadio));
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{false, false, false, false}));
}

// After clear all, the defaults show as "AND", ">", "0x0" and "0", with mask mode enabled.
TEST_F(TokenOutputPageTest, ClearAllShowsAndStoresTheDefaults) {
  MakePageFor(PageSetId::kMuxOutput);
  TokenOutputSettings& record = card_->muxOutputTokens[kMuxOutput];
  record = TokenOutputSettings{"notes", 1, 103, "AUTOPILOT_ACTIVE", 1, 0xF0, 4, 3.5};
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(record.IsSet());
  EXPECT_EQ(record.tokenName, "");
  EXPECT_EQ(record.mode, 0);
  EXPECT_EQ(record.maskOp, 0);
  EXPECT_EQ(record.mask, 0u);
  EXPECT_EQ(record.compareOp, 0);
  EXPECT_EQ(c_.Text(kToken), "");
  EXPECT_EQ(c_.Text(kDescription), "");
  EXPECT_EQ(c_.Text(kMaskOp), "AND");
  EXPECT_EQ(c_.Text(kCompareOp), ">");
  EXPECT_EQ(c_.Text(kMask), "0x0");
  EXPECT_EQ(c_.Text(kCompareValue), "0");
  EXPECT_TRUE(c_.IsChecked(kMaskRadio));
  EXPECT_FALSE(c_.IsChecked(kCompareRadio));
  EXPECT_EQ(GroupEnabled(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
}

// Selecting the application settings item leaves no output selected. The title falls back to the
// set's name, every control is disabled, and a pick event sent straight to the page asks no
// picker.
TEST_F(TokenOutputPageTest, WithNothingSelectedTheControlsAreClearedAndDisabled) {
  MakePageFor(PageSetId::kMuxOutput);
  SelectOutput(PageSetId::kMuxOutput, kMuxOutput);
  Click(w_.window.tree().applicationSettingsItem());
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Multiplexed Output: ");
  EXPECT_EQ(c_.Text(IDC_PAGE_STATUS), "");
  for (int id : {kPick, kMaskRadio, kCompareRadio, kMaskOp, kMask, kCompareOp, kCompareValue, IDC_PAGE_NOTES,
                 IDC_CLEAR_ALL}) {
    EXPECT_FALSE(c_.IsEnabled(id)) << id;
  }
  EXPECT_FALSE(c_.IsChecked(kMaskRadio));
  EXPECT_EQ(c_.Text(kMask), "0x0");
  page_->OnControlEvent(kPick, ControlEvent::kClicked);
  EXPECT_TRUE(w_.pickers.asked.empty());
}

}  // namespace
}  // namespace pvex::testing
