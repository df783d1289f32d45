/*
 * Sets up an up-down control made elsewhere: its buddy edit, its 32-bit range and one fixed step
 * size.
 */
#include "widgets/win32/value_spinner.h"

#include <commctrl.h>

namespace pvex {

ValueSpinner::ValueSpinner(const CreateArgs& args) : spinner_(args.spinner) {
  if (spinner_ == nullptr) return;
  SendMessageA(spinner_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(args.buddy), 0);
  SendMessageA(spinner_, UDM_SETRANGE32, static_cast<WPARAM>(args.range.minimum), args.range.maximum);
  // A single acceleration entry starting at zero seconds: each click moves by step, or by 1 when
  // step is not positive.
  UDACCEL step{0, static_cast<UINT>(args.range.step > 0 ? args.range.step : 1)};
  SendMessageA(spinner_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

}  // namespace pvex
