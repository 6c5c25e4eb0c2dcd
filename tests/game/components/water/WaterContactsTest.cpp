// Water contacts: the batches (one volume each, 64 contacts, 16 batches), removal, gathering
// from a volume's box, the floating and the current's push, the water clock and the tracked
// points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "tests/game/components/water/WaterFixture.h"

namespace water_test {
namespace {

// Contacts go only into the newest batch, and only while that batch belongs to the same volume and
// has room. 65 pool contacts therefore make batch 0 with 64 and batch 1 with 1, and the pond opens
// batch 2 although batch 1 has 63 places left.
TEST(WaterContacts, EachVolumeFillsItsOwnBatchesAndTheSeventeenthIsDropped) {
  WaterScene scene;
  zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f);
  zyn::WaterVolume& pond = scene.Volume(2, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f);
  zyn::Instance& crate = scene.Owner(20);
  zyn::PhysicsShape& part = *scene.Body(crate, {0, 0, 0, 0})->shapes;
  for (uint32_t i = 0; i < zyn::WaterContactBatch::kCapacity + 1; ++i) zyn::AddWaterContact(pool, part);
  zyn::AddWaterContact(pond, part);
  // The pointer is taken once and read again after processing, so the test also relies on the
  // batches staying at one address.
  const zyn::WaterContactBatch* batches = zyn::WaterContactBatches();
  EXPECT_EQ(zyn::HighestWaterBatch(), 2u);
  EXPECT_EQ(batches[0].volume, &pool);
  EXPECT_EQ(batches[0].count, 64u);
  EXPECT_EQ(batches[1].volume, &pool);
  EXPECT_EQ(batches[1].count, 1u);
  EXPECT_EQ(batches[2].volume, &pond);
  EXPECT_EQ(batches[2].count, 1u);
  // Fill all sixteen: the next contact finds no room.
  while (zyn::HighestWaterBatch() < zyn::kWaterBatchCount - 1 || batches[15].count < 64) zyn::AddWaterContact(pond, part);
  zyn::AddWaterContact(pond, part);
  // The pool still has 63 places in batch 1, but an earlier batch is not reopened once another
  // volume has started one, so this contact is dropped as well.
  zyn::AddWaterContact(pool, part);
  const zyn::WaterContactTotals totals = zyn::ProcessWaterContacts();
  EXPECT_EQ(totals.dropped, 2u);
  // The pond fills batches 2 to 15, so the sum is 64 + 1 + 14 x 64 = 961.
  EXPECT_EQ(totals.contacts, 64u + 1u + 14u * 64u) << "batch 1 holds one: the pond took the next";
  // The next frame starts again at batch 0.
  zyn::AddWaterContact(pool, part);
  EXPECT_EQ(zyn::HighestWaterBatch(), 0u);
  EXPECT_EQ(batches[0].volume, &pool);
  EXPECT_EQ(batches[0].count, 1u);
  // Batch 1 belonged to the pool in the first round. A null volume shows that processing cleared
  // the owner of each batch it had used, not just the first.
  EXPECT_EQ(batches[1].volume, nullptr);
}

// The two owners alternate, so the removal has to close two separate gaps. Filling a gap with the
// last contact would leave d before b, and the order check would fail.
TEST(WaterContacts, RemovingAnInstanceKeepsTheOtherContactsInOrder) {
  WaterScene scene;
  zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f);
  zyn::Instance& crate = scene.Owner(20);
  zyn::Instance& barrel = scene.Owner(21);
  zyn::PhysicsShape* a = scene.Body(crate, {1, 0, 0, 0})->shapes;
  zyn::PhysicsShape* b = scene.Body(barrel, {2, 0, 0, 0})->shapes;
  zyn::PhysicsShape* c = scene.Body(crate, {3, 0, 0, 0})->shapes;
  zyn::PhysicsShape* d = scene.Body(barrel, {4, 0, 0, 0})->shapes;
  for (zyn::PhysicsShape* part : {a, b, c, d}) zyn::AddWaterContact(pool, *part);
  zyn::RemoveWaterContacts(crate);
  const zyn::WaterContactBatch& batch = zyn::WaterContactBatches()[0];
  ASSERT_EQ(batch.count, 2u);
  EXPECT_EQ(batch.contacts[0].part, b);
  EXPECT_EQ(batch.contacts[1].part, d);
  // The position of d shows that the whole contact moved from index 3 to index 1, not only its
  // part pointer.
  EXPECT_EQ(batch.contacts[1].position.x, 4.0f);
}

