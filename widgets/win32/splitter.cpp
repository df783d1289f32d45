/*
 * Subclasses a static control so that it works as a draggable vertical bar. Attach stores the
 * Splitter in the window's user data and swaps in Procedure, which hands messages to Handle. A
 * left press captures the mouse and records the grab offset; moves while captured report the bar's
 * new left edge to onDrag. The destructor puts back the original procedure if the window still
 * exists.
 */
#include "widgets/win32/splitter.h"

#include <windowsx.h>

namespace pvex {

Splitter::~Splitter() {
  if (bar_ != nullptr && IsWindow(bar_) && original_ != nullptr) {
    SetWindowLongPtrA(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    SetWindowLongPtrA(bar_, GWLP_USERDATA, 0);
  }
}

void Splitter::Attach(HWND bar) {
  bar_ = bar;
  if (bar_ == nullptr) return;
  // User data is set before the procedure swap, so the first message Procedure sees already finds
  // this object.
  SetWindowLongPtrA(bar_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
}

LRESULT CALLBACK Splitter::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Splitter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Splitter::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
      return TRUE;
    case WM_NCHITTEST:
      return HTCLIENT;  // a static is transparent to the mouse otherwise
    case WM_LBUTTONDOWN:
      // Offset of the press from the bar's left edge. Example: grabbed at 2 with the pointer at
      // parent x 150 gives onDrag(148), so the bar stays under the same point of the pointer.
      grabOffset_ = GET_X_LPARAM(lParam);
      SetCapture(bar_);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == bar_ && onDrag) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(bar_, GetParent(bar_), &point, 1);
        onDrag(point.x - grabOffset_);
      }
      return 0;
    case WM_LBUTTONUP:
    // Losing capture ends a drag too; the check avoids releasing a capture held by another window.
    case WM_CAPTURECHANGED:
      if (GetCapture() == bar_) ReleaseCapture();
      return 0;
    default:
      // Everything else goes to the static's own procedure saved by Attach.
      return CallWindowProcA(original_, bar_, message, wParam, lParam);
  }
}

}  // namespace pvex
