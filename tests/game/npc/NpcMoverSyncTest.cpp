// Keeping an NPC's mover on its instance (creation, warps, drift, pushes, frames, arrival,
// stuck reasons) and its path probes (routes held against walk and link counts, lengths and
// a danger sphere; clear standing points) over a scripted navigation.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/components/projectiles/ProjectileNpcMotion.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcProjectileMotion.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcMoverFixture.h"

namespace {

using zyn::NavRoute;
using zyn::NavRouteEntry;
using zyn::Vector3;

// A strafe of a set distance and side that counts its advances.
class FakeStrafe final : public NpcStrafeController {
 public:
  // Sums the seconds instead of counting calls, so a test can tell from `advanced` which calls got
  // through: three steps of 0.5 give 1.5.
  void Advance(float seconds) override { advanced += seconds; }
  float Distance() const override { return distance; }
  bool OtherSide() const override { return otherSide; }

  float advanced = 0.0f;
  float distance = 40.0f;
  bool otherSide = false;
};

// Tests below depend on the numbers in these definition lines: the normal radius 30 reappears in
// the created mover's settings, and the approach distance 40 gives the 60 units of the approach
// point. Change them together.
class NpcMoverSyncTest : public test::NpcMoverFixture {
 protected:
  NpcMoverSyncTest() : NpcMoverFixture("npc-tuning normal radius 30\nnpc approach-distance 40\nnpc locomotion-flags 1\n") {}

