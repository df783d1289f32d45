#pragma once

// The text of one 7-segment display value: a number scaled, clamped and cut to a fixed number
// of digit positions, one character per position plus a "." where the value has decimals.
//
//   x = 123.456, integerDigits 4, decimalDigits 2, limits 0 .. 9999999  ->  " 123.45"
//   x = 0 (exactly), integerDigits 3, decimalDigits 2                   ->  "   .  "
//
// The steps, in order:
//   1. bcd: the low 32 bits of x (truncated toward zero) read as the decimal number their
//      hexadecimal digits spell, up to the first digit above 9 (0x1234 gives 1234, 0x12AB 12),
//      the same as printing them with "%0xh" and reading the text back with atol;
//   2. x = x * factor + constant;
//   3. comms (a radio frequency): x = x * 0.01 + 100, so 2345 gives 123.45;
//   4. exactly 0 gives "       .       " (seven blanks, a point, seven blanks) and is not
//      clamped; any other x is clamped to maximum first, then to minimum, and printed as
//      "       %.7f" (seven blanks, then the number with seven decimals);
//   5. the integerDigits characters before the first "." (fewer when the text has fewer), then,
//      when decimalDigits > 0, the point and up to decimalDigits characters after it: high
//      digits that do not fit are dropped, decimals are cut (not rounded), a minus sign shows
//      only inside the integer positions;
//   6. leadingZero: every blank becomes "0".
// A value that is not a number (NaN, or an infinity that the limits leave infinite) shows as
// the pattern of exactly 0. Any double is safe: nothing overflows.

#include <string>

#include "devices/settings_records.h"

namespace pvex {

// Pure; any thread.
std::string FormatDisplayValue(double x, const DisplayValue& value);

}  // namespace pvex
