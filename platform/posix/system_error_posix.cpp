#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

namespace pvex {

uint32_t LastErrorCode() { return static_cast<uint32_t>(errno); }

void SetLastErrorCode(uint32_t code) { errno = static_cast<int>(code); }

std::string ErrorMessageText(uint32_t code) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be the buffer.
  const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace pvex
