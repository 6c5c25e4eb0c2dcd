// Splitting portal outlines by a plane: which side takes what, and which edges keep the
// outline's flag.

#include "engine/scene/volumes/ConvexPolygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zyn::ConvexPolygon;
using zyn::Vector4;

// Cuts polygons with SplitConvexPolygon and checks both halves, then checks how edge flags are
// packed into 32-bit words. Split makes the cut in its constructor and owns the arrays that its
// inner and outer polygons point into, so it has to stay where it was built. A straight cut adds
// at most one corner to a side, hence the room for size + 1 points. The inner side is the one
// where the normal dotted with the point is below w.
struct Split {
  std::vector<Vector4> innerPoints, outerPoints;
  uint32_t innerFlags[3] = {}, outerFlags[3] = {};
  ConvexPolygon inner{}, outer{};
  Split(std::vector<Vector4> points, const zyn::Plane& plane, uint32_t flags = 0xFFFFFFFFu) {
    uint32_t words[3] = {flags, flags, flags};
    const ConvexPolygon polygon{static_cast<uint32_t>(points.size()), points.data(), words};
    innerPoints.resize(points.size() + 1);
    outerPoints.resize(points.size() + 1);
    inner = {0, innerPoints.data(), innerFlags};
    outer = {0, outerPoints.data(), outerFlags};
    zyn::SplitConvexPolygon(polygon, plane, false, &inner, &outer);
  }
};

Vector4 P(float x, float y) { return {x, y, 0.0f, 0.0f}; }

std::vector<Vector4> UnitSquare() { return {P(-1, -1), P(1, -1), P(1, 1), P(-1, 1)}; }

// The plane {1, 1, 0, 1} puts corner (1, 1) at distance 1 + 1 - 1 = 1 and its two neighbours at
// -1. Two crossings replace that corner, so five points stay inside and three go outside.
TEST(ConvexPolygonTest, WhichSideTakesWhat) {
  struct Case {
    const char* what;
    zyn::Plane plane;
    uint32_t inner, outer;
  } cases[] = {
      {"cut through the middle", {1, 0, 0, 0}, 4, 4},
      {"wholly inside", {1, 0, 0, 2}, 4, 0},
      {"wholly outside", {1, 0, 0, -2}, 0, 4},
      {"through two corners", {1, 1, 0, 0}, 3, 3},
      {"touching one edge from inside", {1, 0, 0, 1}, 4, 0},
      {"touching one edge from outside", {1, 0, 0, -1}, 0, 4},
      {"within the band of the plane", {0, 0, 1, 0}, 4, 0},
      {"a crossing a hair from a corner", {1, 1, 0, 1.999999f}, 4, 0},
      {"a corner just cut off", {1, 1, 0, 1.0f}, 5, 3},
  };
  for (const Case& c : cases) {
    const Split split(UnitSquare(), c.plane);
    EXPECT_EQ(split.inner.count, c.inner) << c.what;
    EXPECT_EQ(split.outer.count, c.outer) << c.what;
  }
}

TEST(ConvexPolygonTest, CutEdgesAreUnflaggedAndTheOutlineKeepsItsFlags) {
  // Edge flags 0b1011: the edge from (1,1) to (-1,1) is already a cut.
  const Split split(UnitSquare(), {1, 0, 0, 0}, 0b1011u);
  ASSERT_EQ(split.inner.count, 4u);
  // Inner: (-1,-1) (0,-1) (0,1) (-1,1); its edges: bottom half, the cut, top half, left side.
  EXPECT_FLOAT_EQ(split.inner.vertices[1].x, 0.0f);
  EXPECT_FLOAT_EQ(split.inner.vertices[2].x, 0.0f);
  EXPECT_TRUE(split.inner.EdgeFlag(0));
  EXPECT_FALSE(split.inner.EdgeFlag(1)) << "the edge along the plane";
  EXPECT_FALSE(split.inner.EdgeFlag(2)) << "part of an edge that was a cut already";
  EXPECT_TRUE(split.inner.EdgeFlag(3));
  ASSERT_EQ(split.outer.count, 4u);
  uint32_t flagged = 0;
  // Counting the flags keeps the check independent of the corner the outer half starts from.
  for (uint32_t e = 0; e < 4; ++e) flagged += split.outer.EdgeFlag(e);
  EXPECT_EQ(flagged, 2u) << "the outer half keeps the right side and the bottom half only";
}

TEST(ConvexPolygonTest, ALongOutlinePacksItsFlagsAcrossWords) {
  uint8_t bytes[40] = {};
  bytes[0] = bytes[31] = bytes[32] = bytes[39] = 1;
  uint32_t words[2];
  zyn::PackEdgeFlags(words, bytes, 40);
  // Byte i becomes bit i % 32 of word i / 32, so bytes 32 and 39 give bits 0 and 7 of the second
  // word. The words start uninitialised, so the packer must write the 24 unused bits as zero too.
  EXPECT_EQ(words[0], 0x80000001u);
  EXPECT_EQ(words[1], 0x81u);
}

}  // namespace