TEST(WaterContacts, GatheringTakesTheOwnedBodiesInTheBox) {
  WaterScene scene;
  zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {10, 10, 10, 0}, 5.0f);
  zyn::Instance& crate = scene.Owner(20);
  scene.Body(crate, {2, 0, 0, 0});
  scene.Body(crate, {40, 0, 0, 0});                                       // outside the box
  // This body lies inside the box at x 3, so only its lack of an owner record can keep it out of
  // the count.
  test::MakeBox(scene.physics.world, 1.0f, {1, 1, 1, 0}, {3, 0, 0, 0});  // no owner record
  zyn::UpdateWaterVolume(pool, &scene.physics.world);
  EXPECT_EQ(zyn::WaterContactBatches()[0].count, 1u);
  // Contacts stay in the batches until they are processed or cleared. Without this the crate's
  // contact would still be counted in the checks below.
  zyn::ClearWaterContacts();

  // Half extents of zero mean the volume has no box, and gathering then finds nothing.
  zyn::WaterVolume& boxless = scene.Volume(2, {0, 0, 0, 0}, {0, 0, 0, 0}, 5.0f);
  zyn::UpdateWaterVolume(boxless, &scene.physics.world);
  EXPECT_EQ(zyn::WaterContactBatches()[0].count, 0u);
  // The component is made only now, so the first gathering above also shows that a volume without
  // one does gather. It is found by the owner's slot and unique id together.
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(pool.owner->handle.slotIndex, pool.owner->handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  collide->flags |= zyn::CollideComponent::kCollisionOff;
  // The crate at x 2 is still inside the pool's box, so the flag alone accounts for the zero.
  zyn::UpdateWaterVolume(pool, &scene.physics.world);
  EXPECT_EQ(zyn::WaterContactBatches()[0].count, 0u) << "a volume whose collision is off gathers nothing";
  zyn::RemoveCollideComponent(pool.owner->handle.slotIndex, pool.owner->handle.uniqueId);
}

// Both bodies lie on the x axis short of the sink at x 100, so the flow at each of them runs along
// +x and only their speeds differ.
TEST(WaterContacts, ACurrentPushesOnlyBodiesSlowerThanItsFlow) {
  WaterScene scene;
  zyn::WaterVolume& river = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f, 4.0f, {100, 0, 0, 0});
  river.noLevel = 1;  // a current, not a pool
  zyn::Instance& log = scene.Owner(20);
  zyn::PhysicsBody* still = scene.Body(log, {-10, 0, 0, 0});
  zyn::PhysicsBody* riding = scene.Body(log, {10, 0, 0, 0});
  // The speed equals the current's strength of 4, the limit case: a body has to be slower than the
  // flow to be pushed.
  riding->linearVelocity = {4.0f, 0.0f, 0.0f, 0.0f};  // already moving with the flow
  // The update gathers the contacts and starts their flow jobs, and processing then applies the
  // forces, so the two calls must come in this order.
  zyn::UpdateWaterVolumes(0.0f, &scene.physics.world);
  const zyn::WaterContactTotals totals = zyn::ProcessWaterContacts();
  EXPECT_EQ(totals.contacts, 2u);
  EXPECT_EQ(totals.pushed, 1u);
  EXPECT_EQ(totals.flowing, 2u) << "both met the flow";
  // The two force fields are added so that the check holds whichever of them the push is written
  // to.
  EXPECT_GT(still->userForce.x + still->forceSum.x, 0.0f);
  EXPECT_EQ(riding->userForce.x + riding->forceSum.x, 0.0f);
}

