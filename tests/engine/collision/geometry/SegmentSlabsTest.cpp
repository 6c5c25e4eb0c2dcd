/*
 * Checks the batched slab test in two ways: against RaySlabAABB on 20000 seeded random cases, and
 * against a table of entries worked out by hand for a unit box. Both tests are fed the start and
 * the component-wise inverse of the segment, so an axis without movement reaches them as an
 * infinity. The entry is a fraction of the segment: 0 when it starts inside the box, -1 when it
 * misses.
 */
#include "engine/collision/geometry/SegmentSlabs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/collision/rays/RayTests.h"

namespace zyn {
namespace {

// A zero component gives an infinite inverse under IEEE division; w is set to 0 instead of being
// divided.
Vector3 InverseOf(const Vector3& segment) { return {1.0f / segment.x, 1.0f / segment.y, 1.0f / segment.z, 0.0f}; }

// Comparing bits tells 0.0f from -0.0f and lets equal NaNs match, neither of which == on floats
// does.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The batched test must give the scalar slab test's answer bit for bit on finite boxes,
// including segments that do not move along some axes and zero-length ones.
TEST(SegmentSlabsTest, AnswersAsTheScalarSlabTestBitForBit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
  std::uniform_int_distribution<int> stillAxes(0, 7);
  for (int i = 0; i < 20000; ++i) {
    const Vector3 start{coordinate(random), coordinate(random), coordinate(random), 0.0f};
    Vector3 segment{coordinate(random), coordinate(random), coordinate(random), 0.0f};
    // Every fourth case draws a three-bit mask of axes to hold still: 5 stops x and z, 7 leaves a
    // zero-length segment, 0 leaves it moving.
    const int still = i % 4 == 0 ? stillAxes(random) : 0;
    if ((still & 1) != 0) segment.x = 0.0f;
    if ((still & 2) != 0) segment.y = 0.0f;
    if ((still & 4) != 0) segment.z = 0.0f;
    Vector3 a{coordinate(random), coordinate(random), coordinate(random), 0.0f};
    Vector3 b{coordinate(random), coordinate(random), coordinate(random), 0.0f};
    // Sorting the two random corners per axis keeps minimum <= maximum, which a slab test needs.
    const Aabb box{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), 0.0f},
                   {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), 123.0f}};
    const float limit = i % 3 == 0 ? 0.5f : 1.0f;
    const Vector3 inverse = InverseOf(segment);
    const float expected = RaySlabAABB(start, {limit, limit, limit, limit}, inverse, box).x;
    const float entry = SegmentSlabs(start, inverse).Entry(box.minimum, box.maximum, limit);
    ASSERT_EQ(Bits(entry), Bits(expected)) << "case " << i;
  }
}

TEST(SegmentSlabsTest, TouchingFacesAndStillAxesOnTheBoundary) {
  const Aabb box{{0, 0, 0, 0}, {1, 1, 1, 0}};
  struct Case {
    const char* name;
    Vector3 start, segment;
    float entry;
  } cases[] = {
      {"enters halfway", {-1, 0.5f, 0.5f, 0}, {2, 0, 0, 0}, 0.5f},
      {"starts inside", {0.5f, 0.5f, 0.5f, 0}, {5, 0, 0, 0}, 0.0f},
      {"ends on the face", {-1, 0.5f, 0.5f, 0}, {1, 0, 0, 0}, 1.0f},
      {"stops short", {-1, 0.5f, 0.5f, 0}, {0.5f, 0, 0, 0}, -1.0f},
      {"slides along the top face", {-1, 1, 0.5f, 0}, {2, 0, 0, 0}, 0.5f},
      {"passes just above", {-1, 1.001f, 0.5f, 0}, {2, 0, 0, 0}, -1.0f},
      {"a point inside", {0.5f, 0.5f, 0.5f, 0}, {0, 0, 0, 0}, 0.0f},
      {"a point outside", {2, 0.5f, 0.5f, 0}, {0, 0, 0, 0}, -1.0f},
  };
  for (const Case& c : cases) {
    // For "enters halfway" the inverse of 2 is 0.5, so the face at x = 0 is met at (0 - -1) * 0.5
    // = 0.5. Sliding along the top face gives (1 - 1) * infinity, a NaN that must not turn the
    // touch into a miss.
    EXPECT_EQ(SegmentSlabs(c.start, InverseOf(c.segment)).Entry(box.minimum, box.maximum, 1.0f), c.entry) << c.name;
  }
}

}  // namespace
}  // namespace zyn
