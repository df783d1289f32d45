#include "widgets/seven_segment.h"

#include <gtest/gtest.h>

#include <string>

namespace pvex {
namespace {

// A digit as a readable token: its character ("?" for a pattern that is not a digit) and "."
// for its point.
std::string Spell(const std::vector<SegmentDigit>& digits) {
  std::string text;
  for (const SegmentDigit& digit : digits) {
    char c = '?';
    if (digit.segments == 0) c = '_';
    if (digit.segments == kSegmentG) c = '-';
    for (char d = '0'; d <= '9'; ++d) {
      if (digit.segments == SegmentsOfCharacter(d)) c = d;
    }
    text += c;
    if (digit.point) text += '.';
    text += ' ';
  }
  return text;
}

TEST(SevenSegmentTest, PointsJoinTheDigitBeforeThem) {
  struct Case {
    const char* text;
    const char* digits;
  } cases[] = {
      {" 123.45", "_ 1 2 3. 4 5 "},
      {"8888888", "8 8 8 8 8 8 8 "},
      {"   .  ", "_ _ _. _ _ "},  // exactly 0 with three and two positions
      {".5", "_. 5 "},            // a leading point has a digit of its own
      {"1..2", "1. _. 2 "},       // the second point cannot share the first's digit
      {"-12", "- 1 2 "},
      {"0123456789", "0 1 2 3 4 5 6 7 8 9 "},
      {"A\x7f", "_ _ "},  // what the formatter never writes shows blank
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Spell(SegmentDigitsOfText(c.text)), c.digits) << c.text;
}

TEST(SevenSegmentTest, DigitsLightTheirUsualSegments) {
  EXPECT_EQ(SegmentsOfCharacter('1'), kSegmentB | kSegmentC);
  EXPECT_EQ(SegmentsOfCharacter('8'), 0x7f);
  EXPECT_EQ(SegmentsOfCharacter('7'), kSegmentA | kSegmentB | kSegmentC);
  EXPECT_EQ(SegmentsOfCharacter(' '), 0);
}

}  // namespace
}  // namespace pvex
