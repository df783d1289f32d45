#pragma once

// The slider field: a track bar bound to an edit. Moving the slider writes its position into
// the edit as "%d"; every change of the edit's text moves the slider to the number typed, and a
// number beyond a limit is replaced in the edit by that limit at once.

#include <optional>
#include <string>
#include <string_view>

namespace pvex {

struct SliderRules {
  int minimum = 0;
  int maximum = 100;
  int intervals = 10;  // tick marks every (maximum - minimum) / intervals
};

// The distance between tick marks; at least 1.
int TickStep(const SliderRules& rules);

struct SliderText {
  int position = 0;          // where the slider goes
  bool beyondLimit = false;  // the edit's number lay beyond a limit: the edit shows `position`
};

// What the edit's text means for the slider; nullopt while it holds no number (empty, or a
// lone minus sign), which leaves the slider where it is.
std::optional<SliderText> ReadSliderText(const SliderRules& rules, std::string_view text);

// The edit's text for a slider position.
std::string SliderPositionText(int position);

}  // namespace pvex
