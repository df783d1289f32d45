/*
 * Turns an existing button into a push-like auto check box and resizes it in place to kSizePixels
 * square.
 */
#include "widgets/win32/toggle_button.h"

namespace pvex {

ToggleButton::ToggleButton(const CreateArgs& args) : button_(args.button) {
  if (button_ == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrA(button_, GWL_STYLE);
  // Only the type bits are replaced; other style bits stay.
  const LONG_PTR toggle = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_AUTOCHECKBOX | BS_PUSHLIKE;
  if (toggle != style) {
    SetWindowLongPtrA(button_, GWL_STYLE, toggle);
    // BM_SETSTYLE makes the button apply the new type and repaint; it is skipped when the style
    // already matches.
    SendMessageA(button_, BM_SETSTYLE, static_cast<WPARAM>(toggle & BS_TYPEMASK), TRUE);
  }
  SetWindowPos(button_, nullptr, 0, 0, kSizePixels, kSizePixels, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace pvex
