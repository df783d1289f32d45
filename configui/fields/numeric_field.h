#pragma once

// A numeric field on a page (widgets/numeric_rules.h): the edit takes its filter, the field reads
// the number, and leaving it with something else than a number in range shows the warning and
// takes the focus back. Main thread only.

#include <optional>

#include "configui/page_controls.h"
#include "widgets/numeric_rules.h"

namespace pvex {

class MessageBoxes;

class NumericField {
 public:
  struct CreateArgs {
    PageControls* controls = nullptr;
    MessageBoxes* boxes = nullptr;
    int editId = 0;
    NumericRules rules;
  };
  explicit NumericField(const CreateArgs& args);
  ~NumericField();
  NumericField(NumericField&& other) noexcept;
  NumericField(const NumericField&) = delete;
  NumericField& operator=(const NumericField&) = delete;

  int id() const { return editId_; }
  const NumericRules& rules() const { return rules_; }
  // New limits (an event's parameter): the edit's filter follows.
  void SetRules(const NumericRules& rules);
  // The number the edit holds when it is one within the range.
  std::optional<double> Value() const;
  // The edit lost the focus: false after the warning was shown and the focus taken back.
  bool OnFocusLost();

 private:
  PageControls& controls_;
  MessageBoxes& boxes_;
  int editId_;
  NumericRules rules_;
};

}  // namespace pvex
