// The physics world's collision world: its box queries, and casts that meet the shapes and
// the static scene through the filters the world installs.
#include <gtest/gtest.h>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldQueryFilters.h"
#include "tests/support/StaticItemFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Ray bits the shape-class rules read: box shapes answer casts with this one...
constexpr uint32_t kRayBoxes = 0x1000;
/// ...and shapes of collision class 1 casts with this one.
constexpr uint32_t kRayClassOne = 0x200000;
/// The dynamic-set bit the casts below use.
constexpr uint32_t kRayDynamic = 0x80;
/// A static-set bit, and the static filter byte bit that refuses casts without bit 29.
constexpr uint32_t kRayStatic = 0x2;
constexpr uint8_t kModelNeedsBit29 = 0x40;

// The filter byte travels with the mesh, so two walls that differ only in distance and in this
// byte can answer the same cast differently.
packer::StaticMeshSource WallAtX(float x, uint8_t filterByte) {
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, x, 10.0f);
  mesh.filterByte = filterByte;
  return mesh;
}

TEST(WorldQueriesTest, BoxQueriesAnswerShapesAndTheirEntries) {
  test::WorldFixture f;
  zyn::PhysicsBody* near = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  // This box spans 0.7 to 1.7 in x and the first one -0.5 to 0.5, so both lie inside the query
  // from -1 to 2, while the third, near 40, is far outside.
  zyn::PhysicsBody* also = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(1.2f, 0, 0));
  test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(40, 0, 0));
  zyn::PhysicsShape* shapes[8];
  const uint32_t n = f.world.QueryShapesInBox(V(-1, -1, -1), V(2, 1, 1), shapes, 8);
  ASSERT_EQ(n, 2u);
  // Either order is accepted, as the query promises none.
  EXPECT_TRUE((shapes[0] == near->shapes && shapes[1] == also->shapes) ||
              (shapes[1] == near->shapes && shapes[0] == also->shapes));
  zyn::CollisionGeomEntry* entries[8];
  ASSERT_EQ(f.world.QueryObjectsInBox(V(-1, -1, -1), V(2, 1, 1), entries, 8), 2u);
  // The entry's owner word leads back to the shape. Both queries must also list their results in
  // the same order for this to hold.
  EXPECT_EQ(static_cast<zyn::PhysicsShape*>(entries[0]->owner), shapes[0]);
  // The capacity holds.
  EXPECT_EQ(f.world.QueryShapesInBox(V(-1, -1, -1), V(2, 1, 1), shapes, 1), 1u);
  EXPECT_EQ(f.world.QueryShapesInBox(V(10, 10, 10), V(11, 11, 11), shapes, 8), 0u);
}

TEST(WorldQueriesTest, CastsSeeShapesByTheirCollisionClass) {
  test::WorldFixture f;
  zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(5, 0, 0));
  zyn::RayHit hit;
  const uint32_t flags = zyn::rayflags::kEnabled | kRayDynamic | kRayBoxes | kRayClassOne;
  ASSERT_TRUE(f.world.Collision().RayCast(flags, V(0, 0, 0), V(10, 0, 0), &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, zyn::kRayHitDynamic);
  EXPECT_EQ(hit.entry, box->shapes->collisionEntry);
  // An edge of 2 centred at x = 5 puts the near face at 4.
  EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
  // Class 1 shapes do not answer casts without their bit, whatever the entry.
  EXPECT_FALSE(f.world.Collision().RayCast(flags & ~kRayClassOne, V(0, 0, 0), V(10, 0, 0), &hit, nullptr, nullptr));
  // The flags stay as in the refused cast and only the class changes, so the hit shows that the
  // missing bit matters to class 1 alone.
  box->shapes->SetCollisionClass(7);
  EXPECT_TRUE(f.world.Collision().RayCast(flags & ~kRayClassOne, V(0, 0, 0), V(10, 0, 0), &hit, nullptr, nullptr));
}

TEST(WorldQueriesTest, CastsMeetTheStaticSceneThroughItsModelWords) {
  // Both static items are declared before the world that is given pointers to them, so they are
  // destroyed after it.
  test::StaticItemFixture open(WallAtX(3.0f, 0));
  test::StaticItemFixture guarded(WallAtX(2.0f, kModelNeedsBit29));
  test::WorldFixture f;
  ASSERT_TRUE(f.world.Collision().AddStaticItem(open.item));
  ASSERT_TRUE(f.world.Collision().AddStaticItem(guarded.item));
  f.world.Step(0.0f, false);
  zyn::RayHit hit;
  // The nearer wall's model refuses casts without bit 29: the cast goes on to the farther.
  ASSERT_TRUE(f.world.Collision().RayCast(zyn::rayflags::kEnabled | kRayStatic, V(0, 0, 0), V(10, 0, 0), &hit,
                                          nullptr, nullptr));
  EXPECT_EQ(hit.kind, zyn::kRayHitStatic);
  EXPECT_EQ(hit.staticItem, &open.item);
  // The farther wall stands at 3 on a cast of length 10. A hit on the guarded wall would give 0.2.
  EXPECT_NEAR(hit.fraction, 0.3f, 1e-4f);
}

