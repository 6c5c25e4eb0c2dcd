/*
 * Checks collision entries from their allocation in a pool to their removal from the broad phase.
 * Each world sets up its own broad phase and a pool that uses it. An entry is given a shape and a
 * pose; when the last argument of the setter is true it is placed at once, otherwise it has no
 * handle until Place succeeds. The tests then read the box on the entry's handle together with the
 * sizes derived from the shape. Later tests cover sweeps against the placed entries, bounds of
 * plain vertex lists, surface areas and flags.
 */
#include "engine/collision/CollisionGeomEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/collision/CollisionEntryPool.h"
#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

constexpr Quaternion kIdentity = {0, 0, 0, 1};

/// A pool over a broad phase of its own, put in force for the test.
struct EntryWorld {
  explicit EntryWorld(uint32_t broadPhaseCapacity = 16, uint32_t entries = 8)
      : broadPhase({broadPhaseCapacity, broadPhaseCapacity, 0}), use(EntryBroadPhaseSlot(), broadPhase), pool(entries) {}
  // The order of these three members matters. The broad phase is built first and put in force
  // before the pool is made, and in reverse the pool goes first, while the broad phase its entries
  // are placed in still exists.
  BroadPhase broadPhase;
  ScopedService<EntryBroadPhase> use;
  CollisionEntryPool pool;
};

void ExpectBox(const Aabb& box, const Vector3& minimum, const Vector3& maximum) {
  EXPECT_NEAR(box.minimum.x, minimum.x, 1e-4f);
  EXPECT_NEAR(box.minimum.y, minimum.y, 1e-4f);
  EXPECT_NEAR(box.minimum.z, minimum.z, 1e-4f);
  EXPECT_NEAR(box.maximum.x, maximum.x, 1e-4f);
  EXPECT_NEAR(box.maximum.y, maximum.y, 1e-4f);
  EXPECT_NEAR(box.maximum.z, maximum.z, 1e-4f);
}

TEST(CollisionGeomEntryTest, BoundsByType) {
  EntryWorld world;
  CollisionGeomEntry* sphere = world.pool.AllocEntry();
  sphere->SetSphere(2.0f, Make(0, 0, 0), true);
  // The box is one unit larger than the shape on each side: radius 2 gives 3. The other primitive
  // shapes in this test carry the same margin.
  ExpectBox(sphere->handle->box, Make(-3, -3, -3), Make(3, 3, 3));
  EXPECT_NEAR(sphere->volume, 4.1887902f * 8, 1e-4f);

  // A moving body-less sphere spans its previous and current positions.
  sphere->flags |= CollisionGeomEntry::kMovingBodyless;
  sphere->SetSphereRadius(1.0f);
  sphere->SetPose(Make(0, 0, 0), Make(10, 0, 0));
  // With radius 1 and the margin of 1, the box runs from 0 - 2 to 10 + 2 along x.
  ExpectBox(sphere->handle->box, Make(-2, -2, -2), Make(12, 2, 2));

  CollisionGeomEntry* capsule = world.pool.AllocEntry();
  capsule->SetCapsule(1.0f, 4.0f, Make(0, 0, 0), kIdentity, true);
  // The length of 4 lies along z and leaves out the round ends: 2 for half of it, 1 for the radius
  // and 1 for the margin make 5.
  ExpectBox(capsule->handle->box, Make(-2, -2, -5), Make(2, 2, 5));

  CollisionGeomEntry* box = world.pool.AllocEntry();
  box->SetBox(Make(2, 2, 2), Make(0, 0, 0), kIdentity, true);
  const float unturned = box->handle->box.maximum.x;
  const float volume = box->volume, radius = box->radius;
  // An eighth of a turn about z widens the half extent from 1 to about 1.414, so the box grows by
  // 0.414. Volume and radius must not depend on the turn.
  box->SetBox(Make(2, 2, 2), Make(0, 0, 0), Quaternion::FromAxisAngle(Make(0, 0, 1), 0.7853982f), true);
  EXPECT_GT(box->handle->box.maximum.x, unturned + 0.3f);
  EXPECT_EQ(box->volume, volume);
  EXPECT_EQ(box->radius, radius);

  CollisionGeomEntry* plane = world.pool.AllocEntry();
  plane->type = kEntryPlane;
  ASSERT_TRUE(plane->Place(Make(0, 0, 0), kIdentity, 0));
  EXPECT_EQ(plane->handle->box.minimum.x, -kMaxFloat);
  EXPECT_EQ(plane->handle->box.maximum.z, kMaxFloat);
  // One handle for each of the four entries, although several were set more than once: a new shape
  // or pose must not leave an old handle behind.
  EXPECT_EQ(world.broadPhase.HandleCount(), 4u);
}

