/*
 * Checks the offsets page, which sets one offset action on press and another on release for the
 * selected input: mask, set, increment or decrement, each side with its own offset, size and value
 * controls. Each side has four radios, and the one chosen is stored as the action index and
 * enables only that action's controls. Every edit is stored in the card's OffsetSettings as it is
 * typed. Hex and numeric fields filter their input, beeping on rejected characters, and a numeric
 * field left invalid warns when it loses focus. The last test covers the Test button, which asks
 * the input worker for an offsets test of the selected input.
 */
#include "configui/pages/offsets_page.h"

#include <gtest/gtest.h>

#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {
namespace {

// Radios are listed in action order, so kPressRadios[action] is the radio for the stored action
// index.
constexpr int kPressRadios[] = {IDC_OFFSETS_PRESS_MASK_RADIO, IDC_OFFSETS_PRESS_SET_RADIO,
                                IDC_OFFSETS_PRESS_INCREMENT_RADIO, IDC_OFFSETS_PRESS_DECREMENT_RADIO};
constexpr int kReleaseRadios[] = {IDC_OFFSETS_RELEASE_MASK_RADIO, IDC_OFFSETS_RELEASE_SET_RADIO,
                                  IDC_OFFSETS_RELEASE_INCREMENT_RADIO, IDC_OFFSETS_RELEASE_DECREMENT_RADIO};
// The controls each press action enables in group 104.
constexpr int kPressGroup[] = {IDC_OFFSETS_PRESS_MASK_OP, IDC_OFFSETS_PRESS_MASK, IDC_OFFSETS_PRESS_SET_VALUE,
                               IDC_OFFSETS_PRESS_INCREMENT, IDC_OFFSETS_PRESS_DECREMENT};

class OffsetsPageTest : public ItemPageTest {
 protected:
  OffsetsPageTest() {
    for (int radio : kPressRadios) c_.Declare(radio, Kind::kRadio);
    for (int radio : kReleaseRadios) c_.Declare(radio, Kind::kRadio);
    c_.DeclareAll(Kind::kCombo, IDC_OFFSETS_PRESS_SIZE, IDC_OFFSETS_RELEASE_SIZE, IDC_OFFSETS_PRESS_MASK_OP,
                  IDC_OFFSETS_RELEASE_MASK_OP);
    MakePageOf(IDD_OFFSETS_PAGE);
  }
  // Every test works on input 1.
  OffsetSettings& record() { return card_->inputOffsets[1]; }
  // Returns the enabled state of each press control in kPressGroup order: mask op, mask, set
  // value, increment, decrement.
  std::vector<bool> PressGroupEnabled() {
    std::vector<bool> enabled;
    for (int id : kPressGroup) enabled.push_back(c_.IsEnabled(id));
    return enabled;
  }
};

TEST_F(OffsetsPageTest, ShowItemShowsBothSides) {
  record().pressOffset = 0x0BC0;
  record().pressAddress = 0x1234;
  record().pressSize = 4;
  record().pressAction = 2;
  record().pressMask = 0xFF00;
  record().pressIncrement = 512;
  record().releaseOffset = 0x3290;
  record().releaseSize = 3;  // not a size the combo offers
  record().releaseAction = 1;
  record().releaseMaskOp = 1;
  record().releaseSetValue = -12.5;
  SelectInput(1);
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_OFFSET), "0xbc0");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_ADDRESS), "0x1234");
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_PRESS_ADDRESS));
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_SIZE), "4");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_MASK), "0xff00");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_INCREMENT), "512");
  EXPECT_TRUE(c_.IsChecked(IDC_OFFSETS_PRESS_INCREMENT_RADIO));
  EXPECT_FALSE(c_.IsChecked(IDC_OFFSETS_PRESS_MASK_RADIO));
  // Press action 2 is increment, so within the group only the increment field is enabled.
  EXPECT_EQ(PressGroupEnabled(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_TRUE(c_.IsEnabled(IDC_OFFSETS_PRESS_DECREMENT_SPIN));
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_OFFSET), "0x3290");
  // Release size 3 is not offered, so the combo shows 1. Release action 1 checks the set radio and
  // enables the set value, not the mask.
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_SIZE), "1");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_MASK_OP), "OR");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_SET_VALUE), "-12.5");
  EXPECT_TRUE(c_.IsChecked(IDC_OFFSETS_RELEASE_SET_RADIO));
  EXPECT_TRUE(c_.IsEnabled(IDC_OFFSETS_RELEASE_SET_VALUE));
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_RELEASE_MASK));
}

