#pragma once

#include <cstdarg>
#include <string>

namespace pvex {

// printf-style formatting into a string, as the platform's formatted printing does.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StringPrintfV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

}  // namespace pvex