TEST(CollisionGeomEntryTest, NonFinitePosesChangeNothing) {
  EntryWorld world;
  CollisionGeomEntry* entry = world.pool.AllocEntry();
  entry->SetSphere(1.0f, Make(1, 2, 3), true);
  const Aabb before = entry->handle->box;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The previous position is finite and only the current one is not, yet the pose is refused as a
  // whole. Taking half of it would show below as a changed previousPosition.
  entry->SetPose(Make(0, 0, 0), Make(nan, 0, 0));
  entry->SetPosition(Make(0, std::numeric_limits<float>::infinity(), 0));
  EXPECT_EQ(entry->position.x, 1.0f);
  EXPECT_EQ(entry->previousPosition.y, 2.0f);
  EXPECT_EQ(entry->handle->box.minimum.x, before.minimum.x);
  entry->SetPosition(Make(5, 5, 5));
  // SetPosition keeps the old position as the previous one. The refused calls left no trace, so
  // that is still 1. The box spans the new position alone, as this entry lacks the moving
  // body-less flag.
  EXPECT_EQ(entry->previousPosition.x, 1.0f);
  ExpectBox(entry->handle->box, Make(3, 3, 3), Make(7, 7, 7));
}

TEST(CollisionGeomEntryTest, APlacementTheBroadPhaseCannotTakeFails) {
  EntryWorld world(1);
  CollisionGeomEntry* first = world.pool.AllocEntry();
  CollisionGeomEntry* second = world.pool.AllocEntry();
  first->SetSphere(1.0f, Make(0, 0, 0), false);
  second->SetSphere(1.0f, Make(5, 0, 0), false);
  EXPECT_TRUE(first->Place(first->position, kIdentity, 0));
  EXPECT_FALSE(second->Place(second->position, kIdentity, 0));
  EXPECT_EQ(second->handle, nullptr);
  // Placing again replaces the handle rather than taking a second one.
  EXPECT_TRUE(first->Place(Make(1, 0, 0), kIdentity, 0));
  // A free-typed entry is never inserted.
  CollisionGeomEntry* free = world.pool.AllocEntry();
  // Success does not promise a handle: a free entry answers true and stays out of the broad phase.
  EXPECT_TRUE(free->Place(Make(0, 0, 0), kIdentity, 0));
  EXPECT_EQ(free->handle, nullptr);
}

