/*
 * Pure layout arithmetic for the Win32 code: where an anchored control goes after its parent
 * resizes, and how far a splitter bar may move.
 */
#include "widgets/layout.h"

#include <algorithm>

namespace pvex {

LayoutRect Anchored(const LayoutRect& initial, uint8_t anchors, int dx, int dy) {
  LayoutRect rect = initial;
  const bool left = (anchors & kAnchorLeft) != 0;
  const bool right = (anchors & kAnchorRight) != 0;
  const bool top = (anchors & kAnchorTop) != 0;
  const bool bottom = (anchors & kAnchorBottom) != 0;
  if (right) {
    rect.right += dx;
    if (!left) rect.left += dx;
  }
  if (bottom) {
    rect.bottom += dy;
    if (!top) rect.top += dy;
  }
  // Shrinking a stretched control past zero, e.g. width 50 with dx = -80, leaves right at left, a
  // width of 0.
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  return rect;
}

int ClampSplitter(int x, int barWidth, int clientWidth, int minLeft, int minRight) {
  const int highest = clientWidth - barWidth - minRight;
  // min is applied first and max last: with clientWidth 300, barWidth 4 and minRight 250, highest
  // is 46, below a minLeft of 100, so the result is 100.
  return std::max(minLeft, std::min(x, highest));
}

}  // namespace pvex
