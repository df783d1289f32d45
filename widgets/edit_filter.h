#pragma once

// What an edit field accepts and how it looks, independent of any window system: the numeric,
// hex and slider fields (and plain digit edits) are edits with one of these filters. The Win32
// field (widgets/win32/edit_field.h) applies a filter to typed characters and pasted text and
// takes its colours; the page tests' fake controls apply it the same way.
//
// Typing or pasting replaces the edit's selection with new text. A filter sees the inserted
// text and the text the edit would then hold, and accepts or refuses the change as a whole; a
// refused change leaves the edit as it was and beeps. Control characters (backspace, Ctrl+C ...)
// are never filtered, nor is text that the program sets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pvex {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

struct FieldColours {
  Rgb text;
  Rgb background;
  bool operator==(const FieldColours&) const = default;
};

class EditFilter {
 public:
  virtual ~EditFilter() = default;
  // The character a typed character becomes (a hex field types a to f as capitals).
  virtual char Typed(char c) const { return c; }
  // Whether `inserted` may replace the selection, giving `result`.
  virtual bool Accepts(std::string_view inserted, std::string_view result) const = 0;
  // The colours of the edit while it holds `text`; nullopt keeps the system's colours.
  virtual std::optional<FieldColours> ColoursFor(std::string_view /*text*/) const { return std::nullopt; }
};

// The text an edit holds after `inserted` replaced the characters [start, end) of `text`
// (positions beyond the text are taken as its end).
std::string ReplaceSelection(std::string_view text, size_t start, size_t end, std::string_view inserted);

// Shown when a paste cannot reach the clipboard.
inline constexpr char kClipboardErrorText[] = "Cannot open clipboard!";
// The caption of the message boxes that fields show.
inline constexpr char kFieldMessageCaption[] = "pvex";

}  // namespace pvex
