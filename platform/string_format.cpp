/*
 * Formats printf-style text into a std::string, measuring with vsnprintf first and then printing
 * into a buffer of that size.
 */
#include "platform/string_format.h"

#include <cstdio>

namespace pvex {

std::string StringPrintfV(const char* format, va_list arguments) {
  va_list measure;
  // The list is copied for measuring because a va_list cannot be read twice.
  va_copy(measure, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // An empty result and a format error both give an empty string.
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string StringPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = StringPrintfV(format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace pvex
