/*
 * Checks a segment against an upright capsule: which of three results comes back, how far along
 * the segment the surface is met, and which way it faces there. The first test runs a table of
 * segments against one shared capsule; the second passes the same point for both axis ends.
 * Expected distances are lengths, not fractions of the segment.
 */
#include "engine/collision/geometry/SegmentCapsule.h"

#include <gtest/gtest.h>

namespace segment_capsule_test {

using zyn::Vector3;

// A capsule standing on the origin, 100 high, radius 10.
const Vector3 kFoot = {0, 0, 0, 0};
// The balls around the two ends reach past them by the radius, so the surface spans z = -10 to 110
// and a segment at z = 115 passes over it.
const Vector3 kTop = {0, 0, 100, 0};
constexpr float kRadius = 10.0f;

TEST(SegmentCapsuleTest, EntryDistanceAndSurfaceDirection) {
  struct Case {
    const char* what;
    Vector3 start, end;
    zyn::SegmentCapsuleResult result;
    float distance;
    Vector3 direction;
  };
  const Case cases[] = {
      {"through the side", {-50, 0, 50, 0}, {50, 0, 50, 0}, zyn::kSegmentCrossesCapsule, 40.0f, {-1, 0, 0, 0}},
      {"down onto the top ball", {0, 0, 200, 0}, {0, 0, 50, 0}, zyn::kSegmentCrossesCapsule, 90.0f, {0, 0, 1, 0}},
      {"up into the foot ball", {0, 0, -50, 0}, {0, 0, 0, 0}, zyn::kSegmentCrossesCapsule, 40.0f, {0, 0, -1, 0}},
      {"short of the side", {-50, 0, 50, 0}, {-20, 0, 50, 0}, zyn::kSegmentMissesCapsule, -1.0f, {}},
      {"passing beside", {-50, 20, 50, 0}, {50, 20, 50, 0}, zyn::kSegmentMissesCapsule, -1.0f, {}},
      {"passing over the top", {-50, 0, 115, 0}, {50, 0, 115, 0}, zyn::kSegmentMissesCapsule, -1.0f, {}},
      {"starting inside", {5, 0, 50, 0}, {50, 0, 50, 0}, zyn::kSegmentStartsInCapsule, 0.0f, {1, 0, 0, 0}},
      {"starting on the axis", {0, 0, 50, 0}, {50, 0, 50, 0}, zyn::kSegmentStartsInCapsule, 0.0f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A miss expects -1 back, so this start value shows that the distance is left unwritten.
    float distance = -1.0f;
    Vector3 direction = {};
    EXPECT_EQ(zyn::SegmentCapsuleTest(&distance, &direction, c.start, c.end, kFoot, kTop, kRadius), c.result) << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(direction.x, c.direction.x, 1e-4f) << c.what;
    EXPECT_NEAR(direction.y, c.direction.y, 1e-4f) << c.what;
    EXPECT_NEAR(direction.z, c.direction.z, 1e-4f) << c.what;
  }
}

TEST(SegmentCapsuleTest, ABallWhenTheAxisHasNoLength) {
  float distance = 0.0f;
  Vector3 direction = {};
  EXPECT_EQ(zyn::SegmentCapsuleTest(&distance, &direction, {30, 0, 0, 0}, {-30, 0, 0, 0}, kFoot, kFoot, kRadius),
            zyn::kSegmentCrossesCapsule);
  // From x = 30 to the ball's surface at x = 10.
  EXPECT_NEAR(distance, 20.0f, 1e-3f);
  EXPECT_NEAR(direction.x, 1.0f, 1e-4f);
}

}  // namespace segment_capsule_test
