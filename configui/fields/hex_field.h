#pragma once

// A hex field on a page (widgets/hex_text.h): the edit takes the hex filter and colours; the
// field shows and reads its 32-bit value. Main thread only.

#include <cstdint>
#include <memory>

#include "configui/page_controls.h"
#include "widgets/hex_text.h"

namespace pvex {

class HexField {
 public:
  struct CreateArgs {
    PageControls* controls = nullptr;
    int editId = 0;
  };
  explicit HexField(const CreateArgs& args) : controls_(*args.controls), editId_(args.editId) {
    controls_.SetEditFilter(editId_, std::make_shared<HexFilter>());
  }

  int id() const { return editId_; }
  void Show(uint32_t value) { controls_.SetText(editId_, FormatHex(value)); }
  uint32_t Value() const { return ReadHexField(controls_.Text(editId_)); }

 private:
  PageControls& controls_;
  int editId_;
};

}  // namespace pvex
