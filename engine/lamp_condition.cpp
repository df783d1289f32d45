#include "engine/lamp_condition.h"

#include "simdata/offset_conversions.h"

namespace pvex {
namespace {

// The low 32 bits of value truncated toward zero. The cast does that itself for values in the
// range of a 32-bit integer (the common case); the rest, NaN included, take the general rule.
uint32_t LowBits(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<uint32_t>(static_cast<int32_t>(value));
  return static_cast<uint32_t>(TruncToInt32(value));
}

}  // namespace

bool CheckCondition(uint32_t mode, uint32_t maskOp, uint32_t mask, uint32_t compareOp, double compareValue,
                    double value) {
  if (mode == 0) {
    const uint32_t n = LowBits(value);
    return maskOp == 0 ? (n & mask) == mask : (n ^ mask) == mask;
  }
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

}  // namespace pvex
