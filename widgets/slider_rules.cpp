/*
 * Converts between slider positions and the bound edit's text, and derives the tick spacing from
 * SliderRules.
 */
#include "widgets/slider_rules.h"

#include <algorithm>

#include "widgets/digits.h"

namespace pvex {

int TickStep(const SliderRules& rules) {
  const int span = rules.maximum - rules.minimum;
  const int step = rules.intervals > 0 ? span / rules.intervals : span;
  // 0 to 100 with 10 intervals gives 10; a span smaller than the interval count, e.g. 5 with 10,
  // divides to 0 and becomes 1.
  return step > 0 ? step : 1;
}

std::optional<SliderText> ReadSliderText(const SliderRules& rules, std::string_view text) {
  const std::optional<int64_t> number = LeadingInteger(text);
  if (!number) return std::nullopt;
  // Clamped in 64 bits so that a number beyond int range is compared before it is narrowed: with 0
  // to 100, "250" gives position 100 and beyondLimit true.
  const int64_t position = std::max<int64_t>(rules.minimum, std::min<int64_t>(*number, rules.maximum));
  return SliderText{static_cast<int>(position), position != *number};
}

std::string SliderPositionText(int position) { return std::to_string(position); }

}  // namespace pvex
