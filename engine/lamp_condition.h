#pragma once

// The condition that decides whether a lamp is lit, on a value read from a token variable or an
// offset.

#include <cstdint>

namespace pvex {

// mode 0, bit mask: n = the low 32 bits of value truncated toward zero; maskOp 0 ("AND") holds
// when (n AND mask) = mask, any other maskOp ("XOR") when (n XOR mask) = mask, that is n = 0.
// mode 1, comparison of value with compareValue by compareOp: 0 >, 1 >=, 2 <, 3 <=, 4 =, 5 !=.
// Any other mode or compareOp is false. Pure; any thread.
bool CheckCondition(uint32_t mode, uint32_t maskOp, uint32_t mask, uint32_t compareOp, double compareValue,
                    double value);

}  // namespace pvex