TEST_F(OffsetsPageTest, ARadioEnablesOnlyItsActionsControls) {
  SelectInput(1);
  const std::vector<bool> byAction[] = {{true, true, false, false, false},
                                        {false, false, true, false, false},
                                        {false, false, false, true, false},
                                        {false, false, false, false, true}};
  // Actions are clicked out of order so that each check depends on the radio just clicked.
  // byAction[action] is the expected enabled pattern, and exactly one radio ends up checked.
  for (uint8_t action : {1, 3, 2, 0}) {
    c_.Click(kPressRadios[action]);
    EXPECT_EQ(record().pressAction, action);
    EXPECT_EQ(PressGroupEnabled(), byAction[action]) << int(action);
    for (int radio = 0; radio < 4; ++radio) EXPECT_EQ(c_.IsChecked(kPressRadios[radio]), radio == action);
  }
  // Press radios never touch the release side.
  EXPECT_EQ(record().releaseAction, 0);
}

TEST_F(OffsetsPageTest, FieldsStoreWhatIsTyped) {
  SelectInput(1);
  // The g is rejected with one beep, and 0x1 stays in the field.
  c_.Type(IDC_OFFSETS_PRESS_OFFSET, "0x1g");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_OFFSET), "0x1");
  EXPECT_EQ(c_.beeps, 1);
  c_.Type(IDC_OFFSETS_PRESS_OFFSET, "0x2bc0");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_OFFSET), "0x2BC0");
  EXPECT_EQ(record().pressOffset, 0x2BC0u);
  EXPECT_EQ(c_.Colours(IDC_OFFSETS_PRESS_OFFSET), kHexValidColours);
  // A bare 0x is shown in the warning colours and stores 0 until digits follow.
  c_.Type(IDC_OFFSETS_RELEASE_MASK, "0x");
  EXPECT_EQ(c_.Colours(IDC_OFFSETS_RELEASE_MASK), kHexWarningColours);
  EXPECT_EQ(record().releaseMask, 0u);
  // A paste with an invalid character is refused whole, leaving 0x. The later valid paste is added
  // after it, giving 0xC0.
  c_.Paste(IDC_OFFSETS_RELEASE_MASK, "0xZZ");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_MASK), "0x");
  c_.Paste(IDC_OFFSETS_RELEASE_MASK, "c0");
  EXPECT_EQ(record().releaseMask, 0xC0u);

  // Increment and decrement are capped at 65535, so 70000 stores 65535. The spin steps the kept 5
  // up to 6 and cannot take a field below 0.
  c_.Type(IDC_OFFSETS_PRESS_INCREMENT, "70000");
  EXPECT_EQ(record().pressIncrement, 65535u);
  c_.Type(IDC_OFFSETS_PRESS_DECREMENT, "5x");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_DECREMENT), "5");
  c_.Spin(IDC_OFFSETS_PRESS_DECREMENT_SPIN, 1);
  EXPECT_EQ(record().pressDecrement, 6u);
  EXPECT_EQ(c_.control(IDC_OFFSETS_RELEASE_INCREMENT_SPIN).spinner.maximum, 65535);
  c_.Spin(IDC_OFFSETS_RELEASE_INCREMENT_SPIN, -1);
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_INCREMENT), "0");

  c_.Type(IDC_OFFSETS_PRESS_SET_VALUE, "-12.56789");  // four decimals at most
  EXPECT_EQ(record().pressSetValue, -12.5678);
  // A lone minus is not a number. Typing it raises nothing, but leaving the field shows the
  // message box once.
  c_.Type(IDC_OFFSETS_RELEASE_SET_VALUE, "-");
  c_.LeaveFocus(IDC_OFFSETS_RELEASE_SET_VALUE);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Please specify a valid numeric value.");

  // Size index 3 is 8 bytes and mask op index 1 is OR, matching what ShowItemShowsBothSides shows
  // for the stored values.
  c_.Choose(IDC_OFFSETS_PRESS_SIZE, 3);
  c_.Choose(IDC_OFFSETS_RELEASE_MASK_OP, 1);
  EXPECT_EQ(record().pressSize, 8);
  EXPECT_EQ(record().releaseMaskOp, 1);
}

