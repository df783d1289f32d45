#pragma once

// A toggle button: a check box drawn as a small square push button (15 by 15 pixels) that
// stays down while checked. It keeps the Button class and the auto check box behaviour, so
// BM_GETCHECK and BM_CLICK work on it as on any check box. Main thread only.

#include <windows.h>

namespace pvex {

class ToggleButton {
 public:
  static constexpr int kSizePixels = 15;

  struct CreateArgs {
    HWND button = nullptr;
  };
  // Makes the button a push-like auto check box of the toggle's size, where it stands.
  explicit ToggleButton(const CreateArgs& args);

  HWND handle() const { return button_; }

 private:
  HWND button_;
};

}  // namespace pvex
