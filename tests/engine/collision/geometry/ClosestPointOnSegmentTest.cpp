/*
 * Checks the closest point on a segment for points beside it and past both ends, through the
 * clamped parameter, the point and the squared distance, and with null output pointers.
 */
#include "engine/collision/geometry/ClosestPointOnSegment.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(ClosestPointOnSegmentTest, ClampsToTheEndsAndReturnsTheSquaredDistance) {
  const Vector3 a{0, 0, 0, 0}, b{0, 10, 0, 0};
  struct Case {
    Vector3 p;
    float s;
    Vector3 point;
    float distanceSquared;
  } cases[] = {
      {{3, 4, 0, 0}, 0.4f, {0, 4, 0, 0}, 9.0f},
      {{0, -2, 1, 0}, 0.0f, {0, 0, 0, 0}, 5.0f},
      {{0, 13, 4, 0}, 1.0f, {0, 10, 0, 0}, 25.0f},
  };
  for (const Case& c : cases) {
    float s = -1.0f;
    Vector3 point;
    EXPECT_FLOAT_EQ(ClosestPointOnSegment(&s, &point, c.p, a, b), c.distanceSquared);
    EXPECT_FLOAT_EQ(s, c.s);
    EXPECT_FLOAT_EQ(point.y, c.point.y);
    EXPECT_EQ(point.x, 0.0f);
  }
  float s = -1.0f;
  Vector3 point{9, 9, 9, 9};
  // Both ends are b, so the segment has no length: s falls to 0, and the offset (1, -8, 2) squares
  // to 1 + 64 + 4.
  EXPECT_FLOAT_EQ(ClosestPointOnSegment(&s, &point, Vector3{1, 2, 2, 0}, b, b), 1 + 64 + 4);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(point.y, 10.0f);
  EXPECT_FLOAT_EQ(ClosestPointOnSegment(nullptr, nullptr, Vector3{3, 4, 0, 0}, a, b), 9.0f);
}

}  // namespace
}  // namespace zyn