TEST(WaterContacts, StillWaterFloatsBodiesAndKeepsThemAwakeWhileTheLevelMoves) {
  WaterScene scene;
  zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f);
  zyn::Instance& crate = scene.Owner(20);
  // The unit box spans z 9.3 to 10.3 and the level starts at 10, so the surface cuts through it.
  zyn::PhysicsBody* body = scene.Body(crate, {0, 0, 9.8f, 0});
  // The body is put to sleep first, so being awake afterwards can only come from the water.
  body->Sleep();
  pool.targetLevel = 12.0f;  // the level is moving: quiet frames 0
  zyn::UpdateWaterVolumes(0.0f, &scene.physics.world);
  EXPECT_EQ(pool.quietFrames, 0);
  zyn::WaterContactTotals totals = zyn::ProcessWaterContacts();
  EXPECT_FALSE(body->IsAsleep());
  EXPECT_EQ(totals.floated, 1u);
  EXPECT_EQ(totals.flowing, 0u) << "still water has no flow";
  EXPECT_GT(body->userForce.z + body->forceSum.z, 0.0f) << "buoyancy lifts the half-sunk box";

  // Long still water lets bodies sleep.
  pool.targetLevel = pool.level;
  // The count is set straight to the limit, which saves running that many still frames.
  pool.quietFrames = zyn::kWaterWakeFrames;
  // The first half of the test woke the body, so it has to be put to sleep again.
  body->Sleep();
  zyn::UpdateWaterVolumes(0.0f, &scene.physics.world);
  zyn::ProcessWaterContacts();
  EXPECT_TRUE(body->IsAsleep());
  // Quiet frames stop counting at 30000.
  pool.quietFrames = zyn::kMaxQuietFrames;
  // Without a physics world nothing is gathered, and the call only advances the volume's own
  // state. The count starts at its cap and must not go past it.
  zyn::UpdateWaterVolume(pool, nullptr);
  EXPECT_EQ(pool.quietFrames, zyn::kMaxQuietFrames);
}

TEST(WaterContacts, TheWaterClockWrapsAndTrackedPointsKeepTheirFlagAtTheSurface) {
  WaterScene scene;
  // The clock is reached by reference and shared by all volumes. Starting 0.1 before the wrap and
  // stepping 0.25 leaves 0.15, so the remainder is carried over: a clock reset to 0 would fail the
  // check.
  zyn::WaveClock() = zyn::kWaterClockWrap - 0.1f;
  zyn::UpdateWaterVolumes(0.25f, nullptr);
  EXPECT_NEAR(zyn::WaveClock(), 0.15f, 0.05f);
  // The clock outlives the scene, so it is put back to 0 by hand.
  zyn::WaveClock() = 0.0f;

  zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 50, 0}, 10.0f);
  zyn::Instance& buoy = scene.Owner(20);
  zyn::Instance& gone = scene.Owner(21);
  ASSERT_TRUE(zyn::TrackWaterPoint(buoy, *pool.owner, 10.0f));
  ASSERT_TRUE(zyn::TrackWaterPoint(gone, *pool.owner, 3.0f));
  zyn::UpdateWaterTrackedPoints();
  // The reference stays good to the end of the level checks because nothing is removed from the
  // list before then.
  const zyn::TrackedWaterPoint& entry = zyn::TrackedWaterPoints()[0];
  EXPECT_EQ(entry.aboveSurface, 0) << "exactly at the surface: unchanged";
  pool.level = 9.0f;
  zyn::UpdateWaterTrackedPoints();
  EXPECT_EQ(entry.aboveSurface, 1);
  // The same equality as at the start, now with the flag at 1. Together the two checks show that
  // the flag is held at the surface, not worked out as either side.
  pool.level = 10.0f;
  zyn::UpdateWaterTrackedPoints();
  EXPECT_EQ(entry.aboveSurface, 1) << "exactly at the surface: unchanged";
  pool.level = 11.0f;
  zyn::UpdateWaterTrackedPoints();
  EXPECT_EQ(entry.aboveSurface, 0);
  // Freeing the slot does not touch the list; the next update finds the instance gone and drops
  // its entry.
  zyn::FreeInstanceSlot(gone.handle.slotIndex);
  zyn::UpdateWaterTrackedPoints();
  EXPECT_EQ(zyn::TrackedWaterPointCount(), 1u);
  EXPECT_EQ(zyn::TrackedWaterPoints()[0].point, &buoy);
}

}  // namespace
}  // namespace water_test