  /// A straight route from x = 0 to x = length in `walks` equal walks.
  static NavRoute StraightRoute(float length, int walks) {
    NavRoute route;
    for (int i = 0; i < walks; ++i) {
      NavRouteEntry entry;
      // Start and end use the same formula with i and i + 1, so neighbouring walks join without a
      // gap. For length 105 and two walks they run from 0 to 52.5 and from 52.5 to 105.
      entry.start = {length * i / walks, 0, 0, 0};
      entry.end = {length * (i + 1) / walks, 0, 0, 0};
      route.entries.push_back(entry);
    }
    // Stored apart from the entries, so a test can lengthen a route by writing `length` alone
    // while its walks stay where they are.
    route.length = length;
    return route;
  }
};

// Follows the off-mesh flag through three warps, true, then false, then true again, which shows
// that a warp writes it both ways. The instance stays at x = 100 throughout, so only the scripted
// navigation and the velocity argument change.
TEST_F(NpcMoverSyncTest, AWarpFlagsTheNpcOffTheMeshFarFromOrWithoutAnArea) {
  test::FakeMover& mover = GiveMover();
  npc->instance->position = {100, 0, 0, 0};
  npc->locomotion.desiredVelocity = {5, 0, 0, 0};
  npc->WarpMover(nullptr);
  EXPECT_TRUE(npc->locomotion.offMesh) << "no area within 1000";
  EXPECT_EQ(mover.teleports, 1);
  EXPECT_FLOAT_EQ(mover.teleportedTo.x, 100.0f);
  EXPECT_FLOAT_EQ(mover.teleportVelocity.x, 5.0f) << "the desired velocity";

  nav.areaAt = [](const Vector3&) { return 2u; };
  // Moves the closest point 300 aside and 900 up. In three dimensions that would be about 949
  // units, so the flag can only clear if the distance is taken in the plane.
  nav.closestPoint = [](uint32_t, const Vector3& p) { return Vector3{p.x + 300.0f, p.y, p.z + 900.0f, 0}; };
  // A velocity passed by pointer takes the place of the desired one, which is still {5, 0, 0};
  // null selects the desired velocity, as in the call above.
  const Vector3 given = {0, 7, 0, 0};
  npc->WarpMover(&given);
  EXPECT_FALSE(npc->locomotion.offMesh) << "exactly 300 aside; height does not count";
  EXPECT_EQ(mover.teleportArea, 2u);
  EXPECT_FLOAT_EQ(mover.teleportVelocity.y, 7.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.lastSyncPosition.x, 100.0f);
  // Half a unit past the limit, so the pair of cases fixes the bound as inclusive: 300 is still on
  // the mesh, 300.5 is not.
  nav.closestPoint = [](uint32_t, const Vector3& p) { return Vector3{p.x + 300.5f, p.y, p.z, 0}; };
  npc->WarpMover(nullptr);
  EXPECT_TRUE(npc->locomotion.offMesh) << "more than 300 from its area";
}

// The NPC is spawned at the origin, so the instance's x is the drift. A warp needs three things in
// turn: enough drift to probe, a blocked probe, and no connection between the mover's area 1 and
// the instance's area 2.
TEST_F(NpcMoverSyncTest, DriftWarpsOnlyWhenTheProbeIsBlockedAndTheAreasDoNotConnect) {
  test::FakeMover& mover = GiveMover();
  mover.area = 1;
  nav.areaAt = [](const Vector3&) { return 2u; };
  npc->instance->position = {75, 0, 0, 0};
  npc->CheckMoverDrift();
  EXPECT_EQ(nav.probes, 0) << "75 is no drift";
  npc->instance->position = {100, 0, 0, 0};
  npc->CheckMoverDrift();
  EXPECT_EQ(nav.probes, 1);
  EXPECT_EQ(nav.probeArea, 1u) << "from the mover's area";
  EXPECT_FLOAT_EQ(nav.probeDistance, 100.0f);
  EXPECT_FLOAT_EQ(nav.probeDirection.x, 1.0f);
  EXPECT_EQ(mover.teleports, 0) << "the probe got through";
  // A clear probe does not put the mover back in step, so the same 100 units of drift are probed
  // again by the next two checks.
  nav.probe.blocked = true;
  nav.Connect(1, 2);
  npc->CheckMoverDrift();
  EXPECT_EQ(mover.teleports, 0) << "blocked but connected";
  nav.connected.clear();
  npc->CheckMoverDrift();
  EXPECT_EQ(mover.teleports, 1) << "blocked and not connected";
  npc->CheckMoverDrift();
  // The three probes are the clear one, the blocked but connected one and the blocked one without
  // a connection. The last check adds none because the warp removed the drift, although the probe
  // is still scripted as blocked.
  EXPECT_EQ(nav.probes, 3) << "in step again after the warp";
}

TEST_F(NpcMoverSyncTest, PushesMoveAtThirtyTimesThePerFrameVectorUnlessTraversing) {
  test::FakeMover& mover = GiveMover();
  // The vector {3, 4, 0} has length 5, so the speed is 5 × 30 = 150 and the unit direction has x =
  // 3 / 5 = 0.6.
  npc->PushMover({3, 4, 0, 0});
  EXPECT_FLOAT_EQ(mover.moveSpeed, 150.0f);
  EXPECT_NEAR(mover.moveDirection.x, 0.6f, 1e-6f);
  mover.traversing = true;
  npc->PushMover({1, 0, 0, 0});
  EXPECT_EQ(mover.moves, 1);

  zyn::Matrix frame;
  frame.SetIdentity();
  // Row 3 of the matrix holds the translation, so this puts the frame at x = 12 while its axes
  // stay those of the identity.
  frame.m[3][0] = 12.0f;
  npc->SetMoverFrame(frame);
  EXPECT_FLOAT_EQ(mover.forward.y, -1.0f) << "the frame's forward is its -Y axis";
  EXPECT_FLOAT_EQ(mover.up.z, 1.0f);
  EXPECT_FLOAT_EQ(mover.position.x, 12.0f);

  npc->locomotion.hasPathFollower = true;
  npc->locomotion.pathRequestPending = true;
  // Releasing also drops the follower and the pending path request, which belong to the mover's
  // path. The NPC owned the mover, so the local reference `mover` must not be used after this
  // call.
  npc->ReleaseMover();
  EXPECT_EQ(npc->locomotion.mover, nullptr);
  EXPECT_FALSE(npc->locomotion.hasPathFollower);
  EXPECT_FALSE(npc->locomotion.pathRequestPending);
}

// The codes seen here are 0 for not stuck, 1 for no mover, 2 for blocked, 3 for too slow, 4 for
// hardly moved, and 5 and 6 for the two motion flags. Codes 2 to 4 must last for the given
// seconds; the clock counts milliseconds, so 1.0 means 1000 ticks.
TEST_F(NpcMoverSyncTest, StuckReasonsPersistForTheirTimeAndTheMotionFlagsAnswerAtOnce) {
  EXPECT_EQ(npc->CheckStuck(1.0f), 1) << "no mover";
  test::FakeMover& mover = GiveMover();
  mover.speed = 50.0f;
  npc->previousPosition = {0, 0, 0, 0};
  // Ten units from the previous position are enough movement, which leaves the speed of 50 as the
  // only reason.
  npc->instance->position = {10, 0, 0, 0};
  EXPECT_EQ(npc->CheckStuck(1.0f), 0) << "too slow starts the timer";
  world->clock.now += 999;
  EXPECT_EQ(npc->CheckStuck(1.0f), 0);
  world->clock.now += 1;
  EXPECT_EQ(npc->CheckStuck(1.0f), 3) << "slow for the full second";
  mover.speed = 200.0f;
  EXPECT_EQ(npc->CheckStuck(1.0f), 0) << "a frame without a reason clears the timer";
  // Now the speed is fine and only 0.05 units were covered, so a different reason starts the timer
  // from zero.
  npc->instance->position = {0.05f, 0, 0, 0};
  EXPECT_EQ(npc->CheckStuck(1.0f), 0);
  world->clock.now += 1000;
  EXPECT_EQ(npc->CheckStuck(1.0f), 4) << "hardly moved";
  // One timer serves the timed reasons together. It was started by the lack of movement, yet the
  // blocked mover is reported at once because the second has already passed.
  mover.blocked = true;
  EXPECT_EQ(npc->CheckStuck(1.0f), 2) << "blocked, the timer still running";
  mover.blocked = false;
  npc->instance->position = {10, 0, 0, 0};
  // With the block gone and the position back at 10 no timed reason is left, and the clock does
  // not advance, so the 5 has to come from the flag in spite of the five-second wait.
  npc->locomotion.stuckFlags.second = true;
  EXPECT_EQ(npc->CheckStuck(5.0f), 5) << "the motion code's flags do not wait";
  // Both flags are set now, and the result 6 shows that the first takes precedence over the
  // second.
  npc->locomotion.stuckFlags.first = true;
  EXPECT_EQ(npc->CheckStuck(5.0f), 6);
  npc->locomotion.stuckFlags = {};
  mover.reachedGoal = true;
  EXPECT_EQ(npc->CheckStuck(5.0f), 0) << "arrived";
  npc->busy = true;
  EXPECT_EQ(npc->CheckStuck(5.0f), 0);
}

TEST_F(NpcMoverSyncTest, ArrivalFollowsThePathFollowerOrTheMoversGoal) {
  test::FakeMover& mover = GiveMover();
  EXPECT_FALSE(npc->CheckArrived());
  mover.reachedGoal = true;
  // The goal is already reached here, so the channel alone holds the arrival back, and setting it
  // to 0 lets the same state through.
  npc->locomotion.motion.firstChannelKind = NpcMotionState::kChannelInUse;
  EXPECT_FALSE(npc->CheckArrived()) << "the first motion channel is in use";
  npc->locomotion.motion.firstChannelKind = 0;
  EXPECT_TRUE(npc->CheckArrived());
  EXPECT_EQ(npc->locomotion.moverMode, 2);
  // Takes the goal back first, so the arrival below can only come from the path-follower flag.
  mover.reachedGoal = false;
  npc->locomotion.hasPathFollower = true;
  EXPECT_TRUE(npc->CheckArrived()) << "flagged without a follower";
}

// The mover's absence, the scripted points and the settings are added step by step, so the order
// matters: `nearestNavigable` has to stay unset until the check that expects no navigable point.
TEST_F(NpcMoverSyncTest, ProjectionsAndNearbyNavigationCountWithinTheirRanges) {
  Vector3 out = {};
  EXPECT_FALSE(npc->ProjectPoint({5, 0, 0, 0}, &out)) << "no mover";
  EXPECT_FALSE(npc->IsNearNavigation()) << "checked, without settings";
  test::FakeMover& mover = GiveMover();
  mover.project = [](const Vector3& p) { return Vector3{p.x + 99.0f, p.y, p.z, 0}; };
  EXPECT_TRUE(npc->ProjectPoint({5, 0, 0, 0}, &out));
  EXPECT_FLOAT_EQ(out.x, 104.0f);
  // With 99 accepted above and 100 refused here, the limit is exclusive.
  mover.project = [](const Vector3& p) { return Vector3{p.x + 100.0f, p.y, p.z, 0}; };
  EXPECT_FALSE(npc->ProjectPoint({5, 0, 0, 0}, &out)) << "100 away is too far";

  EXPECT_FALSE(npc->IsNearNavigation()) << "no navigable point";
  nav.nearestNavigable = [](const Vector3& p) { return Vector3{p.x + 300.0f, p.y, p.z, 0}; };
  EXPECT_TRUE(npc->IsNearNavigation());
  EXPECT_TRUE(NavigablePointNear({0, 0, 0, 0}, 0)) << "no layer";
  // The same point 300 aside that passes without a layer fails for layer 2, while 100 passes
  // below. The accepted range therefore depends on whether a layer is given.
  EXPECT_FALSE(NavigablePointNear({0, 0, 0, 0}, 2));
  nav.nearestNavigable = [](const Vector3& p) { return Vector3{p.x, p.y + 100.0f, p.z, 0}; };
  EXPECT_TRUE(NavigablePointNear({0, 0, 0, 0}, 2));

  EXPECT_FALSE(npc->MoverIsFree()) << "no goal";
  npc->locomotion.settings->hasGoal = true;
  EXPECT_FALSE(npc->MoverIsFree()) << "the definition does not allow it";
}

// After the two points, CanReach takes the walk limit, the danger point or null, the length limit
// with 0 for none, the link limit and the danger radius. The cases change one of these or one part
// of the route at a time.
TEST_F(NpcMoverSyncTest, RoutesAreHeldToTheirWalkAndLinkCountsLengthAndDangerSphere) {
  GiveMover();
  nav.routeFound = true;
  // The straight line is 100 long, so a length of 105 sits on the five per cent bound and passes.
  nav.route = StraightRoute(1.05f * 100.0f, 2);
  const Vector3 from = {0, 0, 0, 0};
  const Vector3 to = {100, 0, 0, 0};
  EXPECT_TRUE(npc->CanReachPoint(from, to)) << "5 % longer than the straight line";
  EXPECT_STREQ(nav.routeAsks.back().kind, "layer") << "no areas: between the mover's projections";
  nav.route.length = 106.0f;
  EXPECT_FALSE(npc->CanReachPoint(from, to)) << "6 % longer";
  EXPECT_TRUE(npc->CanReach(from, to, 2, nullptr, 0.0f, 0, 0.0f)) << "no length limit";
  EXPECT_FALSE(npc->CanReach(from, to, 1, nullptr, 0.0f, 0, 0.0f)) << "one walk too many";

  // The link goes between the two walks, so the route has two walks and one link. The walk limit
  // of 2 still holds, and only the link limit decides the next two cases.
  nav.route.entries.insert(nav.route.entries.begin() + 1, NavRouteEntry{NavRouteEntry::kLink, {}, {}});
  EXPECT_FALSE(npc->CanReach(from, to, 2, nullptr, 0.0f, 0, 0.0f)) << "a link beyond its count";
  EXPECT_TRUE(npc->CanReach(from, to, 2, nullptr, 0.0f, 1, 0.0f));
  // The route runs along the x axis, so its closest point to the danger is {50, 0}, 20 units away.
  // A radius of 25 refuses it; a radius of exactly 20 passes, so touching the sphere is allowed.
  const Vector3 danger = {50, 20, 0, 0};
  EXPECT_FALSE(npc->CanReach(from, to, 2, &danger, 0.0f, 1, 25.0f)) << "a walk passes within 25 of it";
  EXPECT_TRUE(npc->CanReach(from, to, 2, &danger, 0.0f, 1, 20.0f));

  // Only the start has an area here, since x = 100 gets 0, and the request changes to the kind
  // that starts from an area. Once both ends have one, the route is asked for between the areas.
  nav.areaAt = [](const Vector3& p) { return p.x < 50.0f ? 1u : 0u; };
  EXPECT_TRUE(npc->CanReach(from, to, 2, nullptr, 0.0f, 1, 0.0f));
  EXPECT_STREQ(nav.routeAsks.back().kind, "from-area");
  nav.areaAt = [](const Vector3& p) { return p.x < 50.0f ? 1u : 2u; };
  EXPECT_TRUE(npc->CanReach(from, to, 2, nullptr, 0.0f, 1, 0.0f));
  EXPECT_STREQ(nav.routeAsks.back().kind, "areas");
  EXPECT_EQ(nav.routeAsks.back().toArea, 2u);
  nav.routeFound = false;
  EXPECT_FALSE(npc->CanReach(from, to, 2, nullptr, 0.0f, 1, 0.0f)) << "no route";
}

// No mover is given in this test: the areas are handed in by the caller, so the shortcut works
// without one.
TEST_F(NpcMoverSyncTest, TheShortcutAcceptsFivePercentAndRefusesSix) {
  nav.routeFound = true;
  nav.route = StraightRoute(1.05f * 100.0f, 3);
  const bfx::AreaHandle a = nav.Handle(1);
  const bfx::AreaHandle b = nav.Handle(2);
  EXPECT_TRUE(npc->CanWalkBetween(a, {0, 0, 0, 0}, b, {100, 0, 0, 0}));
  nav.route.length = 106.0f;
  EXPECT_FALSE(npc->CanWalkBetween(a, {0, 0, 0, 0}, b, {100, 0, 0, 0}));
  // The length is back to 100, within the five per cent, so the walk count alone causes the
  // refusal.
  nav.route = StraightRoute(100.0f, 11);
  EXPECT_FALSE(npc->CanWalkBetween(a, {0, 0, 0, 0}, b, {100, 0, 0, 0})) << "eleven walks";
  zyn::NavRoute kept;
  // The limits are ten walks, any number of links, no length limit and no danger. The route is
  // written even though the probe fails, so a caller has to go by the returned value and not by a
  // filled route.
  EXPECT_FALSE(npc->PathProbe(a, {0, 0, 0, 0}, b, {100, 0, 0, 0}, {10, INT_MAX, 0.0f, nullptr, 0.0f}, &kept, 0.0f));
  EXPECT_EQ(kept.entries.size(), 11u) << "the route is handed out";
}

TEST_F(NpcMoverSyncTest, AClearPointIsPushedAwayFromTheWallUntilTheCircleFits) {
  Vector3 out = {};
  npc->FindClearPoint(&out, {10, 0, 3, 0}, 5.0f, 40.0f);
  EXPECT_FLOAT_EQ(out.x, 10.0f) << "no mover: the point itself";
  EXPECT_FLOAT_EQ(out.z, 3.0f);
  GiveMover();
  // A wall along x = 0: the circle fits from x = 40 on.
  nav.clearance = [](const Vector3& p) {
    // Reports whether the circle fits, the point dropped to height 0, and the nearest wall point
    // at the same y. The height 0 is what the tolerance is measured against.
    return zyn::NavClearance{p.x >= 40.0f, Vector3{p.x, p.y, 0, 0}, Vector3{0, p.y, 0, 0}};
  };
  // From x = 10 the step away from the wall at 0 is 40 + 5 = 45, which ends at 55, where the
  // circle fits. The height 3 lies within the tolerance of 5 and is kept; the 30 of the next call
  // does not and becomes 0.
  npc->FindClearPoint(&out, {10, 0, 3, 0}, 5.0f, 40.0f);
  EXPECT_FLOAT_EQ(out.x, 55.0f) << "pushed radius + 5 away from the wall";
  EXPECT_FLOAT_EQ(out.z, 3.0f) << "within the height tolerance the point's height";
  npc->FindClearPoint(&out, {10, 0, 30, 0}, 5.0f, 40.0f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);

  // No room anywhere: the tries keep the roomiest point.
  nav.clearance = [](const Vector3& p) {
    // The nearest wall jumps from x = 0 to x = 100 once a try passes x = 60, and no point is ever
    // reported as fitting. The tries go through 55, 100 and 145, with 55, 0 and 45 units of room.
    return zyn::NavClearance{false, Vector3{p.x, p.y, 0, 0}, Vector3{p.x < 60.0f ? 0.0f : 100.0f, p.y, 0, 0}};
  };
  npc->FindClearPoint(&out, {10, 0, 0, 0}, 5.0f, 40.0f);
  EXPECT_FLOAT_EQ(out.x, 55.0f) << "55 from the wall beats the later tries' 0 and 45";
  // The call made without a mover asked for no clearance, so the eight asks belong to the three
  // calls after it.
  EXPECT_EQ(nav.clearanceAsks.size(), 2u + 2u + 4u) << "a test and a try twice, then a test and three tries";
}

// Each failed attempt lacks just one more condition than the next, and both leave `settings` null,
// so a refused creation leaves nothing behind on the NPC.
TEST_F(NpcMoverSyncTest, CreationNeedsTheTuningFlagAndNavigation) {
  EXPECT_FALSE(npc->CreateMover()) << "the definition gives no mover";
  EXPECT_EQ(npc->locomotion.settings, nullptr);
  NpcData& data = world->data.Data();
  data.moverFlags |= NpcData::kHasMoverTuning;
  nav.makeMovers = false;
  EXPECT_FALSE(npc->CreateMover()) << "no navigation";
  EXPECT_EQ(npc->locomotion.settings, nullptr);
  nav.makeMovers = true;
  nav.areaAt = [](const Vector3&) { return 4u; };
  npc->instance->position = {20, 0, 0, 0};
  // Has to be an ASSERT, because the lines below dereference the created mover.
  ASSERT_TRUE(npc->CreateMover());
  const auto* mover = static_cast<const test::FakeMover*>(npc->locomotion.mover.get());
  EXPECT_FLOAT_EQ(mover->settings.radius, 30.0f) << "from the normal tuning";
  EXPECT_EQ(nav.moverAskedArea, 4u);
  EXPECT_EQ(mover->teleports, 1) << "warped onto the instance";
  EXPECT_FALSE(npc->locomotion.offMesh);
}

TEST_F(NpcMoverSyncTest, TheApproachPointLiesOneAndAHalfApproachDistancesOn) {
  Vector3 out = {};
  // The NPC stands at the origin, so the point lies 40 × 1.5 = 60 units towards y = 100.
  npc->ApproachPoint({0, 100, 0, 0}, &out);
  EXPECT_FLOAT_EQ(out.y, 60.0f);
  npc->ApproachPoint({0, 0, 0, 0}, &out);
  EXPECT_FLOAT_EQ(out.y, 0.0f) << "coincident: along the instance's forward (none here)";
}

TEST(NpcMotionRecords, InitialisersWriteTheirDefaults) {
  NpcMotionState motion;
  // Values other than the defaults go in first, so the checks below prove that Init overwrites a
  // used record.
  motion.mode = 9;
  motion.workCount = 4;
  motion.Init();
  EXPECT_EQ(motion.kind, 6);
  EXPECT_EQ(motion.indices[0], -1);
  EXPECT_EQ(motion.indices[1], -1);
  EXPECT_FLOAT_EQ(motion.scale, 1.0f);
  EXPECT_EQ(motion.count, 5);
  for (const auto& pair : motion.pairs) {
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 33);
  }
  EXPECT_EQ(motion.mode, 1);
  EXPECT_EQ(motion.workCount, 0u);
  EXPECT_FALSE(motion.slots[1].area.IsValid());
  NavScratch scratch;
  scratch.Init();
  EXPECT_EQ(scratch.unitId, -1);
  EXPECT_EQ(scratch.index, -1);
  EXPECT_FALSE(scratch.areas[34].IsValid());
}

