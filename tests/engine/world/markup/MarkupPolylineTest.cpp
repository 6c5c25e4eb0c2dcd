/*
 * Checks the nearest-point queries on a polyline and on a single line against results worked out
 * by hand. The polyline tests share one L-shaped block of three points, pass a target in, and read
 * back the segment, point, heading and running parameter. One of them then lowers the block's
 * point count to reach the case with no segment. The last test calls the line query directly, with
 * and without its output point.
 */
#include "engine/world/markup/MarkupPolyline.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/world/markup/MarkupRecords.h"

namespace markup_polyline_test {

using zyn::Vector3;

constexpr float kPi = 3.14159265f;

Vector3 V(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }

/// An L: 10 along +x, then 10 along +y.
struct LBlock {
  LBlock() {
    block->count = 3;
    block->Points()[0] = V(0, 0, 0);
    block->Points()[1] = V(10, 0, 0);
    block->Points()[2] = V(10, 10, 0);
  }
  // Declared ahead of block because members are initialised in declaration order and block is an
  // address inside this array. The constructor body runs after both, so it can fill the points.
  std::unique_ptr<Vector3[]> storage = std::make_unique<Vector3[]>(4);
  zyn::MarkupPointBlock* block = reinterpret_cast<zyn::MarkupPointBlock*>(storage.get());
};

TEST(MarkupPolylineTest, NearestPointTakesTheClosestSegmentItsHeadingAndRunningParameter) {
  struct Case {
    const char* name;
    Vector3 target;
    Vector3 point;
    int32_t segment;
    float heading;
    float parameter;
  };
  // The running parameter is the segment index plus the fraction along it: (12, 5, 1) lands
  // halfway up segment 1, giving 1.5. For (11, -1, 0) both segments are nearest at the corner,
  // which could be 1.0 on segment 0 or on segment 1.
  const Case cases[] = {
      {"first segment", V(5, 3, 0), V(5, 0, 0), 0, 0.0f, 0.5f},
      {"second segment", V(12, 5, 1), V(10, 5, 0), 1, kPi / 2, 1.5f},
      {"a tie at the corner keeps the earlier segment", V(11, -1, 0), V(10, 0, 0), 0, 0.0f, 1.0f},
      {"the parameter stops short of the last point", V(10, 20, 0), V(10, 10, 0), 1, kPi / 2, 1.999f},
      {"before the start", V(-4, 0, 0), V(0, 0, 0), 0, 0.0f, 0.0f},
  };
  LBlock l;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zyn::PolylineNearest near = zyn::NearestPointOnPolyline(*l.block, nullptr, c.target);
    EXPECT_EQ(near.segment, c.segment);
    EXPECT_NEAR(near.point.x, c.point.x, 1e-5f);
    EXPECT_NEAR(near.point.y, c.point.y, 1e-5f);
    EXPECT_NEAR(near.point.z, c.point.z, 1e-5f);
    EXPECT_NEAR(near.heading, c.heading, 1e-5f);
    EXPECT_NEAR(near.parameter, c.parameter, 1e-5f);
  }
}

TEST(MarkupPolylineTest, NearestPointGoesThroughTheTransformAndNeedsTwoPoints) {
  LBlock l;
  zyn::Matrix shift;
  // The shift moves the first segment to x 100..110, so the target at 105 hits its middle, and the
  // point comes back in shifted coordinates.
  shift.BuildTranslation(V(100, 0, 0));
  const zyn::PolylineNearest near = zyn::NearestPointOnPolyline(*l.block, &shift, V(105, 3, 0));
  EXPECT_EQ(near.segment, 0);
  EXPECT_NEAR(near.point.x, 105.0f, 1e-4f);

  // One point makes no segment, which is reported as segment -1.
  l.block->count = 1;
  EXPECT_EQ(zyn::NearestPointOnPolyline(*l.block, nullptr, V(0, 0, 0)).segment, -1);
}

TEST(MarkupPolylineTest, NearestParameterOnLineIsMeasuredInThePlane) {
  Vector3 point;
  // The target's height of 100 has no effect: 3 along a length of 10 gives 0.3, and the point
  // takes its z of 5 from the line.
  EXPECT_NEAR(zyn::NearestParameterOnLine(V(0, 0, 5), V(10, 0, 5), V(3, 4, 100), nullptr, &point), 0.3f, 1e-6f);
  EXPECT_NEAR(point.x, 3.0f, 1e-6f);
  EXPECT_NEAR(point.z, 5.0f, 1e-6f);
  // Beyond the ends the parameter runs on; a line with no horizontal length answers 0.
  EXPECT_NEAR(zyn::NearestParameterOnLine(V(0, 0, 0), V(10, 0, 0), V(-5, 1, 0), nullptr, nullptr), -0.5f, 1e-6f);
  EXPECT_EQ(zyn::NearestParameterOnLine(V(1, 1, 0), V(1, 1, 9), V(4, 4, 4), nullptr, &point), 0.0f);
  EXPECT_EQ(point.x, 1.0f);
}

}  // namespace markup_polyline_test
