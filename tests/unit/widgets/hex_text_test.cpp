/*
 * Checks the hexadecimal helpers. FormatHex writes lower-case digits after 0x. ReadHexField reads
 * leniently: it skips leading spaces and an optional prefix, stops at the first non-hex character,
 * and gives 0 when no digit comes. HexFilter upper-cases typed letters, judges the whole resulting
 * text, and picks warning colours for text that is not yet a hexadecimal value.
 */
#include "widgets/hex_text.h"

#include <gtest/gtest.h>

namespace pvex {
namespace {

TEST(HexTextTest, ShowsAndReadsValues) {
  EXPECT_EQ(FormatHex(0), "0x0");
  EXPECT_EQ(FormatHex(0xBEEF), "0xbeef");
  EXPECT_EQ(FormatHex(0xFFFFFFFF), "0xffffffff");
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"0x1F", 0x1F},
      {"0X1f", 0x1F},
      {"1F", 0x1F},
      {"123", 0x123},
      {"0xFFFFFFFF", 0xFFFFFFFF},
      {"12G", 12},
      {" 42 units", 42},
      {"", 0},
      {"0x", 0},
      {"G1", 0},
      {"4294967296z", 0xFFFFFFFF},
      {"123456789", 0x23456789},  // hexadecimal beyond 32 bits: the low ones
  };
  // Beyond 32 bits the table expects different results: the ten-digit text reads as 0xFFFFFFFF,
  // while the nine-digit one keeps its low 32 bits.
  for (const Case& c : cases) EXPECT_EQ(ReadHexField(c.text), c.value) << c.text;
}

TEST(HexTextTest, TakesHexDigitsAfterAnOptionalPrefix) {
  const HexFilter filter;
  EXPECT_EQ(filter.Typed('a'), 'A');
  EXPECT_EQ(filter.Typed('f'), 'F');
  EXPECT_EQ(filter.Typed('g'), 'g');
  EXPECT_EQ(filter.Typed('x'), 'x');
  struct Case {
    const char* result;
    bool accepted;
  } cases[] = {
      {"0", true},      {"0x", true},       {"0x1F", true},       {"1F", true},         {"0XAB", true},
      {"G", false},     {"0xG", false},     {"x", false},         {"00x1", false},      {"0x0x", false},
      {"12 34", false}, {"FFFFFFFF", true}, {"0x12345678", true}, {"123456789", false},
  };
  // A prefix counts only at the very start, and at most eight digits may follow it, so 00x1 and
  // 123456789 are refused.
  for (const Case& c : cases) EXPECT_EQ(filter.Accepts(c.result, c.result), c.accepted) << c.result;
}

TEST(HexTextTest, WarnsInColourWhileTheTextIsNotHexadecimal) {
  const HexFilter filter;
  EXPECT_EQ(filter.ColoursFor("0x1F"), kHexValidColours);
  EXPECT_EQ(filter.ColoursFor("7"), kHexValidColours);
  for (const char* text : {"", "0x", "12G"}) EXPECT_EQ(filter.ColoursFor(text), kHexWarningColours) << text;
  EXPECT_EQ(kHexWarningColours.text, (Rgb{0xC0, 0x61, 0x0A}));
  EXPECT_EQ(kHexWarningColours.background, (Rgb{0xFB, 0xF3, 0xAA}));
}

}  // namespace
}  // namespace pvex