TEST_F(NpcMoverSyncTest, APositionWriteMovesTheMoverUnlessAClientIsNotForcedAndUpdatesALiveMaster) {
  test::StepLog log;
  // The network refers to the log and the scoped service to the network, so they are declared in
  // this order and destroyed in the reverse one.
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  npc->SetMoverPosition({5, 0, 0, 0}, false);  // no mover: nothing to move
  EXPECT_EQ(network.fullUpdates, 0);
  test::FakeMover& mover = GiveMover();
  network.role = NpcNetRole::kClient;
  npc->SetMoverPosition({5, 0, 0, 0}, false);
  EXPECT_FLOAT_EQ(mover.position.x, 0.0f) << "a client moves only when forced";
  // The forced write moves the client's mover but sends no full update, so forcing affects the
  // position only.
  npc->SetMoverPosition({6, 0, 0, 0}, true);
  EXPECT_FLOAT_EQ(mover.position.x, 6.0f);
  EXPECT_EQ(network.fullUpdates, 0) << "not the master";
  network.role = NpcNetRole::kHost;
  network.masters = true;
  npc->SetMoverPosition({7, 0, 0, 0}, false);
  EXPECT_FLOAT_EQ(mover.position.x, 7.0f);
  EXPECT_EQ(network.fullUpdates, 1);
}


