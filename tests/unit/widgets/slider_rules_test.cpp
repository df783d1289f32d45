/*
 * Checks the slider and spinner helpers. TickStep divides the range by the tick count; the step is
 * never below 1, and 0 ticks mean one step over the whole range. ReadSliderText reads a leading
 * number, ignores any unit text after it, and clamps the number to the limits while flagging the
 * clamp. DigitsFilter and ReplaceSelection shape typed text, and Spun clamps a spinner value after
 * stepping it.
 */
#include "widgets/slider_rules.h"

#include <gtest/gtest.h>

#include "widgets/digits.h"
#include "widgets/edit_filter.h"
#include "widgets/spinner_range.h"

namespace pvex {
namespace {

TEST(SliderRulesTest, TicksDivideTheRangeIntoItsIntervals) {
  EXPECT_EQ(TickStep({0, 100, 10}), 10);
  // (500 - 50) / 9 = 50.
  EXPECT_EQ(TickStep({50, 500, 9}), 50);
  EXPECT_EQ(TickStep({0, 5, 10}), 1);
  EXPECT_EQ(TickStep({0, 5, 0}), 5);
}

TEST(SliderRulesTest, ANumberBeyondALimitBecomesTheLimit) {
  const SliderRules repeat{50, 500, 9};
  struct Case {
    const char* text;
    int position;
    bool beyondLimit;
  } cases[] = {
      {"700", 500, true},   {"20", 50, true}, {"120", 120, false},
      {"50 ms", 50, false}, {"-5", 50, true}, {"99999999999999999999", 500, true},
  };
  for (const Case& c : cases) {
    const std::optional<SliderText> read = ReadSliderText(repeat, c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->position, c.position) << c.text;
    EXPECT_EQ(read->beyondLimit, c.beyondLimit) << c.text;
  }
  EXPECT_FALSE(ReadSliderText(repeat, ""));
  EXPECT_FALSE(ReadSliderText(repeat, "-"));
}

TEST(SliderRulesTest, DigitEditsRefuseOtherCharacters) {
  const DigitsFilter digits;
  const DigitsFilter signedDigits(/*allowMinus=*/true);
  EXPECT_TRUE(digits.Accepts("700", "700"));
  EXPECT_TRUE(digits.Accepts("5", "50 ms5"));  // the unit an edit shows does not block typing
  EXPECT_FALSE(digits.Accepts("a", "5a"));
  EXPECT_FALSE(digits.Accepts("-", "-"));
  EXPECT_TRUE(signedDigits.Accepts("-", "-"));
  EXPECT_EQ(ReplaceSelection("0x10", 2, 4, "FF"), "0xFF");
  // A selection past the end of the text appends to it.
  EXPECT_EQ(ReplaceSelection("12", 5, 9, "3"), "123");
}

TEST(SliderRulesTest, SpinnersStepWithinTheirRange) {
  const SpinnerRange range{0, 65535, 1};
  EXPECT_EQ(Spun(range, 5, 1), 6);
  EXPECT_EQ(Spun(range, 0, -1), 0);
  EXPECT_EQ(Spun(range, 65535, 3), 65535);
  // Even with no step, a value above the range comes back as the maximum.
  EXPECT_EQ(Spun(range, 70000, 0), 65535);
}

}  // namespace
}  // namespace pvex
