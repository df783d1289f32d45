/*
 * Keeps a track bar and its digits edit in step. The constructor sets the slider's range and tick
 * step from the rules, and lets the edit take a minus sign only when the minimum is negative. Show
 * and Enable act on both controls, and OnControlEvent copies each change of one control into the
 * other.
 */
#include "configui/fields/slider_field.h"

#include <memory>
#include <optional>

#include "widgets/digits.h"

namespace pvex {

SliderField::SliderField(const CreateArgs& args)
    : controls_(*args.controls), sliderId_(args.sliderId), editId_(args.editId), rules_(args.rules) {
  controls_.SetSliderRange(sliderId_, rules_.minimum, rules_.maximum, TickStep(rules_));
  controls_.SetEditFilter(editId_, std::make_shared<DigitsFilter>(rules_.minimum < 0));
}

void SliderField::Show(int position, const std::string& text) {
  controls_.SetSliderPosition(sliderId_, position);
  controls_.SetText(editId_, text);
}

void SliderField::Enable(bool enabled) {
  controls_.Enable(sliderId_, enabled);
  controls_.Enable(editId_, enabled);
}

bool SliderField::OnControlEvent(int id, ControlEvent event) {
  if (id == sliderId_ && event == ControlEvent::kScrolled) {
    controls_.SetText(editId_, SliderPositionText(controls_.SliderPosition(sliderId_)));
    return false;
  }
  if (id != editId_ || event != ControlEvent::kTextChanged) return false;
  const std::optional<SliderText> read = ReadSliderText(rules_, controls_.Text(editId_));
  if (read) {
    controls_.SetSliderPosition(sliderId_, read->position);
    if (read->beyondLimit) controls_.SetText(editId_, SliderPositionText(read->position));
  }
  // True even when the text is no number, so the page stores the slider's unchanged position.
  return true;
}

}  // namespace pvex