TEST_F(NpcMoverSyncTest, AHomingProjectileTakesTheMoversVelocityPerFrameOnlyWhileTheMoverDrivesTheNpc) {
  zyn::ServiceSlot<zyn::ProjectileNpcMotion>& slot = zyn::ProjectileNpcMotionSlot();
  // Holds the service that is in the slot now, so it must come before the install, which puts
  // another one there for the rest of the test.
  const zyn::ScopedService<zyn::ProjectileNpcMotion> restore(slot, slot.Get());
  InstallNpcProjectileMotion();
  zyn::ProjectileNpcMotion& motion = zyn::GetProjectileNpcMotion();
  zyn::Instance& crate = world->AddInstance(40, {});
  // Starts with nines, so that the zero expected without a mover must have been written by the
  // call.
  Vector3 velocity = {9, 9, 9, 0};
  EXPECT_FALSE(motion.MoverVelocity(crate, &velocity)) << "no NPC";

  npc->moverState = 0;
  EXPECT_TRUE(motion.MoverVelocity(*npc->instance, &velocity));
  EXPECT_FLOAT_EQ(velocity.x, 0.0f) << "zero without a mover";
  // Per-second velocity becomes a per-frame one by dividing by 30: {60, -30, 90} gives {2, -1, 3}.
  GiveMover().velocity = {60, -30, 90, 0};
  ASSERT_TRUE(motion.MoverVelocity(*npc->instance, &velocity));
  EXPECT_FLOAT_EQ(velocity.x, 2.0f);
  EXPECT_FLOAT_EQ(velocity.y, -1.0f);
  EXPECT_FLOAT_EQ(velocity.z, 3.0f);
  for (const int32_t mode : {NpcComponent::kMoverStarted, NpcComponent::kMoverDeactivated, 1}) {
    npc->moverState = mode;
    EXPECT_FALSE(motion.MoverVelocity(*npc->instance, &velocity)) << "mode " << mode;
  }
}

