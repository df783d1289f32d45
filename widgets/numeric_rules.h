#pragma once

// The numeric field: an edit for a number with a limited count of whole digits and decimal
// places, with or without a minus sign, within an optional minimum and maximum. Typing keeps
// the text a number or the beginning of one; leaving the field while it holds something else
// than a number in range shows a warning and takes the focus back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "widgets/edit_filter.h"

namespace pvex {

struct NumericRules {
  uint32_t wholeDigits = 9;    // digits before the point; 0 puts no limit on them
  uint32_t decimalPlaces = 4;  // digits after it; 0: whole numbers only
  bool allowNegative = true;
  std::optional<double> minimum;
  std::optional<double> maximum;
};

// Whether the field may hold `text` while the user types: a number or the beginning of one
// ("", "-", "12.").
[[nodiscard]] bool IsNumericInput(const NumericRules& rules, std::string_view text);

// The number in `text` when it is a complete one the field takes (not "", "-" or "."), in range
// or not.
[[nodiscard]] std::optional<double> ParseNumeric(const NumericRules& rules, std::string_view text);

[[nodiscard]] bool InRange(const NumericRules& rules, double value);

// The number in `text` when it is a complete one within the range: what the field stores.
[[nodiscard]] std::optional<double> ValidNumeric(const NumericRules& rules, std::string_view text);

// The warning for a field left holding something else than a number in range (an empty field
// is left alone): nullopt when there is nothing to warn about.
[[nodiscard]] std::optional<std::string> NumericWarning(const NumericRules& rules, std::string_view text);

// The warning's text for the field's limits, as the user reads it.
[[nodiscard]] std::string RangeMessage(const NumericRules& rules);

// A number as the field and its messages show it: up to `decimalPlaces` decimals, without
// trailing zeros ("16383", "-0.25").
[[nodiscard]] std::string FormatNumber(double value, uint32_t decimalPlaces);

class NumericFilter final : public EditFilter {
 public:
  explicit NumericFilter(const NumericRules& rules) : rules_(rules) {}
  bool Accepts(std::string_view /*inserted*/, std::string_view result) const override {
    return IsNumericInput(rules_, result);
  }

 private:
  NumericRules rules_;
};

}  // namespace pvex
