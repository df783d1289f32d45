#include "configui/fields/numeric_field.h"

#include <memory>
#include <string>

#include "platform/message_boxes.h"

namespace pvex {
namespace {

// The field that last took the focus back after its warning. Taking it back makes the control
// that had just received the focus lose it again; that loss is not checked, or two fields left
// invalid would take the focus from each other for ever.
const NumericField* refocusing = nullptr;

}  // namespace

NumericField::NumericField(const CreateArgs& args)
    : controls_(*args.controls), boxes_(*args.boxes), editId_(args.editId), rules_(args.rules) {
  controls_.SetEditFilter(editId_, std::make_shared<NumericFilter>(rules_));
}

NumericField::~NumericField() {
  if (refocusing == this) refocusing = nullptr;
}

NumericField::NumericField(NumericField&& other) noexcept
    : controls_(other.controls_), boxes_(other.boxes_), editId_(other.editId_), rules_(other.rules_) {
  if (refocusing == &other) refocusing = this;
}

void NumericField::SetRules(const NumericRules& rules) {
  rules_ = rules;
  controls_.SetEditFilter(editId_, std::make_shared<NumericFilter>(rules_));
}

std::optional<double> NumericField::Value() const { return ValidNumeric(rules_, controls_.Text(editId_)); }

bool NumericField::OnFocusLost() {
  const NumericField* previous = refocusing;
  refocusing = nullptr;
  if (previous != nullptr && previous != this) return true;
  const std::optional<std::string> warning = NumericWarning(rules_, controls_.Text(editId_));
  if (!warning) return true;
  boxes_.Show(*warning, kFieldMessageCaption, kBoxOk | kBoxIconExclamation);
  refocusing = this;
  controls_.SetFocus(editId_);
  return false;
}

}  // namespace pvex