TEST_F(NpcMoverSyncTest, ARunningMoverFollowsTheInstanceUnlessHeldAndAStillOneTakesTheFrameVelocity) {
  test::FakeMover& mover = GiveMover();
  npc->instance->position = {50, 60, 0, 0};
  npc->moverRunning = true;
  npc->SyncMoverToInstance({300, 0, 0, 0});
  EXPECT_FLOAT_EQ(mover.position.x, 50.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.sync.position.y, 60.0f);
  EXPECT_FLOAT_EQ(mover.facing.y, GetInstanceForward(*npc->instance).y) << "turned the instance's way";
  EXPECT_TRUE(npc->locomotion.desiredVelocity.IsNearZero()) << "a running mover keeps its own velocity";

  npc->instance->position = {70, 60, 0, 0};
  for (const bool pinned : {false, true}) {
    // Sets exactly one of the two flags in each pass, so either is shown to hold the mover by
    // itself.
    npc->locomotion.sync.moverHeld = !pinned;
    npc->locomotion.sync.moverPinned = pinned;
    npc->SyncMoverToInstance({});
    EXPECT_FLOAT_EQ(mover.position.x, 50.0f) << "held or pinned: left where it is";
    EXPECT_FLOAT_EQ(npc->locomotion.sync.position.x, 70.0f) << "the position is recorded all the same";
  }

  // The loop's last pass set `moverPinned` and the test does not clear it, yet the mover that is
  // not running is still warped below.
  npc->moverRunning = false;
  npc->SyncMoverToInstance({300, 0, 0, 0});
  EXPECT_EQ(mover.teleports, 0) << "without the frame-velocity bit nothing follows";
  npc->locomotion.sync.takeFrameVelocity = true;
  // The frame velocity is divided by 30 as well, so {300, -60, 0} becomes {10, -2, 0}. It is
  // stored as the desired velocity and handed to the warp.
  npc->SyncMoverToInstance({300, -60, 0, 0});
  EXPECT_FLOAT_EQ(npc->locomotion.desiredVelocity.x, 10.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.desiredVelocity.y, -2.0f);
  EXPECT_EQ(mover.teleports, 1) << "the mover is warped onto the instance";
  EXPECT_FLOAT_EQ(mover.teleportVelocity.x, 10.0f);
  EXPECT_FLOAT_EQ(mover.teleportedTo.x, 70.0f);
}