TEST(CollisionGeomEntryTest, ConvexEntriesTakeTheirSizeFromTheBroadPhase) {
  EntryWorld world;
  CollisionGeomEntry* entry = world.pool.AllocEntry();
  // The entry takes over the geometry and deletes it when it is freed. GeomBox takes half extents,
  // so 3 becomes a size of 6 along z, and the box fits the shape without the margin of 1.
  entry->SetGeometry(new GeomBox(Make(1, 1.5f, 3)), Make(10, 0, 0), kIdentity, true);
  ExpectBox(entry->handle->box, Make(9, -1.5f, -3), Make(11, 1.5f, 3));
  EXPECT_NEAR(entry->size.z, 6.0f, 1e-5f);
  EXPECT_NEAR(entry->radius, 1.0f, 1e-5f);
  EXPECT_NEAR(entry->volume, 36.0f, 1e-3f);
  // Half of the diagonal: the root of 1 + 2.25 + 9 is 3.5. The radius above is the smallest half
  // extent and the volume is 2 * 3 * 6.
  EXPECT_NEAR(entry->GetBoundingSize(), 3.5f, 1e-5f);

  CollisionGeomEntry* box = world.pool.AllocEntry();
  box->SetBox(Make(2, 3, 6), Make(0, 0, 0), kIdentity, false);
  // SetBox takes full sizes, and here the whole diagonal counts: the root of 4 + 9 + 36 is 7,
  // twice the answer of the convex entry of the same size.
  EXPECT_NEAR(box->GetBoundingSize(), 7.0f, 1e-5f);
  world.pool.FreeEntry(entry);  // deletes the geometry
  EXPECT_EQ(world.broadPhase.HandleCount(), 0u);
}

TEST(CollisionGeomEntryTest, GeometryForAnEntry) {
  EntryWorld world;
  CollisionGeomEntry* capsule = world.pool.AllocEntry();
  capsule->SetCapsule(0.5f, 2.0f, Make(0, 0, 4), kIdentity, false);
  auto shape = capsule->CreateGeom();
  ASSERT_NE(shape, nullptr);
  // The centre at 4, half the length and the radius add up to 4 + 1 + 0.5. Sideways only the
  // radius counts.
  EXPECT_NEAR(shape->Support(Make(0, 0, 1)).z, 5.5f, 1e-3f);
  EXPECT_NEAR(shape->Support(Make(1, 0, 0)).x, 0.5f, 1e-3f);
  CollisionGeomEntry* plane = world.pool.AllocEntry();
  plane->type = kEntryPlane;
  EXPECT_EQ(plane->CreateGeom(), nullptr);
}

