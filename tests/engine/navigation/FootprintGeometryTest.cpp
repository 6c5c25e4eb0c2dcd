// Footprint geometry: the outline of a footprint's corners, the least-area rectangle along its
// edges (none for an outline without a usable edge, where the plain box serves), the hull
// footprint's yaw and depth, and the sweep along an offset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/navigation/FootprintGeometry.h"

namespace {

constexpr float kPi = 3.14159265358979f;

zyn::Matrix Placed(float yaw, const zyn::Vector3& at) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  zyn::Matrix m;
  m.Build({c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, at);
  return m;
}

const zyn::FootprintBox kCrate{{-50, -20, 0, 0}, {50, 20, 80, 0}};

TEST(FootprintGeometryTest, AnAxisAlignedFootprintGivesFourCornersAndItsOwnRectangle) {
  zyn::Vector3 corners[zyn::kBoxCornerCount];
  zyn::BoxCorners(corners, kCrate, nullptr);
  const std::vector<zyn::Vector3> outline = zyn::ConvexOutline2D(corners);
  ASSERT_EQ(outline.size(), 4u);
  zyn::FootprintBox box;
  int32_t edge = -1;
  zyn::MinAreaRectangle(&box, &edge, outline, 7.0f, &zyn::RectangleArea);
  ASSERT_GE(edge, 0);
  EXPECT_FLOAT_EQ(zyn::RectangleArea(box), 100.0f * 40.0f);
  EXPECT_FLOAT_EQ(box.minimum.z, 7.0f);
  EXPECT_FLOAT_EQ(box.maximum.z, 7.0f);
}

TEST(FootprintGeometryTest, TheHullFootprintFollowsTheTurnedBox) {
  const zyn::Matrix world = Placed(kPi / 6.0f, {1000, 500, 40, 1});
  zyn::FootprintBox hull;
  float yaw = -1.0f;
  ASSERT_TRUE(zyn::HullFootprint(&hull, &yaw, kCrate, world, 40.0f));
  EXPECT_NEAR(zyn::RectangleArea(hull), 4000.0f, 1.0f);
  EXPECT_FLOAT_EQ(hull.minimum.z, 40.0f - zyn::kHullFootprintDepth);
  EXPECT_FLOAT_EQ(hull.maximum.z, 120.0f);
  // The edge the rectangle lies along runs at 30 degrees, a quarter turn of it, or the reverse.
  const float quarter = kPi / 2.0f;
  const float turns = std::fmod(yaw - kPi / 6.0f + 4.0f * quarter, quarter);
  EXPECT_TRUE(std::fabs(turns) < 1e-3f || std::fabs(turns - quarter) < 1e-3f) << yaw;
}

TEST(FootprintGeometryTest, AnOutlineWithoutAUsableEdgeLeavesThePlainBox) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    zyn::FootprintBox footprint;
  };
  const Case cases[] = {
      {"a point footprint", {{0, 0, 0, 0}, {0, 0, 50, 0}}},
      {"a footprint of NaN", {{nan, nan, nan, 0}, {nan, nan, nan, 0}}},
      {"an empty box", zyn::FootprintBox::Empty()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyn::FootprintBox hull = kCrate;
    float yaw = 5.0f;
    EXPECT_FALSE(zyn::HullFootprint(&hull, &yaw, c.footprint, Placed(0.0f, {0, 0, 0, 1}), 0.0f));
    EXPECT_FLOAT_EQ(hull.maximum.x, kCrate.maximum.x);
    EXPECT_FLOAT_EQ(yaw, 5.0f);
  }
}

TEST(FootprintGeometryTest, OnlyLongSidewaysOffsetsSweepTheBox) {
  const zyn::Matrix world = Placed(0.0f, {100, 200, 0, 1});
  struct Case {
    const char* name;
    zyn::Vector3 offset;
    bool swept;
  };
  const Case cases[] = {
      {"exactly 300", {300, 0, 0, 0}, false},
      {"straight up", {0, 0, 900, 0}, false},
      {"600 east", {600, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyn::Vector3 centre{};
    zyn::Quaternion orientation{};
    zyn::FootprintBox box = kCrate;
    EXPECT_EQ(zyn::SweepFootprint(&centre, &orientation, &box, world, kCrate, c.offset), c.swept);
    if (!c.swept) {
      EXPECT_FLOAT_EQ(box.maximum.x, kCrate.maximum.x);
      continue;
    }
    EXPECT_FLOAT_EQ(centre.x, 400.0f);
    EXPECT_FLOAT_EQ(centre.y, 200.0f);
    // Along the sweep axis (against the offset) the crate's 100 grows by the 600 travelled.
    EXPECT_NEAR(box.maximum.y - box.minimum.y, 700.0f, 1e-3f);
    EXPECT_NEAR(box.maximum.x - box.minimum.x, 40.0f, 1e-3f);
  }
}

}  // namespace
