// Bodies against the static world: mesh contacts, their manifolds, handlers and a full
// manifold pool.
#include <gtest/gtest.h>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/contacts/StaticContacts.h"
#include "tests/support/StaticItemFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

// Half the side of the square floor, wide enough that unit shapes near the origin stay far from
// its edges.
constexpr float kFloorHalf = 20.0f;

// Two triangles share the diagonal from vertex 0 to vertex 2. Both are wound counter-clockwise
// seen from above, so their normals point to +z.
packer::StaticMeshSource Floor(uint32_t modelFlags = 0) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{-kFloorHalf, -kFloorHalf, 0}, {kFloorHalf, -kFloorHalf, 0}, {kFloorHalf, kFloorHalf, 0},
                   {-kFloorHalf, kFloorHalf, 0}};
  mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
  mesh.modelFlags = modelFlags;
  return mesh;
}

/// A world with a floor mesh at z = 0 in its collision world.
struct FloorScene {
  explicit FloorScene(uint32_t modelFlags = 0)
      : floor(Floor(modelFlags)), broadPhase(f.world.Collision().GetBroadPhase()) {
    EXPECT_TRUE(f.world.Collision().AddStaticItem(floor.item));
    broadPhase.Update();
  }
  // Declared before the world so that it is destroyed after it: contacts and the collision world
  // refer to this very item by address.
  test::StaticItemFixture floor;
  test::WorldFixture f;
  // Bound to a part of f.world, so it has to stay declared after f.
  zyn::BroadPhase& broadPhase;
};

// A handler that returns false turns the contacts down.
bool Refuse(zyn::ContactPoint*, uint32_t) { return false; }

TEST(StaticContactsTest, ABoxOnTheFloorGetsItsPointsAsOneManifold) {
  FloorScene s;
  // The box has side 1, so at height 0.45 its underside is at -0.05, just below the floor.
  zyn::PhysicsBody* box = test::MakeBox(s.f.world, 2.0f, V(1, 1, 1), V(0, 0, 0.45f));
  zyn::ContactPoint points[zyn::kStaticContactRoom];
  const uint32_t n = zyn::CollideShapeWithStatic(s.f.world, *box->shapes, points, 64);
  ASSERT_GE(n, 4u);
  EXPECT_LE(n, zyn::kStaticContactRoom);
  for (uint32_t i = 0; i < n; ++i) {
    EXPECT_EQ(points[i].staticItem, &s.floor.item);
    // The static side takes the place of A and has no shape, only its item; the normal therefore
    // points from the floor up to the box.
    EXPECT_EQ(points[i].shape1, nullptr);
    EXPECT_EQ(points[i].shape2, box->shapes);
    EXPECT_EQ(points[i].bodyB, box);
    EXPECT_NEAR(points[i].normal.z, 1.0f, 1e-3f) << i;
    EXPECT_LT(points[i].separation, 0.0f);
  }
  // The call above only filled the caller's array. This one goes over the world's bodies and makes
  // manifolds, returning how many; a manifold may keep fewer points than the raw call found.
  EXPECT_EQ(zyn::CollideBodiesWithStatic(s.f.world, 0.1f), 1u);
  const zyn::ContactManifold& m = *s.f.world.Contact(0);
  EXPECT_EQ(m.bodyA, nullptr);
  EXPECT_EQ(m.bodyB, box);
  EXPECT_GE(m.PointCount(), 3u);
  EXPECT_NEAR(m.normal.z, 1.0f, 1e-3f);
}

