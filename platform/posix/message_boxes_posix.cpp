#include <cstdio>

#include "platform/message_boxes.h"

namespace pvex {
namespace {

// Without a desktop the box is written to the error stream and answered at once.
class ConsoleMessageBoxes final : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& caption, uint32_t style) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return (style & 0x0F) == kBoxYesNo ? kBoxResultNo : kBoxResultOk;
  }
};

}  // namespace

MessageBoxes& PlatformMessageBoxes() {
  static ConsoleMessageBoxes boxes;
  return boxes;
}

}  // namespace pvex
