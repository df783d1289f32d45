/*
 * Computes the window's rectangles from its client size: the clamped splitter position splits the
 * space above the button row into the tree and the page area, and the buttons sit one margin above
 * the status bar.
 */
#include "configui/window_layout.h"

#include <algorithm>

namespace pvex {

WindowLayout LayOutWindow(int clientWidth, int clientHeight, int statusBarHeight, int splitterX) {
  WindowLayout layout;
  const int minLeft = kMinPageAreaLeft - kSplitterWidth;
  const int x = ClampSplitter(splitterX, kSplitterWidth, clientWidth - kWindowMargin, minLeft, kMinPageAreaWidth);
  // For example, client 800 by 500, status bar 20 and a splitter kept at 200: bottom 474,
  // buttonsTop 450, tree 6,6 to 200,444, page area 205,6 to 794,444, Save and Exit 6,450 to
  // 86,474, Cancel 92,450 to 172,474.
  const int bottom = std::max(kWindowMargin, clientHeight - statusBarHeight - kWindowMargin);
  const int buttonsTop = std::max(kWindowMargin, bottom - kButtonHeight);
  layout.tree = {kWindowMargin, kWindowMargin, x, std::max(kWindowMargin, buttonsTop - kWindowMargin)};
  const int panesBottom = layout.tree.bottom;
  layout.splitter = {x, kWindowMargin, x + kSplitterWidth, panesBottom};
  layout.pageArea = {x + kSplitterWidth, kWindowMargin, std::max(x + kSplitterWidth, clientWidth - kWindowMargin),
                     panesBottom};
  layout.saveAndExit = {kWindowMargin, buttonsTop, kWindowMargin + kButtonWidth, buttonsTop + kButtonHeight};
  layout.cancel = {layout.saveAndExit.right + kButtonGap, buttonsTop,
                   layout.saveAndExit.right + kButtonGap + kButtonWidth, buttonsTop + kButtonHeight};
  return layout;
}

// For example, pageAreaLeft 100 gives 154 + 460 = 614, and 200 gives 660.
int MinimumWindowWidth(int pageAreaLeft) { return std::max(pageAreaLeft, kMinPageAreaLeft) + kMinPageAreaWidth; }

}  // namespace pvex
