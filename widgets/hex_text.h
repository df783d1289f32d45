#pragma once

// The hex field: an edit for a 32-bit number written in hexadecimal. It shows a value as
// "0x%x", takes hexadecimal digits after an optional "0x" (typed a to f become capitals), and
// warns in colour while its text is not hexadecimal.

#include <cstdint>
#include <string>
#include <string_view>

#include "widgets/edit_filter.h"

namespace pvex {

// The colours of a hex field: black on white while its text is hexadecimal, the warning pair
// otherwise.
inline constexpr FieldColours kHexValidColours{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}};
inline constexpr FieldColours kHexWarningColours{{0xC0, 0x61, 0x0A}, {0xFB, 0xF3, 0xAA}};

// At most this many digits after the prefix: the field holds a 32-bit number.
inline constexpr size_t kMaxHexDigits = 8;

// "0x%x".
[[nodiscard]] std::string FormatHex(uint32_t value);

// Hexadecimal text: an optional "0x" or "0X" and one or more hexadecimal digits.
[[nodiscard]] bool IsHexText(std::string_view text);

// The field's value: hexadecimal text read as such (beyond 32 bits its low 32 bits); any other
// text read as an unsigned decimal number (the digits after any leading blanks; 0 without any,
// 0xFFFFFFFF when larger).
[[nodiscard]] uint32_t ReadHexField(std::string_view text);

class HexFilter final : public EditFilter {
 public:
  char Typed(char c) const override;
  bool Accepts(std::string_view inserted, std::string_view result) const override;
  std::optional<FieldColours> ColoursFor(std::string_view text) const override;
};

}  // namespace pvex
