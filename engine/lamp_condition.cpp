#include "engine/lamp_condition.h"

#include "simdata/offset_conversions.h"

namespace pvex {

bool CheckCondition(uint32_t mode, uint32_t maskOp, uint32_t mask, uint32_t compareOp, double compareValue,
                    double value) {
  if (mode == 0) {
    const auto n = static_cast<uint32_t>(TruncToInt32(value));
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
