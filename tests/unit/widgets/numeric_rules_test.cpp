/*
 * Checks NumericRules, which limit a field to a count of whole digits, a count of decimal places,
 * an optional sign and optional bounds. IsNumericInput accepts any text that could still become a
 * valid number, and ValidNumeric gives a value only for a complete number within the bounds.
 * NumericWarning words the message shown on leaving the field, and FormatNumber rounds a value and
 * drops trailing zeros.
 */
#include "widgets/numeric_rules.h"

#include <gtest/gtest.h>

namespace pvex {
namespace {

const NumericRules kParameter{/*wholeDigits=*/5, /*decimalPlaces=*/0, /*allowNegative=*/true, -16383.0, 16383.0};
const NumericRules kSetValue{/*wholeDigits=*/9, /*decimalPlaces=*/4, /*allowNegative=*/true, std::nullopt,
                             std::nullopt};

TEST(NumericRulesTest, TypingKeepsTheTextANumberOrTheBeginningOfOne) {
  const NumericRules unsignedWhole{5, 0, false, 0.0, 360.0};
  // A whole-digit count of 0 sets no limit, as the twelve-digit case shows.
  const NumericRules anyDigits{0, 0, false, 0.0, 18.0};
  struct Case {
    const NumericRules& rules;
    const char* text;
    bool accepted;
  } cases[] = {
      {kParameter, "", true},        {kParameter, "-", true},          {kParameter, "-16383", true},
      {kParameter, "123456", false}, {kParameter, "1.5", false},       {kParameter, "1-", false},
      {kParameter, "--1", false},    {unsignedWhole, "-1", false},     {unsignedWhole, "360", true},
      {kSetValue, "-12.3456", true}, {kSetValue, "12.34567", false},   {kSetValue, ".", true},
      {kSetValue, "1e5", false},     {kSetValue, "1234567890", false}, {anyDigits, "123456789012", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumericInput(c.rules, c.text), c.accepted) << c.text;
  NumericFilter filter(kParameter);
  // Accepts judges the text the edit would hold after the typing, not the typed character alone.
  EXPECT_TRUE(filter.Accepts("3", "-3"));
  EXPECT_FALSE(filter.Accepts("x", "-3x"));
}

TEST(NumericRulesTest, AFieldStoresOnlyACompleteNumberInItsRange) {
  EXPECT_EQ(ValidNumeric(kParameter, "-16383"), -16383.0);
  EXPECT_EQ(ValidNumeric(kSetValue, "-0.5"), -0.5);
  for (const char* text : {"", "-", ".", "-16384", "20000"}) EXPECT_FALSE(ValidNumeric(kParameter, text)) << text;
  // ParseNumeric ignores the bounds that make ValidNumeric refuse the same text.
  EXPECT_EQ(ParseNumeric(kParameter, "20000"), 20000.0);  // a number, out of range
}

TEST(NumericRulesTest, LeavingTheFieldWarnsWithItsLimits) {
  const NumericRules minimumOnly{5, 0, false, 0.0, std::nullopt};
  const NumericRules maximumOnly{5, 0, false, std::nullopt, 360.0};
  struct Case {
    const NumericRules& rules;
    const char* text;
    const char* warning;  // null: none
  } cases[] = {
      {kParameter, "20000", "Please specify a numeric value between -16383 and 16383."},
      {kParameter, "-", "Please specify a numeric value between -16383 and 16383."},
      {kParameter, "16383", nullptr},
      {kParameter, "", nullptr},
      {minimumOnly, "99999", nullptr},
      {maximumOnly, "361", "Please specify a numeric value less than or equal to 360."},
      {kSetValue, "-", "Please specify a valid numeric value."},
      {kSetValue, "-99999.5", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> warning = NumericWarning(c.rules, c.text);
    // A missing warning compares as "none". Incomplete text such as "-" warns like a value out of
    // range, empty text never warns, and with no bounds the message asks only for a valid number.
    EXPECT_EQ(warning.value_or("none"), c.warning != nullptr ? c.warning : "none") << c.text;
  }
  EXPECT_EQ(RangeMessage(minimumOnly), "Please specify a numeric value greater than or equal to 0.");
}

TEST(NumericRulesTest, NumbersShowWithoutTrailingZeros) {
  EXPECT_EQ(FormatNumber(16383, 4), "16383");
  EXPECT_EQ(FormatNumber(-0.25, 4), "-0.25");
  EXPECT_EQ(FormatNumber(1.23456, 4), "1.2346");
  // Rounded to four places the value is zero, and it is shown without a minus sign.
  EXPECT_EQ(FormatNumber(-0.00001, 4), "0");
  EXPECT_EQ(FormatNumber(2.5, 0), "2");
}

}  // namespace
}  // namespace pvex
