#pragma once

// A value spinner: a standard up-down control (UDS_SETBUDDYINT, made by the dialog template)
// bound to an edit, stepping the edit's number within a range. Clicking it writes the edit's
// text, which the edit reports as a change; it reads the edit's number before each step, so
// text set by the program is where it goes on from. Main thread only.

#include <windows.h>

#include "widgets/spinner_range.h"

namespace pvex {

class ValueSpinner {
 public:
  struct CreateArgs {
    HWND spinner = nullptr;
    HWND buddy = nullptr;
    SpinnerRange range;
  };
  explicit ValueSpinner(const CreateArgs& args);

  HWND handle() const { return spinner_; }

 private:
  HWND spinner_;
};

}  // namespace pvex
