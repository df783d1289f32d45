#pragma once

// Resizable layout: where a control goes when its parent's client area changes size, by the
// edges it is anchored to, and the rules of a vertical splitter bar between a left pane and a
// right pane. Portable; widgets/win32/anchor_layout_win.* and splitter_win.* apply them.

#include <cstdint>

namespace pvex {

struct LayoutRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const LayoutRect&) const = default;
};

// Edges a control keeps its distance to. Left and right together stretch it; right alone moves
// it; neither leaves it where it is (likewise top and bottom).
enum Anchor : uint8_t {
  kAnchorLeft = 1,
  kAnchorTop = 2,
  kAnchorRight = 4,
  kAnchorBottom = 8,
  kAnchorTopLeft = kAnchorLeft | kAnchorTop,
  kAnchorAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom,
};

// The rectangle of a control laid out at `initial` in a parent that has grown by dx, dy
// (negative: shrunk). A stretched control never gets a negative size.
LayoutRect Anchored(const LayoutRect& initial, uint8_t anchors, int dx, int dy);

// A vertical splitter bar: the x of its left edge, kept so that the left pane is at least
// minLeft wide and the right pane (from the bar's right edge to the client's right) at least
// minRight wide; when both cannot be met the left pane's minimum wins.
int ClampSplitter(int x, int barWidth, int clientWidth, int minLeft, int minRight);

}  // namespace pvex
