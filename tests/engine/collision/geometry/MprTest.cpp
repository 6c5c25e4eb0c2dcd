/*
 * Tests overlap, penetration and sweep queries on convex shapes, which reach the shapes through
 * PlacedGeom. Random boxes are judged by a separate box overlap test, with near-touching pairs
 * left out because rounding may decide them either way. Spheres and fixed boxes cover the early
 * exits, a spent iteration budget and very short motions. The random tests also demand a minimum
 * number of compared cases, so they cannot pass by skipping nearly everything.
 */
#include "engine/collision/geometry/Mpr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

// Boxes and points come from one generator, so the order of draws matters: an extra draw changes
// the boxes after it.
struct RandomBoxes {
  explicit RandomBoxes(uint32_t seed) : rng(seed) {}
  std::mt19937 rng;

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vector3 Point(float extent) { return Make(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)); }
  RotatedBox Box() {
    // The random axis has no fixed length, so the quaternion is normalised before it is used as a
    // rotation.
    Quaternion q = Quaternion::FromAxisAngle(Point(1), Uniform(0, 6.28f));
    q.Normalize();
    return {Point(2.0f), Make(Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f)), q};
  }
};

GeomBox MakeGeom(const RotatedBox& box) {
  GeomBox geom(box.halfExtents);
  geom.position = box.centre;
  geom.orientation = box.rotation;
  return geom;
}

// Works on its own copy of the box. A negative margin shrinks it; the random half extents start at
// 0.2, so 0.02 less keeps them positive.
RotatedBox Grown(RotatedBox box, float margin) {
  box.halfExtents = vec::Add(box.halfExtents, Make(margin, margin, margin));
  return box;
}

/// The separating-axis answer, or -1 when the pair lies within `margin` of touching.
int Oracle(const RotatedBox& a, const RotatedBox& b, float margin) {
  // The pair is apart if even the grown box misses, and deep if even the shrunken one overlaps.
  // Faces 0.01 apart meet once grown by 0.02 but not once shrunk, which gives -1.
  const bool apart = !OrientedBoxesOverlap(Grown(a, margin), b);
  const bool deep = OrientedBoxesOverlap(Grown(a, -margin), b);
  return apart ? 0 : (deep ? 1 : -1);
}

TEST(MprTest, IntersectionAgreesWithTheSeparatingAxisTest) {
  RandomBoxes random(11);
  int decided = 0;
  for (int i = 0; i < 3000; ++i) {
    const RotatedBox a = random.Box(), b = random.Box();
    const int expected = Oracle(a, b, 0.02f);
    if (expected < 0) continue;
    ++decided;
    const GeomBox ga = MakeGeom(a), gb = MakeGeom(b);
    const PlacedGeom pa(ga), pb(gb);
    EXPECT_EQ(MprIntersect(pa, pb, kMprBooleanTolerance, kMprBudget), expected == 1) << i;
    MprContact contact;
    const MprOutcome outcome = MprPenetration(pa, pb, nullptr, kMprPenetrationTolerance, kMprBudget, &contact);
    if (expected == 0) {
      EXPECT_EQ(outcome, MprOutcome::kNoContact) << i;
      continue;
    }
    // An undecided outcome is accepted here as well; what must not happen is that an overlapping
    // pair is called separate.
    EXPECT_NE(outcome, MprOutcome::kNoContact) << i;
    EXPECT_LE(contact.depth, 0.0f);
    EXPECT_NEAR(contact.normal.LengthSquared(), 1.0f, 2e-3f);
    // Along the normal the shapes overlap: B's back reaches behind A's front.
    const float gap = Dot3(vec::Sub(pb.Support(vec::Neg(contact.normal)), pa.Support(contact.normal)), contact.normal);
    EXPECT_LT(gap, 0.01f) << i;
  }
  EXPECT_GT(decided, 2000);
}

TEST(MprTest, TheCasesOfPortalDiscovery) {
  GeomSphere a(Make(0, 0, 0), 1.0f);
  GeomSphere same(Make(0, 0, 0), 0.5f), far(Make(3, 0, 0), 1.0f), near(Make(1.5f, 0, 0), 1.0f);
  const PlacedGeom pa(a);
  // Coinciding centres are answered without any iterations, so even a budget of 0 gives true.
  EXPECT_TRUE(MprIntersect(pa, PlacedGeom(same), kMprBooleanTolerance, 0));
  EXPECT_FALSE(MprIntersect(pa, PlacedGeom(far), kMprBooleanTolerance, kMprBudget));
  // The contact pointer may be null when the result is no contact.
  EXPECT_EQ(MprPenetration(pa, PlacedGeom(far), nullptr, kMprPenetrationTolerance, kMprBudget, nullptr),
            MprOutcome::kNoContact);

  // The first support difference lies on the line of the centres.
  MprContact contact;
  ASSERT_EQ(MprPenetration(pa, PlacedGeom(near), nullptr, kMprPenetrationTolerance, kMprBudget, &contact),
            MprOutcome::kContact);
  EXPECT_NEAR(contact.normal.x, 1.0f, 1e-3f);
  EXPECT_NEAR(contact.pointA.x, 1.0f, 1e-3f);
  EXPECT_NEAR(contact.pointB.x, 0.5f, 1e-3f);
  // The surface points are 1 and 1.5 - 1 = 0.5, so they lie 0.5 apart, yet the depth expected on
  // this path is 0. Take the overlap from the points here.
  EXPECT_EQ(contact.depth, 0.0f);
}

