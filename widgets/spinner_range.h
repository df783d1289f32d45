#pragma once

// The value spinner: an up-down control bound to an edit, stepping the edit's number within a
// range.

#include <algorithm>
#include <cstdint>

namespace pvex {

struct SpinnerRange {
  int minimum = 0;
  int maximum = 100;
  int step = 1;
};

// The number after `clicks` clicks (negative: down) from `value`, held to the range.
[[nodiscard]] inline int Spun(const SpinnerRange& range, int64_t value, int clicks) {
  const int64_t next = value + int64_t{clicks} * range.step;
  return static_cast<int>(std::max<int64_t>(range.minimum, std::min<int64_t>(next, range.maximum)));
}

}  // namespace pvex
