/*
 * Checks the geometry helpers that turn markup points into placed points, centres and boxes. Unit
 * records are built by a fixture from a list of points and a placement matrix, then handed to the
 * point or box builder together with an offset. The remaining tests call the segment volume,
 * turned box and mirror helpers on plain vectors and matrices. Expected values are worked out by
 * hand and compared within a small tolerance.
 */
#include "engine/world/markup/MarkupShapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/world/markup/MarkupRecords.h"

namespace markup_shapes_test {

using zyn::Vector3;

Vector3 V(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }

void ExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

/// A unit markup record on the heap (its words hold 32-bit addresses) with the given points
/// and placement rows.
struct RecordFixture {
  std::unique_ptr<zyn::UnitMarkupRecord> record = std::make_unique<zyn::UnitMarkupRecord>();
  std::vector<zyn::UnitMarkupPoint> points;

  RecordFixture(std::initializer_list<Vector3> positions, const float (&rows)[4][4]) {
    // The record is zeroed as raw bytes, so the fields the constructor does not fill read as zero
    // or null. This has to come before the placement and points are written.
    std::memset(record.get(), 0, sizeof *record);
    for (const Vector3& p : positions) {
      zyn::UnitMarkupPoint point{};
      point.position[0] = p.x;
      point.position[1] = p.y;
      point.position[2] = p.z;
      points.push_back(point);
    }
    std::memcpy(record->placement, rows, sizeof rows);
    record->pointCount = static_cast<int32_t>(points.size());
    // Taken once the vector has stopped growing, because a later push_back could move its storage
    // and leave the record with a stale address. The fixture owns both and has to outlive the use
    // of the record.
    record->points = points.data();
  }
};

// The fourth row holds the translation. kMirrored also negates x, which flips handedness, while
// kQuarterTurn sends the x axis to +y and keeps it.
constexpr float kTranslated[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
constexpr float kMirrored[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
constexpr float kQuarterTurn[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

TEST(MarkupShapesTest, PointsCoincideBelowOneSixteenThousandthOnEveryAxis) {
  struct Case {
    Vector3 offset;
    bool coincide;
  };
  // Both are powers of two, so adding them to 5, 6 or 7 is exact in float and the cases test the
  // threshold, not rounding.
  const float inside = 1.0f / 32768.0f, outside = 1.0f / 8192.0f;
  const Case cases[] = {
      {V(0, 0, 0), true},          {V(inside, -inside, inside), true}, {V(outside, 0, 0), false},
      {V(0, -outside, 0), false},  {V(0, 0, outside), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::MarkupPointsCoincide(V(5, 6, 7), V(5 + c.offset.x, 6 + c.offset.y, 7 + c.offset.z)), c.coincide)
        << c.offset.x << " " << c.offset.y << " " << c.offset.z;
  }
}

TEST(MarkupShapesTest, UnitPointsArePlacedOffsetAndReversedWhenThePlacementMirrors) {
  const Vector3 offset = V(100, 0, 0);
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    RecordFixture fixture({V(0, 0, 0), V(2, 0, 0), V(2, 4, 0)}, mirrored ? kMirrored : kTranslated);
    Vector3 out[3];
    const zyn::MarkupShape shape = zyn::BuildUnitMarkupPoints(*fixture.record, offset, out);
    const float sx = mirrored ? -1.0f : 1.0f;
    const Vector3 placed[3] = {V(110, 20, 30), V(110 + 2 * sx, 20, 30), V(110 + 2 * sx, 24, 30)};
    // Mirroring puts the points at x 110, 108, 108 and writes them last to first, so input point j
    // is found at 2 - j.
    for (int j = 0; j < 3; ++j) ExpectNear(out[mirrored ? 2 - j : j], placed[j]);
    // The centre is the mean of the three points, not the middle of their box: x offsets 0, 2 and
    // 2 average to 4/3, and y offsets 0, 0 and 4 do too. The box corners are then relative to this
    // centre.
    const Vector3 centre = V(110 + sx * 4.0f / 3.0f, 20 + 4.0f / 3.0f, 30);
    ExpectNear(shape.centre, centre);
    ExpectNear(shape.boxMinimum, V(std::min(110.0f, 110 + 2 * sx) - centre.x, 20 - centre.y, 0));
    ExpectNear(shape.boxMaximum, V(std::max(110.0f, 110 + 2 * sx) - centre.x, 24 - centre.y, 0));
  }
}

TEST(MarkupShapesTest, ATypeTenRecordIsTheBoxOfItsFirstAndLastPoints) {
  // The middle point is not read; the corners may come in either order.
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    const Vector3 a = V(0, 0, 0), b = V(2, 4, 6);
    RecordFixture fixture({swapped ? b : a, V(50, 50, 50), swapped ? a : b}, kTranslated);
    const zyn::MarkupShape shape = zyn::BuildUnitMarkupBox(*fixture.record, V(1, 1, 1));
    // The midpoint (1, 2, 3) plus the placement (10, 20, 30) plus the offset (1, 1, 1) gives (12,
    // 23, 34). The box corners are half the extent either way from it.
    ExpectNear(shape.centre, V(12, 23, 34));
    ExpectNear(shape.boxMinimum, V(-1, -2, -3));
    ExpectNear(shape.boxMaximum, V(1, 2, 3));
  }
}

TEST(MarkupShapesTest, SegmentVolumesGrowBySideDepthAndHeightAndStayAtLeastOneTall) {
  struct Case {
    const char* name;
    zyn::MarkupGrowth growth;
    Vector3 sweep;
    Vector3 minimum;
    Vector3 maximum;
  };
  // The growth values are, in order, how far the box reaches down, up and sideways: {1, 2, 0.5}
  // takes z to -1..2 and widens x and y by 0.5. With no height at all the bottom drops by one,
  // giving z -1..0. The sweep of 2 in z already makes the last box tall enough, so its bottom
  // stays at 0.
  const Case cases[] = {
      {"grown", {1.0f, 2.0f, 0.5f}, V(0, 0, 0), V(-0.5f, -0.5f, -1.0f), V(4.5f, 0.5f, 2.0f)},
      {"flat segment stays one tall", {0.0f, 0.0f, 0.0f}, V(0, 0, 0), V(0, 0, -1.0f), V(4, 0, 0)},
      {"swept", {0.0f, 0.0f, 0.0f}, V(0, 3, 2), V(0, 0, 0), V(4, 3, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zyn::MarkupBox box = zyn::SegmentVolumeBox(V(0, 0, 0), V(4, 0, 0), c.growth, c.sweep);
    ExpectNear(box.minimum, c.minimum);
    ExpectNear(box.maximum, c.maximum);
  }
  const zyn::MarkupGrowth scaled = zyn::ScaleTypeExtent(1.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(scaled.height, 2.0f * 1.414214f);
}

TEST(MarkupShapesTest, ABoxTurnedAQuarterSwapsItsSideExtents) {
  zyn::Matrix frame;
  std::memcpy(frame.m, kQuarterTurn, sizeof kQuarterTurn);
  EXPECT_FALSE(zyn::MatrixMirrors(frame));
  // About the centre (5, 5, 5) the box reaches 1 in x and 2 in y. The turn exchanges them, so x
  // becomes 3..7 and y becomes 4..6, while z stays 2..8.
  const zyn::MarkupBox box = zyn::TurnedBoxVolume(V(5, 5, 5), V(4, 3, 2), V(6, 7, 8), frame);
  ExpectNear(box.minimum, V(3, 4, 2));
  ExpectNear(box.maximum, V(7, 6, 8));
  std::memcpy(frame.m, kMirrored, sizeof kMirrored);
  EXPECT_TRUE(zyn::MatrixMirrors(frame));
}

}  // namespace markup_shapes_test
