/*
 * Checks the window rectangle arithmetic against tables of inputs and expected results, without
 * creating a window. It covers the snap while an edge is dragged, the clamp of a stored placement,
 * the area a placement may use and the rounding of physical screen ratios. The snap and the clamp
 * change their argument in place, and the clamp also returns whether it changed anything. The
 * usable area comes from the platform's monitor list, which is global and so is set before each
 * query.
 */
#include "game/shell/window/WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WindowGeometryTest, SizingSnapsToSixteenByNineOrFourByThreeWithinLimits) {
  struct Case {
    zyn::SizingEdge edge;
    int32_t width;
    int32_t height;
    zyn::PlacementRect expected;  // from a window whose client area starts at (100, 100)
  };
  using E = zyn::SizingEdge;
  // The frame adds 4 + 4 to the width and 20 + 4 to the height, hence the 8 and 24 below and the
  // outer corner at (96, 80).
  const platform::WindowFrame frame{4, 20, 4, 4};
  // A side drag keeps the height: 600 x 16 / 9 = 1066, rounded down. A top or bottom drag keeps
  // the width: 1000 x 9 / 16 = 562. The edge opposite the dragged one stays put. The smallest
  // client area is 400x225, and the limits give 300 x 48 / 9 = 1600 and 400 x 27 / 16 = 675.
  const Case cases[] = {
      {E::Right, 1000, 600, {96, 80, 96 + 1066 + 8, 80 + 600 + 24}},   // 1.667 is near 16:9
      {E::Left, 1000, 600, {96 + 1000 - 1066, 80, 96 + 1000 + 8, 80 + 624}},
      {E::Bottom, 1000, 600, {96, 80, 96 + 1008, 80 + 562 + 24}},
      {E::Top, 1000, 600, {96, 80 + 600 - 562, 96 + 1008, 80 + 624}},
      {E::Right, 1000, 760, {96, 80, 96 + 1013 + 8, 80 + 784}},        // 1.316 is near 4:3
      {E::BottomRight, 300, 100, {96, 80, 96 + 400 + 8, 80 + 225 + 24}},
      {E::Right, 300, 100, {96, 80 + 124 - 249, 96 + 408, 80 + 124}},  // the minimum height grows upward
      {E::BottomRight, 2000, 300, {96, 80, 96 + 1600 + 8, 80 + 324}},  // at most 48:9
      {E::Bottom, 400, 800, {96, 80, 96 + 408, 80 + 675 + 24}},         // at most 16:27
  };
  for (const Case& c : cases) {
    zyn::PlacementRect rect{96, 80, 96 + c.width + 8, 80 + c.height + 24};
    zyn::SnapSizingRect(c.edge, &rect, frame);
    EXPECT_EQ(rect, c.expected) << int(c.edge) << " " << c.width << "x" << c.height;
  }
}

TEST(WindowGeometryTest, PlacementIsKeptOnTheDesktop) {
  const platform::Rect area{0, 0, 1920, 1040};
  struct Case {
    zyn::PlacementRect rect;
    uint32_t show;
    zyn::PlacementRect expected;
    uint32_t expectedShow;
    bool changed;
  };
  // A window partly past the right edge is cut, but one wholly beyond it is moved in at full
  // width: 1920 - 800 = 1120. A minimized state becomes normal and counts as a change even if the
  // rectangle stays the same. The full 32-bit range has a width of 2^32 - 1, which a signed 32-bit
  // integer can't hold.
  const Case cases[] = {
      {{100, 100, 900, 700}, zyn::kShowNormal, {100, 100, 900, 700}, zyn::kShowNormal, false},
      {{900, 700, 100, 100}, zyn::kShowNormal, {100, 100, 900, 700}, zyn::kShowNormal, true},   // put in order
      {{-300, -50, 500, 550}, zyn::kShowNormal, {0, 0, 800, 600}, zyn::kShowNormal, true},      // moved in
      {{1800, 100, 2600, 700}, zyn::kShowNormal, {1800, 100, 1920, 700}, zyn::kShowNormal, true},  // cut
      {{5000, 100, 5800, 700}, zyn::kShowNormal, {1120, 100, 1920, 700}, zyn::kShowNormal, true},  // off screen
      {{100, 100, 900, 700}, zyn::kShowMinimize, {100, 100, 900, 700}, zyn::kShowNormal, true},
      {{100, 100, 900, 700}, zyn::kShowMinimized, {100, 100, 900, 700}, zyn::kShowNormal, true},
      {{100, 100, 900, 700}, zyn::kShowMaximized, {100, 100, 900, 700}, zyn::kShowMaximized, false},
      // A stored placement spanning the whole 32-bit range: no overflow, cut to the area.
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, zyn::kShowNormal, {0, 0, 1920, 1040}, zyn::kShowNormal, true},
      {{INT32_MAX - 1, 0, INT32_MAX, 10}, zyn::kShowNormal, {1919, 0, 1920, 10}, zyn::kShowNormal, true},
  };
  for (const Case& c : cases) {
    zyn::WindowPlacement placement{44, 0, c.show, {0, 0}, {0, 0}, c.rect};
    EXPECT_EQ(zyn::ClampPlacementToArea(&placement, area), c.changed);
    EXPECT_EQ(placement.normal, c.expected);
    EXPECT_EQ(placement.showCommand, c.expectedShow);
  }
}

TEST(WindowGeometryTest, PlacementAreaLeavesOutThePanel) {
  const platform::Monitor monitors[] = {{1, {0, 0, 1920, 1080}, {0, 32, 1920, 1080}, 0, 0, 60},
                                        {2, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 0, 0, 60}};
  platform::SetMonitors(monitors, 2);
  // Only monitor 1 has the 32-pixel strip, yet it is taken off the full width. The union of the
  // work areas would start at 0.
  EXPECT_EQ(zyn::GetPlacementArea(), (platform::Rect{0, 32, 3840, 1080}));
  const platform::Monitor bottom{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 0, 0, 60};
  platform::SetMonitors(&bottom, 1);
  EXPECT_EQ(zyn::GetPlacementArea(), (platform::Rect{0, 0, 1920, 1040}));
}

TEST(WindowGeometryTest, PhysicalRatiosSnapWhenClose) {
  // A difference of 0.01 snaps, as 1.24 to 1.25 and 1.61 to 1.6. 1.28 is 0.03 away from 1.25 and
  // is kept, as are 1.5 and 2.33.
  const float cases[][2] = {{1.24f, 1.25f}, {1.33f, 1.333333f}, {1.6f, 1.6f},  {1.61f, 1.6f},
                            {1.77f, 1.78f}, {1.5f, 1.5f},       {2.33f, 2.33f}, {1.28f, 1.28f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(zyn::SnapPhysicalRatio(c[0]), c[1]) << c[0];
}

}  // namespace
