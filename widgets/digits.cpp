/*
 * Filters typed characters to digits, and to '-' when minus is allowed, and reads the whole number
 * at the start of a text, clamped to ±10^15.
 */
#include "widgets/digits.h"

namespace pvex {
namespace {

constexpr int64_t kLeadingIntegerLimit = 1'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool DigitsFilter::Accepts(std::string_view inserted, std::string_view /*result*/) const {
  for (char c : inserted) {
    if (!IsDigit(c) && !(allowMinus_ && c == '-')) return false;
  }
  return true;
}

std::optional<int64_t> LeadingInteger(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    // Digits after the limit is reached are read but not added; the last step stays below 10^16,
    // inside int64_t, and the clamp then brings it back to 10^15.
    if (value < kLeadingIntegerLimit) value = value * 10 + (text[at] - '0');
  }
  if (value > kLeadingIntegerLimit) value = kLeadingIntegerLimit;
  return negative ? -value : value;
}

}  // namespace pvex
