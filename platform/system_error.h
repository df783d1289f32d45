#pragma once

#include <cstdint>
#include <string>

namespace pvex {

// The calling thread's last platform error code (GetLastError / errno).
uint32_t LastErrorCode();
void SetLastErrorCode(uint32_t code);

// The platform's message text for an error code, without a trailing line break.
std::string ErrorMessageText(uint32_t code);

}  // namespace pvex
