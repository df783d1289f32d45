#pragma once

// The condition that decides whether a lamp is lit, on a value read from a token variable or an
// offset. Inline: the output worker checks it for every lit lamp on every step.

#include <cstdint>

#include "simdata/offset_conversions.h"

namespace pvex {

// The low 32 bits of value truncated toward zero. The cast does that itself for values in the
// range of a 32-bit integer (the common case); the rest, NaN included, take the general rule.
inline uint32_t LowBitsOfValue(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<uint32_t>(static_cast<int32_t>(value));
  return static_cast<uint32_t>(TruncToInt32(value));
}

// mode 0, bit mask: n = the low 32 bits of value truncated toward zero; maskOp 0 ("AND") holds
// when (n AND mask) = mask, any other maskOp ("XOR") when (n XOR mask) = mask, that is n = 0.
// mode 1, comparison of value with compareValue by compareOp: 0 >, 1 >=, 2 <, 3 <=, 4 =, 5 !=.
// Any other mode or compareOp is false. lowBits is LowBitsOfValue(value), for a caller that has
// it already. Pure; any thread.
inline bool CheckCondition(uint32_t mode, uint32_t maskOp, uint32_t mask, uint32_t compareOp, double compareValue,
                           double value, uint32_t lowBits) {
  if (mode == 0) return maskOp == 0 ? (lowBits & mask) == mask : (lowBits ^ mask) == mask;
  if (mode != 1) return false;
  switch (compareOp) {
    case 0:
      return value > compareValue;
    case 1:
      return value >= compareValue;
    case 2:
      return value < compareValue;
    case 3:
      return value <= compareValue;
    case 4:
      return value == compareValue;
    case 5:
      return value != compareValue;
    default:
      return false;
  }
}

inline bool CheckCondition(uint32_t mode, uint32_t maskOp, uint32_t mask, uint32_t compareOp, double compareValue,
                           double value) {
  return CheckCondition(mode, maskOp, mask, compareOp, compareValue, value, mode == 0 ? LowBitsOfValue(value) : 0);
}

}  // namespace pvex
