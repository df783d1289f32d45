#include "engine/display_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "simdata/offset_conversions.h"

namespace pvex {
namespace {

constexpr std::string_view kZeroPattern = "       .       ";

// The decimal number spelt by the hexadecimal digits of the low 32 bits of x, from the highest
// non-zero digit up to the first one above 9.
double FromBcd(double x) {
  const auto word = static_cast<uint32_t>(TruncToInt32(x));
  int shift = 28;
  while (shift > 0 && (word >> shift) == 0) shift -= 4;
  uint32_t result = 0;
  for (; shift >= 0; shift -= 4) {
    const uint32_t digit = (word >> shift) & 0xF;
    if (digit > 9) break;
    result = result * 10 + digit;
  }
  return result;
}

}  // namespace

std::string FormatDisplayValue(double x, const DisplayValue& value) {
  if (value.bcd == 1) x = FromBcd(x);
  x = x * value.factor + value.constant;
  if (value.comms == 1) x = x * 0.01 + 100;

  // Seven blanks, a sign, at most 309 integer digits, the point and seven decimals.
  char printed[400];
  std::string_view text = kZeroPattern;
  if (x != 0) {
    if (x > value.maximum) x = value.maximum;
    if (x < value.minimum) x = value.minimum;
    if (std::isfinite(x)) {
      const int length = std::snprintf(printed, sizeof printed, "       %.7f", x);
      if (length > 0 && static_cast<size_t>(length) < sizeof printed) text = std::string_view(printed, length);
    }
  }

  // The point is the first character that is no blank, sign or digit: the radix character of
  // the C library's locale, whichever the host process has set.
  const size_t point = std::min(text.find_first_not_of(" -0123456789"), text.size());
  const size_t integerStart = point > value.integerDigits ? point - value.integerDigits : 0;
  std::string shown(text.substr(integerStart, point - integerStart));
  if (value.decimalDigits > 0 && point < text.size()) {
    shown += '.';
    shown += text.substr(point + 1, value.decimalDigits);
  }
  if (value.leadingZero == 1) {
    for (char& c : shown) {
      if (c == ' ') c = '0';
    }
  }
  return shown;
}

}  // namespace pvex
