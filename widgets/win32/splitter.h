#pragma once

// A vertical splitter bar: a static control (made by the dialog template) that shows the
// left-right sizing cursor and reports where the user drags it, in its parent's client
// coordinates. The parent decides where the bar goes (widgets/layout.h ClampSplitter) and lays
// out the panes. Main thread only.

#include <windows.h>

#include <functional>

namespace pvex {

class Splitter {
 public:
  Splitter() = default;
  ~Splitter();
  Splitter(const Splitter&) = delete;
  Splitter& operator=(const Splitter&) = delete;

  // Takes over the static control's messages.
  void Attach(HWND bar);
  // The new x of the bar's left edge while the user drags it.
  std::function<void(int x)> onDrag;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  HWND bar_ = nullptr;
  WNDPROC original_ = nullptr;
  int grabOffset_ = 0;  // where in the bar the drag started
};

}  // namespace pvex
