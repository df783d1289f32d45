#pragma once

// How a card's row of 7-segment digits shows a display text: one digit per character, a "."
// lighting the point of the digit before it (or a digit of its own when that one already has
// its point, or when it comes first).
//
//   " 123.45"  ->  [blank] [1] [2] [3.] [4] [5]
//   "8888888"  ->  seven digits with every segment lit
//
// Digits, blanks and "-" are what the display formatter writes; any other character shows as a
// blank digit.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pvex {

// Bit 0 is segment a (top), then b (top right), c (bottom right), d (bottom), e (bottom left),
// f (top left) and g (middle) in bits 1 to 6.
enum SegmentBits : uint8_t {
  kSegmentA = 1 << 0,
  kSegmentB = 1 << 1,
  kSegmentC = 1 << 2,
  kSegmentD = 1 << 3,
  kSegmentE = 1 << 4,
  kSegmentF = 1 << 5,
  kSegmentG = 1 << 6,
};

struct SegmentDigit {
  uint8_t segments = 0;  // SegmentBits
  bool point = false;

  bool operator==(const SegmentDigit& other) const {
    return segments == other.segments && point == other.point;
  }
};

// The segments a character lights.
uint8_t SegmentsOfCharacter(char c);

// The digits that show `text`, left to right.
std::vector<SegmentDigit> SegmentDigitsOfText(std::string_view text);

}  // namespace pvex