TEST(CollisionGeomEntryTest, ThePoolLinksResetsAndRunsDry) {
  EntryWorld world(16, 2);
  CollisionGeomEntry* a = world.pool.AllocEntry();
  CollisionGeomEntry* b = world.pool.AllocEntry();
  EXPECT_EQ(world.pool.AllocEntry(), nullptr);
  // New entries go to the front of the active list, so the last one allocated is its head.
  EXPECT_EQ(world.pool.ActiveHead(), b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(world.pool.ActiveCount(), 2u);
  EXPECT_EQ(a->type, kEntryFree);
  EXPECT_EQ(a->flags, 15);
  EXPECT_EQ(a->broadPhase, &world.broadPhase);
  a->SetSphere(1, Make(0, 0, 0), true);
  world.pool.FreeEntry(nullptr);
  // Removes the head, so a has to become the new head and lose its link back. The freed entry also
  // lets go of its broad phase.
  world.pool.FreeEntry(b);
  EXPECT_EQ(world.pool.ActiveHead(), a);
  EXPECT_EQ(a->previous, nullptr);
  EXPECT_EQ(b->broadPhase, nullptr);
  world.pool.FreeEntry(a);
  EXPECT_EQ(world.pool.ActiveCount(), 0u);
  EXPECT_EQ(world.broadPhase.HandleCount(), 0u);
  EXPECT_NE(world.pool.AllocEntry(), nullptr);
}

bool RefuseAll(CollisionGeomEntry*, void*) { return false; }

TEST(CollisionGeomEntryTest, GeometrySweepsHitTheNearestEntry) {
  EntryWorld world;
  CollisionGeomEntry* far = world.pool.AllocEntry();
  far->SetSphere(1.0f, Make(10, 0, 0), true);
  CollisionGeomEntry* near = world.pool.AllocEntry();
  near->SetBox(Make(2, 2, 2), Make(5, 0, 0), kIdentity, true);
  GeomSphere ball(Make(0, 0, 0), 0.5f);
  float fraction = 1.0f;
  Vector3 point, normal;
  EXPECT_EQ(world.pool.SweepGeom(ball, Make(0, 0, 0), Make(20, 0, 0), nullptr, &point, &normal, &fraction), near);
  // The box's near face is at x = 4 and the ball's radius is 0.5, so they touch after 3.5 of the
  // 20 units. The far sphere would only be met at 8.5.
  EXPECT_NEAR(fraction * 20.0f, 3.5f, 0.2f);  // the sweep refines only to its coarse tolerance of 1
  EXPECT_LT(normal.x, -0.9f);

  const EntrySweepFilter refuse{RefuseAll, nullptr, nullptr};
  // The first sweep wrote the fraction of its hit here, so the full length is set again before the
  // second.
  fraction = 1.0f;
  EXPECT_EQ(world.pool.SweepGeom(ball, Make(0, 0, 0), Make(20, 0, 0), &refuse, &point, &normal, &fraction), nullptr);
}

TEST(CollisionGeomEntryTest, VertexListBounds) {
  const float floats[] = {0, 0, 0, 1, 2, 3, -1, 5, 0};
  Matrix shift;
  shift.BuildTranslation(Make(10, 0, 0));
  Vector3 low, high;
  ComputeVertexBounds({3, false, floats}, shift, &low, &high);
  // The matrix is applied before the bounds are taken: the lowest x is -1 + 10.
  EXPECT_EQ(low.x, 9.0f);
  EXPECT_EQ(high.y, 5.0f);
  const int16_t shorts[] = {-4, 0, 7, 2, 1, -3};
  // The second field selects 16-bit coordinates, which get the same shift: -4 + 10 = 6.
  ComputeVertexBounds({2, true, shorts}, shift, &low, &high);
  EXPECT_EQ(low.x, 6.0f);
  EXPECT_EQ(high.z, 7.0f);
  ComputeVertexBounds({0, false, floats}, shift, &low, &high);
  // No vertices leave the bounds inverted, with low above high, so a caller can tell an empty list
  // from a single point.
  EXPECT_GT(low.x, high.x);
}

TEST(CollisionGeomEntryTest, SurfaceAreasAndFlags) {
  EntryWorld world;
  CollisionGeomEntry* box = world.pool.AllocEntry();
  box->SetBox(Make(1, 2, 3), Make(0, 0, 0), kIdentity, true);
  EXPECT_FLOAT_EQ(box->GetSurfaceArea(), 22.0f);
  CollisionGeomEntry* capsule = world.pool.AllocEntry();
  capsule->SetCapsule(1.0f, 4.0f, Make(0, 0, 0), kIdentity, false);
  // The side gives 2 * pi * 1 * 4 and the two round ends together 4 * pi, which makes 2 * pi * 6.
  EXPECT_FLOAT_EQ(capsule->GetSurfaceArea(), 6.2831855f * 6.0f);
  CollisionGeomEntry* sphere = world.pool.AllocEntry();
  sphere->SetSphere(2.0f, Make(0, 0, 0), false);
  EXPECT_FLOAT_EQ(sphere->GetSurfaceArea(), 12.566371f * 4.0f);
  // A body-less shape placed as not moving loses that bit once it moves.
  ASSERT_TRUE(sphere->Place(sphere->position, kIdentity, 0x1));
  EXPECT_EQ(sphere->handle->flags & 0x1u, 0x1u);
  // Flags without the moving bit leave the handle as it is, so it is that bit, not the call
  // itself, that clears the mark below.
  sphere->SetFlags(CollisionGeomEntry::kNewFlags);
  EXPECT_EQ(sphere->handle->flags & 0x1u, 0x1u);
  sphere->SetFlags(CollisionGeomEntry::kNewFlags | CollisionGeomEntry::kMovingBodyless);
  EXPECT_EQ(sphere->flags, CollisionGeomEntry::kNewFlags | CollisionGeomEntry::kMovingBodyless);
  EXPECT_EQ(sphere->handle->flags & 0x1u, 0u);
}

}  // namespace
}  // namespace zyn
