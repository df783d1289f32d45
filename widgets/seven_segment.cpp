/*
 * Turns display text into 7-segment digit patterns. SegmentsOfCharacter maps one character to the
 * segments it lights. SegmentDigitsOfText walks the text and folds each "." into the point of the
 * digit before it where it can.
 */
#include "widgets/seven_segment.h"

namespace pvex {

uint8_t SegmentsOfCharacter(char c) {
  // The usual pattern of each decimal digit.
  static constexpr uint8_t kDigits[10] = {
      kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentE | kSegmentF,              // 0
      kSegmentB | kSegmentC,                                                              // 1
      kSegmentA | kSegmentB | kSegmentD | kSegmentE | kSegmentG,                          // 2
      kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentG,                          // 3
      kSegmentB | kSegmentC | kSegmentF | kSegmentG,                                      // 4
      kSegmentA | kSegmentC | kSegmentD | kSegmentF | kSegmentG,                          // 5
      kSegmentA | kSegmentC | kSegmentD | kSegmentE | kSegmentF | kSegmentG,              // 6
      kSegmentA | kSegmentB | kSegmentC,                                                  // 7
      kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentE | kSegmentF | kSegmentG,  // 8
      kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentF | kSegmentG,              // 9
  };
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  // The minus sign lights the middle segment only; blanks and any other character light none.
  if (c == '-') return kSegmentG;
  return 0;
}

std::vector<SegmentDigit> SegmentDigitsOfText(std::string_view text) {
  std::vector<SegmentDigit> digits;
  // Each character adds at most one digit, so this many is the most needed.
  digits.reserve(text.size());
  for (char c : text) {
    // For "1..", the first dot marks the 1; the second finds that point taken and becomes a blank
    // digit with its own point.
    if (c == '.' && !digits.empty() && !digits.back().point) {
      digits.back().point = true;
      continue;
    }
    SegmentDigit digit;
    digit.segments = SegmentsOfCharacter(c);
    // A "." gets here only when it starts the text or the previous digit already has its point;
    // SegmentsOfCharacter gives it no segments.
    digit.point = c == '.';
    digits.push_back(digit);
  }
  return digits;
}

}  // namespace pvex
