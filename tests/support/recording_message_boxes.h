#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_boxes.h"

namespace pvex::testing {

// Message boxes that record what they show and answer at once: OK boxes with OK, Yes/No boxes
// with the answer the test chose (No unless told).
class RecordingMessageBoxes final : public MessageBoxes {
 public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t style;
  };

  int Show(const std::string& text, const std::string& caption, uint32_t style) override {
    boxes.push_back(Box{text, caption, style});
    return (style & 0x0F) == kBoxYesNo ? yesNoAnswer : kBoxResultOk;
  }

  int yesNoAnswer = kBoxResultNo;
  std::vector<Box> boxes;
};

}  // namespace pvex::testing
