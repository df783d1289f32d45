#pragma once

// The number rules of the offset map: how a simulator value (a 64-bit float) becomes the integer
// stored in a scratch area.
//
// A conversion to an integer truncates toward zero and keeps the low bytes of the result, as
// integer hardware would for a value in range. Out-of-range values keep their low 64 bits too
// (for example 2^64 + 5 gives 5), and NaN or an infinity gives 0, so no input is undefined.

#include <cmath>
#include <cstdint>

namespace pvex {

// v truncated toward zero, as the low 64 bits of its two's-complement integer.
inline int64_t TruncToInt64(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  constexpr double kTwo63 = 9223372036854775808.0;
  if (v >= -kTwo63 && v < kTwo63) return static_cast<int64_t>(v);
  // Every double this large is an integer; its remainder by 2^64 is exact.
  constexpr double kTwo64 = 18446744073709551616.0;
  double low = std::fmod(v, kTwo64);
  if (low < 0) low += kTwo64;
  const uint64_t bits =
      low >= kTwo63 ? static_cast<uint64_t>(low - kTwo63) + (uint64_t{1} << 63) : static_cast<uint64_t>(low);
  return static_cast<int64_t>(bits);
}

// v truncated toward zero, low 32 bits.
inline int32_t TruncToInt32(double v) { return static_cast<int32_t>(static_cast<uint32_t>(TruncToInt64(v))); }

// The one rounding rule of the offset map: n = trunc(x); n when (n + 1 - x) > (x - n), else n + 1.
// Halves go up for x >= 0 (2.5 gives 3); a negative x gives its truncation (-2.7 gives -2).
inline int32_t RoundHalfUp(double x) {
  if (!std::isfinite(x)) return 0;
  const double n = std::trunc(x);
  const double result = (n + 1 - x) > (x - n) ? n : n + 1;
  return TruncToInt32(result);
}

// Degrees Rankine to degrees Celsius, as the map's engine temperatures use it.
inline double RankineToCelsius(double v) { return ((v - 459.67) - 32) * 0.5555555555555556; }

}  // namespace pvex