TEST(StaticContactsTest, SpheresCapsulesAndConvexGeometryMeetTheFloorToo) {
  FloorScene s;
  zyn::PhysicsBody* body = test::MakeBox(s.f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.45f));
  zyn::PhysicsShape& shape = *body->shapes;
  zyn::ContactPoint points[zyn::kStaticContactRoom];
  shape.SetSphere(0.5f, V(0, 0, 0));
  // The centre lies over the floor's shared diagonal: a point from each triangle.
  EXPECT_GE(zyn::CollideShapeWithStatic(s.f.world, shape, points, 8), 1u);
  shape.SetCapsule(0.5f, 2.0f, V(0, 0, 0), zyn::phys::Identity());
  EXPECT_GE(zyn::CollideShapeWithStatic(s.f.world, shape, points, 8), 1u);
  // Replaces the geometry on the collision entry itself, past the shape's own setters. Half a side
  // of 0.5 at height 0.45 again reaches 0.05 below the floor.
  shape.collisionEntry->SetGeometry(new zyn::GeomBox(V(0.5f, 0.5f, 0.5f)), V(0, 0, 0.45f), zyn::phys::Identity(), true);
  const uint32_t n = zyn::CollideShapeWithStatic(s.f.world, shape, points, 8);
  EXPECT_GE(n, 1u);
  for (uint32_t i = 0; i < n; ++i) EXPECT_LT(points[i].separation, 0.0f) << i;
}

TEST(StaticContactsTest, ABoxDroppedOnTheFloorComesToRest) {
  FloorScene s;
  zyn::PhysicsBody* box = test::MakeBox(s.f.world, 1.0f, V(1, 1, 1), V(0, 0, 1.0f));
  for (int step = 0; step < 120; ++step) {
    s.f.world.Step(0.1f, false);
    // The box has moved during the step, so the broad phase is brought up to date before the next
    // one.
    s.broadPhase.Update();
  }
  EXPECT_LE(box->position.z, 0.5f);
  EXPECT_GT(box->position.z, 0.5f - 2.0f * s.f.world.contactSlop);
  EXPECT_NEAR(box->linearVelocity.z, 0.0f, 0.1f);
}

TEST(StaticContactsTest, SwitchedOffItemsAndRefusingHandlersGiveNoManifold) {
  {
    FloorScene off(0x2);
    test::MakeBox(off.f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.45f));
    EXPECT_EQ(zyn::CollideBodiesWithStatic(off.f.world, 0.1f), 0u);
  }
  FloorScene s;
  zyn::PhysicsBody* box = test::MakeBox(s.f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.45f));
  // The floor counts as class 0 here, so the handler is registered for 0 and the box's class.
  s.f.world.SetPairContactHandler(0, box->shapes->collisionClass, &Refuse);
  EXPECT_EQ(zyn::CollideBodiesWithStatic(s.f.world, 0.1f), 0u);
  EXPECT_EQ(s.f.world.ContactCount(), 0u);
}

TEST(StaticContactsTest, AFullManifoldPoolFreezesTheBodyWithoutMakingItFixed) {
  FloorScene s;
  zyn::PhysicsBody* box = test::MakeBox(s.f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.45f));
  // A falling speed to begin with, so that the zero found later can only come from the freeze.
  box->linearVelocity = V(0, 0, -5.0f);
  // Takes manifolds until the pool gives null, so the box's contact finds no room.
  while (s.f.world.AllocContact() != nullptr) {
  }
  EXPECT_EQ(zyn::CollideBodiesWithStatic(s.f.world, 0.1f), 0u);
  // With no manifold the solver cannot hold the box up, so it is stopped instead of sinking. The
  // freeze has a bit of its own, which lets it be undone without losing a fixed bit set by someone
  // else.
  EXPECT_NE(box->flags & zyn::PhysicsBody::kFrozen, 0u);
  EXPECT_EQ(box->flags & zyn::PhysicsBody::kFixed, 0u);
  EXPECT_EQ(box->linearVelocity.z, 0.0f);
  // A later step with room thaws it; an authored fixed bit is never touched.
  s.f.world.ClearContacts();
  // Set while the box is still frozen, to show that thawing clears the frozen bit alone.
  box->flags |= zyn::PhysicsBody::kFixed;
  EXPECT_EQ(zyn::CollideBodiesWithStatic(s.f.world, 0.1f), 1u);
  EXPECT_EQ(box->flags & zyn::PhysicsBody::kFrozen, 0u);
  EXPECT_NE(box->flags & zyn::PhysicsBody::kFixed, 0u);
}

}  // namespace
