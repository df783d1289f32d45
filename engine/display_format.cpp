#include "engine/display_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// "       %.7f" of a value, without printing hundreds of digits: below 2^53 the whole part is
// written from its integer and only the fraction is printed; from 2^53 up a double is a whole
// number, whose decimals are zeros and whose shown digits, the last few, are worked out from
// its bits. Both give the text "%.7f" gives, rounding included: the fraction is exact, and an
// integer added to it changes none of its decimals.
constexpr double kWholeFrom = 9007199254740992.0;  // 2^53: 16 digits
constexpr size_t kMostLowDigits = 16;              // no more than any such number has

// Seven blanks, the sign, the digits of the whole part, the radix character and seven decimals
// of a finite value below 2^53 in magnitude, into `to`; returns the text.
std::string_view PrintBelowWhole(double x, char (&to)[64]) {
  const double magnitude = std::fabs(x);
  const double whole = std::trunc(magnitude);
  char decimals[32];  // "0.1234567", or "1.0000000" when the fraction rounds up
  const int length = std::snprintf(decimals, sizeof decimals, "%.7f", magnitude - whole);
  if (length < 2 || static_cast<size_t>(length) >= sizeof decimals) return kZeroPattern;
  uint64_t integer = static_cast<uint64_t>(whole) + (decimals[0] == '1' ? 1 : 0);

  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  } while (integer != 0);
  size_t size = 0;
  for (; size < 7; ++size) to[size] = ' ';
  if (x < 0) to[size++] = '-';
  while (count > 0) to[size++] = digits[--count];
  std::memcpy(to + size, decimals + 1, static_cast<size_t>(length) - 1);
  return std::string_view(to, size + static_cast<size_t>(length) - 1);
}

// The last `count` (at most kMostLowDigits) decimal digits of a finite whole number of at least
// 2^53, written at `to`: its bits, shifted into 32-bit limbs, are divided by 10^9 twice.
void WriteLowDigits(double magnitude, size_t count, char* to) {
  uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const size_t shift = static_cast<size_t>((bits >> 52) & 0x7FF) - 1075;  // magnitude = mantissa * 2^shift
  uint32_t limbs[(53 + 1023 + 31) / 32] = {};
  const size_t limb = shift / 32;
  const unsigned offset = static_cast<unsigned>(shift % 32);
  const uint64_t shifted = mantissa << offset;  // its bits from 64 up follow
  limbs[limb] = static_cast<uint32_t>(shifted);
  limbs[limb + 1] = static_cast<uint32_t>(shifted >> 32);
  limbs[limb + 2] = offset == 0 ? 0 : static_cast<uint32_t>(mantissa >> (64 - offset));

  constexpr uint32_t kBillion = 1000000000;
  uint64_t low = 0;  // the last 18 digits, once both divisions are done
  uint64_t scale = 1;
  for (int round = 0; round < 2; ++round) {
    uint64_t remainder = 0;
    for (size_t i = limb + 3; i-- > 0;) {
      const uint64_t current = remainder << 32 | limbs[i];
      limbs[i] = static_cast<uint32_t>(current / kBillion);
      remainder = current % kBillion;
    }
    low += remainder * scale;
    scale *= kBillion;
  }
  for (size_t i = count; i-- > 0;) {
    to[i] = static_cast<char>('0' + low % 10);
    low /= 10;
  }
}

// The shown part of a printed value: integerDigits characters before the point, then the point
// and decimalDigits characters after it; leadingZero turns blanks into zeros.
std::string Cut(std::string_view text, const DisplayValue& value) {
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

}  // namespace

std::string FormatDisplayValue(double x, const DisplayValue& value) {
  if (value.bcd == 1) x = FromBcd(x);
  x = x * value.factor + value.constant;
  if (value.comms == 1) x = x * 0.01 + 100;

  char printed[400];  // seven blanks, a sign, at most 309 integer digits, the point and seven decimals
  std::string_view text = kZeroPattern;
  if (x != 0) {
    if (x > value.maximum) x = value.maximum;
    if (x < value.minimum) x = value.minimum;
    if (std::isfinite(x) && std::fabs(x) < kWholeFrom) {
      char below[64];
      text = PrintBelowWhole(x, below);
      return Cut(text, value);
    }
    if (std::isfinite(x) && value.integerDigits <= kMostLowDigits) {
      // The shown positions hold the number's last digits alone (it has more than there are
      // positions, so neither blanks nor the sign show), then the point and zeros.
      std::string shown(value.integerDigits, '0');
      WriteLowDigits(std::fabs(x), shown.size(), shown.data());
      if (value.decimalDigits > 0) {
        shown += '.';
        shown.append(std::min<size_t>(value.decimalDigits, 7), '0');
      }
      return shown;
    }
    // More than 16 positions of a whole number: printed in full (only a file can ask for that;
    // the display page offers 7).
    if (std::isfinite(x)) {
      const int length = std::snprintf(printed, sizeof printed, "       %.7f", x);
      if (length > 0 && static_cast<size_t>(length) < sizeof printed) text = std::string_view(printed, length);
    }
  }
  return Cut(text, value);
}

}  // namespace pvex