TEST_F(NpcMoverSyncTest, TheStrafeOffsetsAFastMoverSquareToItsVelocityOnTheControllersSide) {
  npc->ApplyStrafe(0.5f);  // neither a controller nor a mover: nothing to do
  test::FakeMover& mover = GiveMover();
  auto owned = std::make_unique<FakeStrafe>();
  // Moving the unique_ptr into the NPC leaves the object where it is, so this reference stays
  // valid after the hand-over.
  FakeStrafe& strafe = *owned;
  npc->ApplyStrafe(0.5f);
  EXPECT_FLOAT_EQ(strafe.advanced, 0.0f) << "not the NPC's until handed over";
  npc->locomotion.strafe = std::move(owned);
  // Only the direction of this velocity matters; the threshold reads the separate `speed`, against
  // half of 300. {0, 200, 0} crossed with the up axis points along +x, hence an offset of +40.
  mover.velocity = {0, 200, 0, 0};
  mover.referenceSpeed = 300.0f;

  mover.speed = 150.0f;
  // A leftover offset, so that the zero below proves the slow case clears it. The controller is
  // advanced all the same.
  mover.lateralOffset = {1, 1, 1, 0};
  npc->ApplyStrafe(0.5f);
  EXPECT_FLOAT_EQ(strafe.advanced, 0.5f);
  EXPECT_TRUE(mover.lateralOffset.IsNearZero()) << "exactly half the reference speed is not faster";

  mover.speed = 151.0f;
  npc->ApplyStrafe(0.5f);
  EXPECT_FLOAT_EQ(mover.lateralOffset.x, 40.0f) << "velocity x up, at the controller's distance";
  EXPECT_FLOAT_EQ(mover.lateralOffset.y, 0.0f);
  strafe.otherSide = true;
  npc->ApplyStrafe(0.5f);
  EXPECT_FLOAT_EQ(mover.lateralOffset.x, -40.0f);

  // Suppression clears the offset and skips the controller: the three earlier calls add up to 1.5,
  // and this one adds nothing.
  npc->locomotion.strafeSuppressed = true;
  npc->ApplyStrafe(0.5f);
  EXPECT_TRUE(mover.lateralOffset.IsNearZero());
  EXPECT_FLOAT_EQ(strafe.advanced, 1.5f) << "a suppressed strafe does not advance";
}

}  // namespace