TEST(MprTest, ASpentBudgetIsUndecidedNotSeparate) {
  GeomBox a(Make(1, 1, 1));
  GeomBox b(Make(1, 1, 1));
  b.position = Make(1.2f, 0.7f, 0.3f);
  b.orientation = Quaternion::FromAxisAngle(Make(1, 2, 3), 0.4f);
  const PlacedGeom pa(a), pb(b);
  // The boxes overlap, but a bool cannot say undecided, so a spent budget reads as false.
  // MprPenetration tells the two apart and still leaves a finite normal.
  EXPECT_FALSE(MprIntersect(pa, pb, kMprBooleanTolerance, 0));
  EXPECT_TRUE(MprIntersect(pa, pb, kMprBooleanTolerance, kMprBudget));
  MprContact contact;
  EXPECT_EQ(MprPenetration(pa, pb, nullptr, kMprPenetrationTolerance, 0, &contact), MprOutcome::kUndecided);
  EXPECT_TRUE(contact.normal.IsFinite());
  EXPECT_EQ(MprPenetration(pa, pb, nullptr, kMprPenetrationTolerance, kMprBudget, &contact), MprOutcome::kContact);
  EXPECT_LT(contact.depth, 0.0f);
  EXPECT_GT(contact.normal.x, 0.0f);
}

TEST(MprTest, SpheresSweepToTheirFirstTouch) {
  GeomSphere fixed(Make(0, 0, 0), 1.0f), moving(Make(0, 0, 0), 1.0f);
  SweepHit hit;
  ASSERT_TRUE(ConvexSweep(PlacedGeom(fixed), PlacedGeom(moving), Make(-5, 0, 0), Make(5, 0, 0), 1.0f,
                          kMprPenetrationTolerance, kMprBudget, &hit));
  // The centres start 5 apart and touch at 1 + 1 = 2, so the mover covers 3 of its 10 units. The
  // normal points from the fixed sphere back towards the mover.
  EXPECT_NEAR(hit.fraction, 0.3f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);
  // A largest fraction short of the touch misses.
  EXPECT_FALSE(ConvexSweep(PlacedGeom(fixed), PlacedGeom(moving), Make(-5, 0, 0), Make(5, 0, 0), 0.25f,
                           kMprPenetrationTolerance, kMprBudget, &hit));
  // Short motions: refused by the narrowed sweep below 0.001, by the hull test only below the
  // smallest normal float.
  EXPECT_FALSE(ConvexSweep(PlacedGeom(fixed), PlacedGeom(moving), Make(0.5f, 0, 0), Make(0.5005f, 0, 0), 1.0f,
                           kMprPenetrationTolerance, kMprBudget, &hit));
  EXPECT_TRUE(SweptHullTest(PlacedGeom(fixed), PlacedGeom(moving), Make(0.5f, 0, 0), Make(0.5005f, 0.0f, 0), 
                            kMprPenetrationTolerance, kMprBudget, &hit));
  EXPECT_FALSE(SweptHullTest(PlacedGeom(fixed), PlacedGeom(moving), Make(0.5f, 0, 0), Make(0.5f, 0, 0),
                             kMprPenetrationTolerance, kMprBudget, &hit));
}

TEST(MprTest, BoxSweepsStopWhereTheBoxesFirstOverlap) {
  RandomBoxes random(5);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const RotatedBox a = random.Box();
    RotatedBox b = random.Box();
    // The sweep positions are added to the box's own centre, so that centre is subtracted first;
    // the box then really travels between the two random points.
    const Vector3 start = vec::Sub(random.Point(6.0f), b.centre);
    const Vector3 end = vec::Sub(random.Point(1.0f), b.centre);
    // The first touch by brute force, stepping along the motion.
    float first = -1.0f;
    // The path is at most about 12.2 long, so one step is near 0.006, well inside the 0.05 allowed
    // below.
    for (int step = 0; step <= 2000; ++step) {
      const float t = step / 2000.0f;
      RotatedBox moved = b;
      moved.centre = vec::Add(b.centre, vec::Add(start, vec::Scale(vec::Sub(end, start), t)));
      if (OrientedBoxesOverlap(a, moved)) {
        first = t;
        break;
      }
    }
    const GeomBox ga = MakeGeom(a), gb = MakeGeom(b);
    SweepHit hit;
    const bool found = ConvexSweep(PlacedGeom(ga), PlacedGeom(gb), start, end, 1.0f, kMprPenetrationTolerance,
                                   kMprBudget, &hit);
    // Stepping can pass over a brief graze, so finding no overlap does not prove a miss, and the
    // sweep's answer is not judged.
    if (first < 0.0f) continue;
    if (first == 0.0f) continue;  // overlapping at the start: no first touch to compare
    ++hits;
    const float length = std::sqrt(vec::Sub(end, start).LengthSquared());
    ASSERT_TRUE(found) << i;
    // Fractions are turned into distances, so the tolerance means the same for short and long
    // motions.
    EXPECT_NEAR(hit.fraction * length, first * length, 0.05f) << i;
  }
  EXPECT_GT(hits, 30);
}

}  // namespace
}  // namespace zyn
