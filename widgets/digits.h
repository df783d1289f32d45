#pragma once

// Edits that take whole numbers typed as digits: the slider field's edit, the increment and
// decrement edits of the offset actions.

#include <cstdint>
#include <optional>
#include <string_view>

#include "widgets/edit_filter.h"

namespace pvex {

// Accepts typed or pasted text made of digits only, and of minus signs too when negative
// numbers are allowed. It looks at the inserted characters alone, so an edit that shows a
// unit after its number ("50 ms") can still take digits.
class DigitsFilter final : public EditFilter {
 public:
  explicit DigitsFilter(bool allowMinus = false) : allowMinus_(allowMinus) {}
  bool Accepts(std::string_view inserted, std::string_view result) const override;

 private:
  bool allowMinus_;
};

// The whole number at the start of `text` as the C library's atoi reads it (blanks, a sign,
// digits; what follows is ignored), held to +-10^15 instead of overflowing. nullopt when the
// text starts with no number.
std::optional<int64_t> LeadingInteger(std::string_view text);

}  // namespace pvex
