/*
 * Checks the offset output page, made for the direct output set, which edits the offset a lamp
 * output reads and the condition that turns the lamp on, either a mask or a comparison. Each edit
 * is stored at once in the lamps card's OffsetOutputSettings for the selected output. The radio
 * chosen enables only its own condition's controls. The tests also check that the panel card's
 * multiplexed output record stays untouched and that Clear All resets both the record and every
 * shown field.
 */
#include "configui/pages/offset_output_page.h"

#include <gtest/gtest.h>

#include "tests/unit/configui/output_page_fixture.h"

namespace pvex::testing {
namespace {

constexpr int kOffset = IDC_OFFSET_OUTPUT_OFFSET;
constexpr int kAddress = IDC_OFFSET_OUTPUT_ADDRESS;
constexpr int kSize = IDC_OFFSET_OUTPUT_SIZE;
constexpr int kMaskRadio = IDC_OFFSET_OUTPUT_MASK_RADIO;
constexpr int kCompareRadio = IDC_OFFSET_OUTPUT_COMPARE_RADIO;
constexpr int kMaskOp = IDC_OFFSET_OUTPUT_MASK_OP;
constexpr int kMask = IDC_OFFSET_OUTPUT_MASK;
constexpr int kCompareOp = IDC_OFFSET_OUTPUT_COMPARE_OP;
constexpr int kCompareValue = IDC_OFFSET_OUTPUT_COMPARE_VALUE;

class OffsetOutputPageTest : public OutputPageTest {
 protected:
  OffsetOutputPageTest() {
    c_.DeclareAll(Kind::kRadio, kMaskRadio, kCompareRadio);
    c_.DeclareAll(Kind::kCombo, kSize, kMaskOp, kCompareOp);
    MakePageOf(IDD_OFFSET_OUTPUT_PAGE, PageSetId::kDirectOutput);
  }
  // Every test reads the selected direct output's record on the lamps card.
  OffsetOutputSettings& record() { return lamps_->directOutputOffsets[kDirectOutput]; }
};

TEST_F(OffsetOutputPageTest, ShowItemShowsTheSourceAndItsCondition) {
  record().offset = 0x66C0;
  record().address = 0x1234;
  record().mode = 1;
  record().compareOp = 5;
  record().compareValue = 250;
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  // Stored hex values are shown in lower case with a 0x prefix; the address is shown but cannot be
  // edited.
  EXPECT_EQ(c_.Text(kOffset), "0x66c0");
  EXPECT_EQ(c_.Text(kAddress), "0x1234");
  EXPECT_FALSE(c_.IsEnabled(kAddress));
  EXPECT_TRUE(c_.IsChecked(kCompareRadio));
  EXPECT_EQ(c_.Text(kCompareOp), "!=");
  EXPECT_EQ(c_.Text(kCompareValue), "250");
  EXPECT_TRUE(c_.IsEnabled(kCompareValue));
  EXPECT_FALSE(c_.IsEnabled(kMask));
  struct Case {
    uint8_t stored;
    const char* shown;
  } sizes[] = {{1, "1"}, {2, "2"}, {4, "4"}, {8, "8"}, {3, "1"}, {0, "1"}};
  // Sizes the combo does not offer, such as 3 or 0, are shown as 1, while the stored size is left
  // as it was.
  for (const Case& size : sizes) {
    record().size = size.stored;
    page_->ShowItem();
    EXPECT_EQ(c_.Text(kSize), size.shown) << int(size.stored);
    EXPECT_EQ(record().size, size.stored);
  }
}

TEST_F(OffsetOutputPageTest, EditsStoreAtOnce) {
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  c_.Type(kOffset, "bc0");
  // Typed hex is upper-cased in the field, so bc0 becomes BC0 and is stored as 0x0BC0.
  EXPECT_EQ(c_.Text(kOffset), "BC0");
  EXPECT_EQ(record().offset, 0x0BC0u);
  c_.Choose(kSize, 3);
  EXPECT_EQ(record().size, 8);
  c_.Choose(kMaskOp, 1);
  EXPECT_EQ(record().maskOp, 1);
  c_.Type(kMask, "8");
  EXPECT_EQ(record().mask, 8u);
  // Switching to compare keeps the mask already stored and disables the mask controls.
  c_.Click(kCompareRadio);
  EXPECT_EQ(record().mode, 1);
  EXPECT_EQ(record().mask, 8u);
  EXPECT_FALSE(c_.IsEnabled(kMaskOp));
  c_.Choose(kCompareOp, 2);
  EXPECT_EQ(record().compareOp, 2);
  c_.Type(kCompareValue, "-40");
  // The compare value is stored as a floating value, and negative values are accepted.
  EXPECT_EQ(record().compareValue, -40.0);
  c_.Type(IDC_PAGE_NOTES, "oil pressure");
  EXPECT_EQ(record().notes, "oil pressure");
  EXPECT_TRUE(page_->RecordIsSet());
  EXPECT_FALSE(card_->muxOutputOffsets[kMuxOutput].IsSet());
}

TEST_F(OffsetOutputPageTest, ClearAllAlsoClearsTheAddressShown) {
  record() = OffsetOutputSettings{"notes", 0x0BC0, 0x1234, 4, 1, 1, 0xFF, 3, 7};
  SelectOutput(PageSetId::kDirectOutput, kDirectOutput);
  // Clear All returns the size to 1 and the mode to mask, and also shows the address as 0x0,
  // whereas the offsets page leaves its addresses shown.
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(record().IsSet());
  EXPECT_EQ(record().size, 1);
  EXPECT_EQ(record().mode, 0);
  EXPECT_EQ(record().mask, 0u);
  EXPECT_EQ(c_.Text(kOffset), "0x0");
  EXPECT_EQ(c_.Text(kAddress), "0x0");
  EXPECT_EQ(c_.Text(kSize), "1");
  EXPECT_EQ(c_.Text(kMaskOp), "AND");
  EXPECT_EQ(c_.Text(kCompareOp), ">");
  EXPECT_EQ(c_.Text(kMask), "0x0");
  EXPECT_EQ(c_.Text(kCompareValue), "0");
  EXPECT_TRUE(c_.IsChecked(kMaskRadio));
  EXPECT_FALSE(c_.IsChecked(kCompareRadio));
  EXPECT_TRUE(c_.IsEnabled(kMask));
  EXPECT_EQ(c_.Text(IDC_PAGE_NOTES), "");
}

}  // namespace
}  // namespace pvex::testing
