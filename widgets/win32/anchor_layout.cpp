/*
 * Records each control's rectangle together with the parent's client size at Begin. Each Apply
 * then moves every control by Anchored, using how much the parent has grown since Begin. Begin
 * must come first, because Add maps rectangles into parent_'s coordinates.
 */
#include "widgets/win32/anchor_layout.h"

namespace pvex {

void AnchorLayout::Begin(HWND parent) {
  parent_ = parent;
  RECT client{};
  GetClientRect(parent, &client);
  // GetClientRect's origin is 0, 0, so right and bottom are the width and height.
  initialWidth_ = client.right;
  initialHeight_ = client.bottom;
  entries_.clear();
}

void AnchorLayout::Add(HWND control, uint8_t anchors) {
  if (control == nullptr) return;
  RECT rect{};
  GetWindowRect(control, &rect);
  // GetWindowRect gives screen coordinates; the rectangle's two corners are mapped as two POINTs
  // into the parent's client coordinates.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&rect), 2);
  entries_.push_back({control, {rect.left, rect.top, rect.right, rect.bottom}, anchors});
}

void AnchorLayout::Apply() {
  if (parent_ == nullptr || entries_.empty()) return;
  RECT client{};
  GetClientRect(parent_, &client);
  // The growth is measured from the size at Begin and applied to the recorded rectangles, so
  // repeated Apply calls do not add up.
  const int dx = client.right - initialWidth_;
  const int dy = client.bottom - initialHeight_;
  // Deferred moves all take effect together at EndDeferWindowPos.
  HDWP defer = BeginDeferWindowPos(static_cast<int>(entries_.size()));
  for (const Entry& entry : entries_) {
    const LayoutRect rect = Anchored(entry.initial, entry.anchors, dx, dy);
    if (defer != nullptr) {
      defer = DeferWindowPos(defer, entry.control, nullptr, rect.left, rect.top, rect.width(), rect.height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (defer != nullptr) EndDeferWindowPos(defer);
  // Erases the whole parent, so areas the controls have left are repainted.
  InvalidateRect(parent_, nullptr, TRUE);
}

}  // namespace pvex
