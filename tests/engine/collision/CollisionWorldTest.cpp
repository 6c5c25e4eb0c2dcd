#include "engine/collision/CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/collision/geometry/Geom.h"
#include "engine/collision/rays/RayFilters.h"
#include "tests/support/CollisionDoubles.h"

namespace zyn {
namespace {

constexpr float kEighthTurn = 0.78539816f;
const Quaternion kNoTurn = {0, 0, 0, 1};

Vector3 V(float x, float y, float z) { return {x, y, z, 0.0f}; }

Quaternion Turn(const Vector3& axis, float angle) { return Quaternion::FromAxisAngle(axis, angle); }

RotatedBox Cube(const Vector3& centre, const Quaternion& rotation) { return {centre, V(1, 1, 1), rotation}; }

TEST(OrientedBoxesOverlapTest, EachKindOfSeparatingAxis) {
  // A cube turned an eighth about X has a top edge along X at z = sqrt 2; one turned an
  // eighth about Y has a bottom edge along Y at sqrt 2 below its centre. Stacked, only
  // the cross product of those edges (world Z, a face of neither) can separate them.
  const RotatedBox ridgeAlongX = Cube(V(0, 0, 0), Turn(V(1, 0, 0), kEighthTurn));
  const Quaternion ridgeAlongYTurn = Turn(V(0, 1, 0), kEighthTurn);
  const float twoRoots = 2.0f * std::sqrt(2.0f);
  struct Case {
    const char* name;
    RotatedBox a, b;
    bool overlap;
  } cases[] = {
      {"same place", Cube(V(0, 0, 0), kNoTurn), Cube(V(0, 0, 0), kNoTurn), true},
      {"apart along a face of a", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.01f, 0, 0), kNoTurn), false},
      {"faces touching", Cube(V(0, 0, 0), kNoTurn), Cube(V(2, 0, 0), kNoTurn), true},
      {"small box inside", Cube(V(0, 0, 0), kNoTurn), {V(0.5f, 0.5f, 0.5f), V(0.1f, 0.1f, 0.1f), kNoTurn}, true},
      // A cube turned an eighth about Z reaches sqrt 2 along X with its corner.
      {"turned corner reaching in", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.3f, 0, 0), Turn(V(0, 0, 1), kEighthTurn)), true},
      {"turned corner short of it", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.5f, 0, 0), Turn(V(0, 0, 1), kEighthTurn)),
       false},
      // The turned cube's face separates them although a's X extent would overlap the corner.
      {"apart along a face of b", Cube(V(0, 0, 0), Turn(V(0, 0, 1), kEighthTurn)), Cube(V(2.5f, 0, 0), kNoTurn),
       false},
      {"edges crossing", ridgeAlongX, Cube(V(0, 0, twoRoots - 0.1f), ridgeAlongYTurn), true},
      {"edges apart", ridgeAlongX, Cube(V(0, 0, twoRoots + 0.1f), ridgeAlongYTurn), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrientedBoxesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(OrientedBoxesOverlap(c.b, c.a), c.overlap) << c.name << ", swapped";
  }
}

// Stand-ins for the shapes' instances: only their addresses are compared.
Instance* Owner(int i) {
  static int owners[40];
  return reinterpret_cast<Instance*>(&owners[i]);
}

TEST(CollisionBoxQueryTest, NamesTheInstancesOfOverlappingShapes) {
  test::InstanceDoubles bodies;
  const Vector3 small = V(0.25f, 0.25f, 0.25f);
  bodies.AddBox(V(0, 0, 0), small, kNoTurn, Owner(0));
  CollisionGeomEntry* far = bodies.AddBox(V(5, 0, 0), small, kNoTurn, Owner(1));
  bodies.AddSphere(V(0, 1, 0), 0.25f, Owner(2));
  bodies.AddBox(V(0, 0, 0), small, kNoTurn, nullptr);  // a shape without user record

  CollisionBoxHits hits;
  ASSERT_EQ(CollisionBoxQuery(V(0, 0.5f, 0), V(1, 1, 1), kNoTurn, &hits), 2u);
  EXPECT_EQ(std::set<Instance*>(hits.instances, hits.instances + 2), (std::set<Instance*>{Owner(0), Owner(2)}));
  EXPECT_FALSE(hits.overflowed);

  // A long thin box along X misses the sphere above it and finds the far box, unless it is
  // turned away from it; the shapes' own geometry decides, not their bounds.
  EXPECT_EQ(CollisionBoxQuery(V(2.5f, 0, 0), V(3, 0.1f, 0.1f), kNoTurn, &hits), 2u);
  EXPECT_EQ(CollisionBoxQuery(V(2.5f, 0, 0), V(3, 0.1f, 0.1f), Turn(V(0, 0, 1), 2 * kEighthTurn), &hits), 0u);
  EXPECT_EQ(CollisionBoxQuery(V(0.6f, 1.6f, 0), V(0.2f, 0.2f, 0.2f), kNoTurn, &hits), 0u);

  bodies.Remove(far);
  EXPECT_EQ(CollisionBoxQuery(V(5, 0, 0), V(1, 1, 1), kNoTurn, &hits), 0u);
}

TEST(CollisionBoxQueryTest, HitsBeyondTheRoomAreFlaggedNotWritten) {
  test::InstanceDoubles bodies;
  for (int i = 0; i < 40; ++i) bodies.AddBox(V(i * 0.1f, 0, 0), V(0.5f, 0.5f, 0.5f), kNoTurn, Owner(i));
  CollisionBoxHits hits;
  EXPECT_EQ(CollisionBoxQuery(V(2, 0, 0), V(10, 1, 1), kNoTurn, &hits), CollisionBoxHits::kCapacity);
  EXPECT_TRUE(hits.overflowed);
}

// A caller's pick lets a ray, and a sphere swept along it, pass the entries it refuses; the
// next cast without a pick stops at them again.
TEST(CollisionWorldPickTest, ARayAndASweptSpherePassWhatTheCallersPickRefuses) {
  test::InstanceDoubles bodies;
  const CollisionGeomEntry* near = bodies.AddBox(V(3, 0, 0), V(0.5f, 0.5f, 0.5f), kNoTurn, Owner(0));
  bodies.AddBox(V(8, 0, 0), V(0.5f, 0.5f, 0.5f), kNoTurn, Owner(1));
  CollisionWorld& world = GetCollisionWorld();
  const uint32_t flags = rayflags::kEnabled | rayflags::kDynamicSet;
  const EntryPick notNear = {[](const CollisionGeomEntry& entry, void* word) { return &entry != word; },
                             const_cast<CollisionGeomEntry*>(near)};
  const GeomSphere sphere({}, 0.5f);
  for (const Geom* sweep : {static_cast<const Geom*>(nullptr), static_cast<const Geom*>(&sphere)}) {
    SCOPED_TRACE(sweep != nullptr ? "swept sphere" : "ray");
    RayHit hit = {};
    ASSERT_TRUE(world.RayCastPicking(flags, V(0, 0, 0), V(20, 0, 0), &hit, nullptr, sweep, notNear));
    EXPECT_NE(hit.entry, near);
    EXPECT_NEAR(hit.point.x, 7.5f, 1e-2f);
    ASSERT_TRUE(world.RayCast(flags, V(0, 0, 0), V(20, 0, 0), &hit, nullptr, sweep));
    EXPECT_EQ(hit.entry, near);
  }
}

}  // namespace
}  // namespace zyn
