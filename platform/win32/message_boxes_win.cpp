/*
 * Shows an ownerless message box with the caller's style flags and returns the button code
 * MessageBoxA reports.
 */
#include <windows.h>

#include "platform/message_boxes.h"

namespace pvex {
namespace {

class WindowsMessageBoxes final : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& caption, uint32_t style) override {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
  }
};

}  // namespace

MessageBoxes& PlatformMessageBoxes() {
  static WindowsMessageBoxes boxes;
  return boxes;
}

}  // namespace pvex
