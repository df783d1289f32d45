/*
 * Checks the rectangles LayOutWindow computes from a window width and height, a bottom strip
 * height and a splitter position, and the minimum width MinimumWindowWidth gives for a splitter
 * position.
 */
#include "configui/window_layout.h"

#include <gtest/gtest.h>

namespace pvex {
namespace {

TEST(WindowLayoutTest, TreeLeftPagesRightButtonsBelowBothStatusBarUnder) {
  // With the splitter at 250, the page area starts 5 pixels right of it. The buttons end a margin
  // above the bottom strip of 20.
  const WindowLayout layout = LayOutWindow(900, 560, 20, 250);
  EXPECT_EQ(layout.tree.left, kWindowMargin);
  EXPECT_EQ(layout.tree.right, 250);
  EXPECT_EQ(layout.splitter.left, 250);
  EXPECT_EQ(layout.pageArea.left, 255);
  EXPECT_EQ(layout.pageArea.right, 900 - kWindowMargin);
  EXPECT_EQ(layout.pageArea.bottom, layout.tree.bottom);
  EXPECT_LT(layout.tree.bottom, layout.saveAndExit.top);
  EXPECT_EQ(layout.saveAndExit.bottom, 560 - 20 - kWindowMargin);
  EXPECT_EQ(layout.saveAndExit.left, kWindowMargin);
  EXPECT_GT(layout.cancel.left, layout.saveAndExit.right);
}

// An extreme splitter position is clamped so the page area neither starts left of kMinPageAreaLeft
// nor narrows below kMinPageAreaWidth.
TEST(WindowLayoutTest, ThePageAreaKeepsItsMinimumPlace) {
  EXPECT_EQ(LayOutWindow(900, 560, 20, 10).pageArea.left, kMinPageAreaLeft);
  EXPECT_EQ(LayOutWindow(900, 560, 20, 800).pageArea.width(), kMinPageAreaWidth);
  EXPECT_EQ(MinimumWindowWidth(100), kMinPageAreaLeft + kMinPageAreaWidth);
  EXPECT_EQ(MinimumWindowWidth(300), 300 + kMinPageAreaWidth);
}

}  // namespace
}  // namespace pvex