TEST(WorldQueriesTest, TheGameCastsReachTheWorldPutInForceUntilItIsGone) {
  zyn::SimpleRayHit hit;
  const uint32_t flags = zyn::rayflags::kEnabled | kRayDynamic | kRayBoxes | kRayClassOne;
  {
    test::WorldFixture f;
    zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(5, 0, 0));
    // Nothing here takes the world out again. Its own destruction has to do that, or the cast
    // after this block would reach a destroyed world.
    zyn::UseGameCollisionWorld(&f.world.Collision());
    ASSERT_TRUE(zyn::RayCastGameWorld(flags, V(0, 0, 0), V(10, 0, 0), &hit, nullptr));
    EXPECT_EQ(hit.hit.entry, box->shapes->collisionEntry);
  }
  // The world took itself out of force when it went: the standing world has no shapes.
  EXPECT_FALSE(zyn::RayCastGameWorld(flags, V(0, 0, 0), V(10, 0, 0), &hit, nullptr));
}

// Refuses without looking at its arguments, so a row that installs it can fail only by way of the
// class filter.
bool RefuseEveryPair(int32_t, zyn::PhysicsShape*, zyn::PhysicsShape*) { return false; }

// Each row after the first changes one thing about a pair that would pass. The first row is
// therefore the control: if it fails, the refusals below prove nothing.
TEST(WorldQueriesTest, TheSweepFilterPassesOnlyShapesTheSweptOneCouldTouch) {
  enum class Setup { kPlain, kApart, kNoPairs, kItself, kSameBody, kJointed, kBodilessWithWorldJoint, kClassFilter, kBodiesOnlyStatic };
  struct Row {
    const char* name;
    Setup setup;
    bool passes;
  };
  const Row rows[] = {
      {"an overlapping shape of another body", Setup::kPlain, true},
      {"boxes apart", Setup::kApart, false},
      {"the other takes no dynamic pairs", Setup::kNoPairs, false},
      {"the swept shape itself", Setup::kItself, false},
      {"another shape of the same body", Setup::kSameBody, false},
      {"bodies held apart by a joint", Setup::kJointed, false},
      {"a body-less shape, the body jointed to the world", Setup::kBodilessWithWorldJoint, false},
      {"the class filter refuses", Setup::kClassFilter, false},
      {"a body's shape to a sweep of the static world only", Setup::kBodiesOnlyStatic, false},
  };
  for (const Row& row : rows) {
    test::WorldFixture f;
    zyn::PhysicsBody* swept = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(0, 0, 0));
    // At 1 the boxes, each of edge 2, overlap from x = 0 to 1. At 9 the other starts at x = 8,
    // well clear of the swept box, which ends at 1.
    zyn::PhysicsBody* other = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(row.setup == Setup::kApart ? 9.0f : 1.0f, 0, 0));
    zyn::PhysicsShape* target = other->shapes;
    switch (row.setup) {
      case Setup::kNoPairs:
        // Passes the static flag alone, which leaves the entry without the one for dynamic pairs;
        // the boxes still overlap.
        target->collisionEntry->SetFlags(zyn::CollisionGeomEntry::kTestsStatic);
        break;
      case Setup::kItself:
        target = swept->shapes;
        break;
      case Setup::kSameBody:
        target = f.world.AllocShape();
        // The sphere lies over the swept box, so only the shared body can be the reason to refuse
        // it.
        target->SetSphere(1.0f, V(0.5f, 0, 0));
        swept->AttachShape(target);
        break;
      case Setup::kJointed:
        f.world.AllocJoint()->AttachBodies(swept, other);
        break;
      case Setup::kBodilessWithWorldJoint:
        // The other body goes first, so that the body-less box below is the only target. That box
        // spans 0.5 to 1.5 in x and overlaps the swept one.
        f.world.RemoveBody(other);
        target = f.world.AllocShape();
        target->SetBox(V(1, 1, 1), V(1, 0, 0), zyn::phys::Identity());
        // A null side joins the body to the world. A shape without a body counts as part of the
        // world, so the pair is treated as jointed.
        f.world.AllocJoint()->AttachBodies(nullptr, swept);
        break;
      case Setup::kClassFilter:
        // Both boxes are of class 1, so the filter is installed for the pair (1, 1).
        f.world.SetPairFilter(1, 1, &RefuseEveryPair);
        break;
      default:
        break;
    }
    // Built after the switch, so that the filter sees the finished setup. The bounds passed here
    // are what the target is tested against, and the last value limits the sweep to the static
    // world.
    zyn::SweepPairContext context{&f.world, swept->shapes, swept->shapes->collisionEntry->ComputeBounds(),
                                  row.setup == Setup::kBodiesOnlyStatic};
    EXPECT_EQ(zyn::SweepPairFilter(target->collisionEntry, &context), row.passes) << row.name;
  }
}

}  // namespace
