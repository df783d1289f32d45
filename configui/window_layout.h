#pragma once

// Where the window's parts go for a client size and a splitter position: the tree on the left
// (stretching vertically), the splitter bar, the page area's tab controls (stretching both
// ways), the two buttons at the bottom left below them, the status bar along the bottom.

#include "widgets/layout.h"

namespace pvex {

constexpr int kWindowMargin = 6;
constexpr int kSplitterWidth = 5;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 6;
// The page area starts at least this far from the left, and is at least this wide (the
// application settings page).
constexpr int kMinPageAreaLeft = 154;
constexpr int kMinPageAreaWidth = 460;
constexpr int kMinWindowHeight = 425;

struct WindowLayout {
  LayoutRect tree;
  LayoutRect splitter;
  LayoutRect pageArea;
  LayoutRect saveAndExit;
  LayoutRect cancel;
};

// `splitterX` is the left edge of the bar; it is kept within the window's limits.
WindowLayout LayOutWindow(int clientWidth, int clientHeight, int statusBarHeight, int splitterX);

// The window's minimum width for a page area whose left edge is at `pageAreaLeft`.
int MinimumWindowWidth(int pageAreaLeft);

}  // namespace pvex
