/*
 * Checks FormatDisplayValue, which turns a double and a DisplayValue's layout into the fixed text
 * a display shows. One test fills a DisplayValue from each table row and compares the text; the
 * other compares thousands of generated doubles with what snprintf's "%.7f" prints, padded on the
 * left below 2^53 and cut to the last 16 integer positions above it.
 */
#include "engine/display_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pvex {
namespace {

// The trailing members have defaults, so most rows give only the value, the digit counts, the
// limits and the text.
struct FormatCase {
  const char* name;
  double x;
  uint8_t integerDigits;
  uint8_t decimalDigits;
  double minimum;
  double maximum;
  const char* expected;
  uint8_t leadingZero = 0;
  uint8_t bcd = 0;
  uint8_t comms = 0;
  double factor = 1.0;
  double constant = 0;
};

// kMax is high enough that it clamps no row; kInf and kNaN feed the rows for non-finite values and
// open limits.
constexpr double kMax = 9999999;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked examples: 123.456 with 4 integer and 2 decimal positions gives " 123.45", decimals cut
// and blanks in front; 50 with maximum 10 and minimum 20 goes to 10, then to 20; -12.5 keeps its
// sign only when 3 integer positions leave room for it; a result of 0, even through factor 0,
// shows blanks around the point unless leadingZero is set.
const FormatCase kCases[] = {
    {"zero is the blank pattern", 0, 3, 2, 0, kMax, "   .  "},
    {"zero with leading zeros", 0, 3, 2, 0, kMax, "000.00", /*leadingZero=*/1},
    {"zero is not clamped", 0, 3, 2, 5, 10, "   .  "},
    {"blanks before the number", 123.456, 4, 2, 0, kMax, " 123.45"},
    {"decimals are cut, not rounded", 1.999, 1, 2, 0, kMax, "1.99"},
    {"rounded to seven decimals first", 1.99999999, 1, 2, 0, kMax, "2.00"},
    {"high digits are dropped", 12345, 3, 0, 0, kMax, "345"},
    {"minus sign outside the positions", -12.5, 2, 1, -100, kMax, "12.5"},
    {"minus sign inside the positions", -12.5, 3, 1, -100, kMax, "-12.5"},
    {"leading zeros replace every blank", 7.5, 3, 1, 0, kMax, "007.5", /*leadingZero=*/1},
    {"a reset entry clamps to 0", 42, 3, 2, 0, 0, "  0.00"},
    {"a reset entry clamps negatives to 0", -42, 1, 0, 0, 0, "0"},
    {"maximum first, then minimum", 50, 2, 0, 20, 10, "20"},
    {"clamped to the maximum", 250, 3, 0, 0, 100, "100"},
    {"clamped to the minimum", -250, 4, 0, -100, kMax, "-100"},
    {"no positions give nothing", 123.456, 0, 0, 0, kMax, ""},
    {"only decimals", 123.456, 0, 3, 0, kMax, ".456"},
    {"more decimals than printed", 1.5, 1, 9, 0, kMax, "1.5000000"},
    {"more positions than the text has", 5, 12, 0, 0, kMax, "       5"},
    {"factor and constant", 10, 3, 1, 0, kMax, " 25.0", 0, 0, 0, /*factor=*/2.5, /*constant=*/0},
    {"constant moves zero away from the pattern", 0, 3, 1, 0, kMax, "  1.0", 0, 0, 0, 1.0, /*constant=*/1},
    {"factor can make zero", 5, 3, 1, 0, kMax, "   . ", 0, 0, 0, /*factor=*/0},
    {"bcd and comms", 0x2345, 3, 2, 0, kMax, "123.45", 0, /*bcd=*/1, /*comms=*/1},
    {"comms alone", 2345, 3, 2, 0, kMax, "123.45", 0, 0, /*comms=*/1},
    {"bcd word", 0x1234, 4, 0, 0, kMax, "1234", 0, /*bcd=*/1},
    {"bcd stops at the first digit above 9", 0x12AB, 4, 0, 0, kMax, "  12", 0, /*bcd=*/1},
    {"bcd with a letter first is 0", 0xA123, 4, 1, 0, kMax, "    . ", 0, /*bcd=*/1},
    {"bcd of eight digits", 0x99999999u, 8, 0, 0, 1e9, "99999999", 0, /*bcd=*/1},
    {"bcd truncates toward zero", 0x15 + 0.9, 2, 0, 0, kMax, "15", 0, /*bcd=*/1},
    {"not a number is the blank pattern", kNaN, 3, 2, 0, kMax, "   .  "},
    {"infinity is clamped", kInf, 3, 0, 0, 500, "500"},
    {"infinity left infinite is the blank pattern", kInf, 3, 0, 0, kInf, "   "},
    {"huge values keep their low positions", 1e300, 3, 1, 0, 1e301, "160.0"},
    {"huge negative values", -1e300, 3, 1, -1e301, kMax, "160.0"},
    {"the largest double", std::numeric_limits<double>::max(), 2, 2, -kInf, kInf, "68.00"},
    // Whole numbers from 2^53 up: their exact last digits.
    {"seven positions of a huge value", 1e300, 7, 3, 0, kInf, "0540160.000"},
    {"sixteen positions of a huge value", -1e300, 16, 9, -kInf, kMax, "6865459400540160.0000000"},
    {"2^53 with all its digits", 9007199254740992.0, 16, 1, 0, kInf, "9007199254740992.0"},
    {"2^53 with a position more shows a blank", 9007199254740992.0, 17, 0, 0, kInf, " 9007199254740992"},
    {"just below 2^53", 9007199254740991.0, 16, 1, 0, kInf, "9007199254740991.0"},
    {"2^63", 9223372036854775808.0, 12, 0, 0, kInf, "036854775808"},
    {"a negative whole number with leading zeros", -1e22, 5, 1, -kInf, kMax, "00000.0", /*leadingZero=*/1},
};

// A fresh DisplayValue for each row keeps every member the row does not set at its default.
TEST(DisplayFormatTest, FormatsOneValue) {
  for (const FormatCase& c : kCases) {
    DisplayValue value;
    value.integerDigits = c.integerDigits;
    value.decimalDigits = c.decimalDigits;
    value.minimum = c.minimum;
    value.maximum = c.maximum;
    value.leadingZero = c.leadingZero;
    value.bcd = c.bcd;
    value.comms = c.comms;
    value.factor = c.factor;
    value.constant = c.constant;
    EXPECT_EQ(FormatDisplayValue(c.x, value), c.expected) << c.name;
  }
}

// The text is worked out without printing every digit of a large value; it must be the one
// "%.7f" gives. Random doubles of every magnitude, ties of the seventh decimal (multiples of
// 1/256 have eight decimals ending in 5), and values around 2^52 and 2^53.
TEST(DisplayFormatTest, TextsAreThoseOfPrintingEveryDigit) {
  std::mt19937_64 random(20);
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    // Random bits read as a double reach every exponent; zero and non-finite results are dropped,
    // as the table covers them.
    const uint64_t bits = random();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x) && x != 0) values.push_back(x);
    // Whole numbers below 2^52 divided by 256 stay exact, and ties of the seventh decimal come up
    // often.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() >> 12)) / 256.0);
    values.push_back(-static_cast<double>(random() % 100000) / 256.0);
    // 2^52 or 2^53 plus a whole number from -32 to 31, crossing the points where doubles lose
    // their halves and then their odd integers.
    values.push_back(std::ldexp(1.0, 52 + static_cast<int>(random() % 2)) + static_cast<double>(random() % 64) - 32);
  }
  // Infinite limits leave every value unclamped; 24 integer positions are more than the 16 digits
  // any value below 2^53 has.
  DisplayValue all;  // every position of a value below 2^53, and seven decimals
  all.integerDigits = 24;
  all.decimalDigits = 7;
  all.minimum = -kInf;
  all.maximum = kInf;
  DisplayValue low = all;  // the last 16 positions of a larger one
  low.integerDigits = 16;
  for (const double x : values) {
    char printed[400];
    if (std::fabs(x) < 9007199254740992.0) {
      std::snprintf(printed, sizeof printed, "       %.7f", x);
      ASSERT_EQ(FormatDisplayValue(x, all), printed) << x;
    } else {
      // At or above 2^53 the integer part has at least 16 digits, so the sign never fits and the
      // expected text is built from the absolute value.
      std::snprintf(printed, sizeof printed, "%.7f", std::fabs(x));
      const std::string text = printed;
      const size_t point = text.find('.');
      // Starting 16 characters before the point keeps the last 16 integer digits, the point and
      // the seven decimals.
      ASSERT_EQ(FormatDisplayValue(x, low), text.substr(point - 16)) << x;
    }
  }
}

}  // namespace
}  // namespace pvex