TEST_F(OffsetsPageTest, TwoFieldsLeftInvalidDoNotTakeTheFocusFromEachOther) {
  SelectInput(1);
  // Both set value fields are left holding a lone minus, so each is invalid.
  c_.Type(IDC_OFFSETS_PRESS_SET_VALUE, "-");
  c_.Type(IDC_OFFSETS_RELEASE_SET_VALUE, "-");
  // Leaving the press field warns and takes the focus back to it.
  c_.LeaveFocus(IDC_OFFSETS_PRESS_SET_VALUE);
  EXPECT_EQ(c_.focus, IDC_OFFSETS_PRESS_SET_VALUE);
  // Taking the focus back made the release field lose it: not checked.
  c_.LeaveFocus(IDC_OFFSETS_RELEASE_SET_VALUE);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(c_.focus, IDC_OFFSETS_PRESS_SET_VALUE);
  // Leaving the press field again warns again.
  c_.LeaveFocus(IDC_OFFSETS_PRESS_SET_VALUE);
  EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(OffsetsPageTest, ClearAllResetsBothSidesButLeavesTheAddresses) {
  record().pressOffset = 0x0BC0;
  record().releaseAddress = 0x1234;
  record().releaseAction = 3;
  record().releaseSize = 2;
  record().pressDecrement = 9;
  record().notes = "n";
  SelectInput(1);
  // Clear All resets both actions to mask, both sizes to 1 and every value to 0, but the release
  // address still shows the stored value.
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(record().IsSet());
  EXPECT_EQ(record().releaseAction, 0);
  EXPECT_EQ(record().releaseSize, 1);
  EXPECT_EQ(record().pressDecrement, 0u);
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_OFFSET), "0x0");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_MASK), "0x0");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_ADDRESS), "0x1234");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_SIZE), "1");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_MASK_OP), "AND");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_PRESS_DECREMENT), "0");
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_SET_VALUE), "0");
  EXPECT_TRUE(c_.IsChecked(IDC_OFFSETS_RELEASE_MASK_RADIO));
  EXPECT_FALSE(c_.IsChecked(IDC_OFFSETS_RELEASE_DECREMENT_RADIO));
  EXPECT_TRUE(c_.IsEnabled(IDC_OFFSETS_RELEASE_MASK));
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_RELEASE_DECREMENT));
}

TEST_F(OffsetsPageTest, WithNothingSelectedBothGroupsAreDisabled) {
  // With no input selected, both groups and all their controls are disabled and the fields show
  // zero.
  Show();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Input: ");
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_PRESS_GROUP));
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_RELEASE_GROUP));
  for (int id : kPressGroup) EXPECT_FALSE(c_.IsEnabled(id)) << id;
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_RELEASE_OFFSET));
  EXPECT_EQ(c_.Text(IDC_OFFSETS_RELEASE_OFFSET), "0x0");
}

// "Test" is enabled while a side's action would read and write an offset (a non-zero offset of
// 1, 2, 4 or 8 bytes), and asks for a test of the selected input.
TEST_F(OffsetsPageTest, TestIsEnabledWhileAnActionWouldChangeAnOffset) {
  c_.Declare(IDC_OFFSETS_TEST, Kind::kButton);
  SelectInput(1);
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_TEST));
  // A non-zero release offset with a size the combo offers makes one side's action able to write,
  // which enables Test.
  c_.Type(IDC_OFFSETS_RELEASE_OFFSET, "0x3290");
  EXPECT_TRUE(c_.IsEnabled(IDC_OFFSETS_TEST));
  const std::optional<InputTestRequest> request = ClickTest(IDC_OFFSETS_TEST);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->device, card_);
  EXPECT_EQ(request->line, 1u);
  EXPECT_EQ(request->kind, InputTestKind::kOffsets);
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_TEST));

  // A size no action has, from a file: nothing would be written.
  card_->inputOffsets[2].pressOffset = 0x0BC0;
  card_->inputOffsets[2].pressSize = 3;
  SelectInput(2);
  EXPECT_FALSE(c_.IsEnabled(IDC_OFFSETS_TEST));
  c_.Choose(IDC_OFFSETS_PRESS_SIZE, 1);  // 2 bytes
  EXPECT_TRUE(c_.IsEnabled(IDC_OFFSETS_TEST));
}

}  // namespace
}  // namespace pvex::testing
