/*
 * Parses and checks the text of a hexadecimal field. Digits strips an optional "0x" or "0X"
 * prefix, and IsHexText, ReadHexField and HexFilter all judge what remains with the same digit
 * test. ReadHexField falls back to decimal only for text that is not hexadecimal. The filter uses
 * the same test both to limit typing and to pick the field's colours.
 */
#include "widgets/hex_text.h"

#include <cstdio>

namespace pvex {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A lone "0" is too short to be a prefix, so Digits keeps it as a digit.
bool HasPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

std::string_view Digits(std::string_view text) { return HasPrefix(text) ? text.substr(2) : text; }

bool AllHexDigits(std::string_view text) {
  for (char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

uint32_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  return static_cast<uint32_t>(c - 'A' + 10);
}

}  // namespace

std::string FormatHex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(value));
  return buffer;
}

bool IsHexText(std::string_view text) {
  const std::string_view digits = Digits(text);
  // "0x" alone leaves no digits and fails; "0", "ff" and "0X1f" pass.
  return !digits.empty() && AllHexDigits(digits);
}

uint32_t ReadHexField(std::string_view text) {
  if (IsHexText(text)) {
    uint32_t value = 0;
    // Each digit shifts the value up four bits, so beyond eight digits the high ones fall off:
    // "0x123456789" reads as 0x23456789.
    for (char c : Digits(text)) value = (value << 4) | HexDigitValue(c);
    return value;
  }
  // Reached for text such as " 42" or "12g", which hold a character outside the hex set; "10"
  // never gets here and reads as 0x10, 16.
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  uint64_t value = 0;
  for (char c : text.substr(at)) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // The running value is at most 0xFFFFFFFF before each multiplication, so the 64-bit arithmetic
    // cannot overflow before this cap.
    if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

// Only lowercase a to f change, so typed hex digits always appear as capitals; every other
// character reaches Accepts unchanged.
char HexFilter::Typed(char c) const { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HexFilter::Accepts(std::string_view /*inserted*/, std::string_view result) const {
  // The prefix may be half typed: a lone "0" is a digit as well.
  const std::string_view digits = Digits(result);
  // An empty digit string passes, so "0x" alone is kept while the user goes on typing; a ninth
  // digit is refused.
  return AllHexDigits(digits) && digits.size() <= kMaxHexDigits;
}

std::optional<FieldColours> HexFilter::ColoursFor(std::string_view text) const {
  return IsHexText(text) ? kHexValidColours : kHexWarningColours;
}

}  // namespace pvex
