#include "widgets/layout.h"

#include <gtest/gtest.h>

namespace pvex {
namespace {

TEST(LayoutTest, AnchorsMoveOrStretchByTheGrowth) {
  const LayoutRect start{10, 20, 110, 70};
  struct Case {
    uint8_t anchors;
    LayoutRect expected;
  } cases[] = {
      {kAnchorTopLeft, {10, 20, 110, 70}},
      {kAnchorAll, {10, 20, 140, 120}},
      {kAnchorLeft | kAnchorBottom, {10, 70, 110, 120}},             // moves down
      {kAnchorRight | kAnchorTop, {40, 20, 140, 70}},                // moves right
      {kAnchorLeft | kAnchorTop | kAnchorBottom, {10, 20, 110, 120}},  // stretches down
  };
  for (const Case& c : cases) EXPECT_EQ(Anchored(start, c.anchors, 30, 50), c.expected) << int(c.anchors);
  // Shrinking never turns a stretched control inside out.
  EXPECT_EQ(Anchored(start, kAnchorAll, -500, -500), (LayoutRect{10, 20, 10, 20}));
}

TEST(LayoutTest, SplitterKeepsBothPanesAtTheirMinimum) {
  EXPECT_EQ(ClampSplitter(300, 5, 1000, 150, 460), 300);
  EXPECT_EQ(ClampSplitter(50, 5, 1000, 150, 460), 150);
  EXPECT_EQ(ClampSplitter(900, 5, 1000, 150, 460), 535);
  EXPECT_EQ(ClampSplitter(300, 5, 400, 150, 460), 150);  // too narrow for both: the left pane wins
}

}  // namespace
}  // namespace pvex
