/*
 * Checks and converts the text of a numeric field against its NumericRules. SplitNumber is the
 * only syntax check. IsNumericInput accepts partial numbers with it, and ParseNumeric also
 * requires at least one digit before converting. ValidNumeric adds the range, and NumericWarning
 * turns any failure into RangeMessage's text, whose limits FormatNumber writes.
 */
#include "widgets/numeric_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pvex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number as typed: sign, whole digits, point, decimals. False when the text has
// anything else or too many digits.
struct NumberParts {
  size_t whole = 0;
  size_t decimals = 0;
};

// `parts` is only added to, so callers pass a fresh NumberParts. "", "-" and "12." all pass; "1-2"
// fails at the end-of-text check.
bool SplitNumber(const NumericRules& rules, std::string_view text, NumberParts* parts) {
  size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    if (!rules.allowNegative) return false;
    ++at;
  }
  for (; at < text.size() && IsDigit(text[at]); ++at) ++parts->whole;
  if (at < text.size() && text[at] == '.') {
    if (rules.decimalPlaces == 0) return false;
    ++at;
    for (; at < text.size() && IsDigit(text[at]); ++at) ++parts->decimals;
  }
  if (at != text.size()) return false;
  // Leading zeros count as whole digits: with wholeDigits 3, "0012" is refused.
  if (rules.wholeDigits != 0 && parts->whole > rules.wholeDigits) return false;
  return parts->decimals <= rules.decimalPlaces;
}

}  // namespace

bool IsNumericInput(const NumericRules& rules, std::string_view text) {
  NumberParts parts;
  return SplitNumber(rules, text, &parts);
}

std::optional<double> ParseNumeric(const NumericRules& rules, std::string_view text) {
  NumberParts parts;
  // Rejects "", "-", "." and "-.", which pass as partial input but hold no digit; "-.5" goes on
  // and reads as -0.5.
  if (!SplitNumber(rules, text, &parts) || parts.whole + parts.decimals == 0) return std::nullopt;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  // With wholeDigits 0 the digits are unlimited, so a long enough number reads as infinity and is
  // refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool InRange(const NumericRules& rules, double value) {
  if (rules.minimum && value < *rules.minimum) return false;
  if (rules.maximum && value > *rules.maximum) return false;
  return true;
}

std::optional<double> ValidNumeric(const NumericRules& rules, std::string_view text) {
  const std::optional<double> value = ParseNumeric(rules, text);
  if (!value || !InRange(rules, *value)) return std::nullopt;
  return value;
}

std::optional<std::string> NumericWarning(const NumericRules& rules, std::string_view text) {
  // An empty field gets no warning; any other text that fails parsing or the range gets the whole
  // range message, whatever the reason.
  if (text.empty() || ValidNumeric(rules, text)) return std::nullopt;
  return RangeMessage(rules);
}

std::string RangeMessage(const NumericRules& rules) {
  const uint32_t places = rules.decimalPlaces;
  if (rules.minimum && rules.maximum) {
    return "Please specify a numeric value between " + FormatNumber(*rules.minimum, places) + " and " +
           FormatNumber(*rules.maximum, places) + ".";
  }
  if (rules.minimum) {
    return "Please specify a numeric value greater than or equal to " + FormatNumber(*rules.minimum, places) + ".";
  }
  if (rules.maximum) {
    return "Please specify a numeric value less than or equal to " + FormatNumber(*rules.maximum, places) + ".";
  }
  return "Please specify a valid numeric value.";
}

std::string FormatNumber(double value, uint32_t decimalPlaces) {
  if (!std::isfinite(value)) return "0";
  // Capped at 15 places; the 400-byte buffer holds the longest "%.15f" of a finite double, about
  // 310 whole digits.
  const int places = static_cast<int>(decimalPlaces > 15 ? 15 : decimalPlaces);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  std::string text(buffer);
  // Zeros are stripped only after a point, so "100" keeps its zeros; 0.25 at 4 places goes from
  // "0.2500" to "0.25", and 3.0 from "3.0000" to "3".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative value such as -0.00001 at 4 places prints "-0.0000" and is stripped to "-0".
  if (text == "-0") text = "0";
  return text;
}

}  // namespace pvex
