#pragma once

#include <cstdint>
#include <string>

namespace pvex {

// Button and icon styles and results, with the platform's numbers.
constexpr uint32_t kBoxOk = 0x00;
constexpr uint32_t kBoxYesNo = 0x04;
constexpr uint32_t kBoxIconExclamation = 0x30;
constexpr uint32_t kBoxIconInformation = 0x40;
constexpr int kBoxResultOk = 1;
constexpr int kBoxResultYes = 6;
constexpr int kBoxResultNo = 7;

// Message boxes. On Windows a real modal box; on POSIX and in tests the box is recorded and
// answered at once, never blocking.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual int Show(const std::string& text, const std::string& caption, uint32_t style) = 0;
};

// The platform's message boxes (Windows: MessageBoxA without owner; POSIX: written to stderr and
// answered with OK, or No for a Yes/No box).
MessageBoxes& PlatformMessageBoxes();

}  // namespace pvex
