#pragma once

#include <string>
#include <vector>

#include "platform/message_boxes.h"

namespace pvex::testing {

// Message boxes that are recorded and answered with a preset result.
class RecordingBoxes final : public MessageBoxes {
 public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t style;
  };

  int Show(const std::string& text, const std::string& caption, uint32_t style) override {
    shown.push_back({text, caption, style});
    return answer;
  }

  std::vector<Box> shown;
  int answer = kBoxResultOk;
};

}  // namespace pvex::testing
