// The NPC's movement steps over a real navigation floor: projection onto the graph, route
// costs, the mover's goal, arrival and corners, re-anchoring, stopping and starting, the
// desired speed and the ground point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcMovementSteps.h"
#include "tests/bfx/mover/MoverRig.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

/// Three squares 1000 wide; the north-west one is no floor.
constexpr char kStepsLFloor[] =
    "tile layer 0 clearance 40 parameters 0 50\n"
    "area 0,0,0 1000,0,0 1000,1000,0 0,1000,0\n"
    "area 1000,0,0 2000,0,0 2000,1000,0 1000,1000,0\n"
    "area 1000,1000,0 2000,1000,0 2000,2000,0 1000,2000,0\n";

// These lines are added to the sentry's. The first of the two speeds, 160, is the one a newly born
// NPC wants, and the radius of 35 is what keeps its route off the inner corner.
constexpr const char* kStepsWalkerLines =
    "npc mover-flags 0x400\n"
    "npc-tuning normal speeds 160 420\n"
    "npc-tuning normal turn-rate 180\n"
    "npc-tuning normal radius 35\n";

constexpr float kStepsFrameSeconds = 1.0f / 30.0f;
constexpr zyn::Vector3 kStepsBirth = {500.0f, 500.0f, 0.0f, 0.0f};
/// Across the inner corner from the birth point: the route bends round (1000, 1000).
constexpr zyn::Vector3 kAcrossTheCorner = {1500.0f, 1500.0f, 0.0f, 0.0f};
/// In the missing north-west square.
constexpr zyn::Vector3 kInTheHole = {500.0f, 1500.0f, 0.0f, 0.0f};

// Height is left out, so the tests check z separately and with its own tolerance.
float StepsFlatDistance(const zyn::Vector3& a, const zyn::Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Here the NPC walks with a real mover over a loaded floor, and the steps are called on it
// directly. The results depend on path planning, so most positions are checked within a tolerance.
class NpcMovementStepsTest : public MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    // The floor has to be there before the NPC is spawned, since the NPC gets its mover from it at
    // birth.
    Load(kStepsLFloor);
    world = std::make_unique<NpcWorld>(std::string(kSentryLines) + kStepsWalkerLines);
    npc = world->Spawn(10, kStepsBirth);
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(npc->hasMover) << "the floor gives the NPC a mover";
  }
  void TearDown() override {
    world.reset();  // the NPCs let go of their movers before the space ends
    MoverRig::TearDown();
  }
  /// Orders the NPC to `goal` and steps the world until its mover reached it (false when it
  /// did not within a minute).
  bool WalkTo(const zyn::Vector3& goal) {
    npc->SetMoveAllowed(true);
    npc->SetMoverEnabled(true);
    npc->Goto(goal, false, true, -1.0f, -1.0f, nullptr);
    // 1800 frames of a thirtieth of a second make the minute; a goal that cannot be reached ends
    // in false instead of an endless loop.
    for (int frame = 0; frame < 30 * 60; ++frame) {
      // The order in a frame matters: the navigation moves the mover, the NPC updates its
      // locomotion from that, and then the body is brought to the mover.
      Step(kStepsFrameSeconds);
      npc->UpdateLocomotion(kStepsFrameSeconds);
      npc->SyncInstanceWithMover();
      if (npc->locomotion.mover->HasReachedGoal()) return true;
    }
    return false;
  }

  NavigationNpcMovementSteps steps;
  std::unique_ptr<NpcWorld> world;
  NpcComponent* npc = nullptr;
};

// A height of 40 above the floor is still within the search and 250 is not. The search does not
// slide sideways to a neighbouring square either, or the point over the hole would be found.
TEST_F(NpcMovementStepsTest, APointIsProjectedOntoTheFloorWithinTheSearchHeightOnly) {
  struct Case {
    const char* what;
    zyn::Vector3 point;
    bool onGraph;
  };
  const Case cases[] = {
      {"on the floor", {1500.0f, 400.0f, 0.0f, 0.0f}, true},
      {"a little above it", {300.0f, 700.0f, 40.0f, 0.0f}, true},
      {"a storey above it", {300.0f, 700.0f, 250.0f, 0.0f}, false},
      {"over the missing square", kInTheHole, false},
  };
  for (const Case& c : cases) {
    zyn::Vector3 out = {-1.0f, -1.0f, -1.0f, 0.0f};
    EXPECT_EQ(steps.ProjectOntoGraph(*npc, c.point, &out), c.onGraph) << c.what;
    // Off the graph the answer is just false, and nothing is expected of the output point.
    if (!c.onGraph) continue;
    EXPECT_LE(StepsFlatDistance(out, c.point), 1.0f) << c.what;
    EXPECT_NEAR(out.z, 0.0f, 1.0f) << c.what << ": onto the floor's height";
  }
}

TEST_F(NpcMovementStepsTest, APathCostsTheRouteRoundTheCornerAndNothingReachesTheHole) {
  // The straight line is about 1414 long and touches the inner corner at (1000, 1000), so no route
  // can be shorter. The upper bound of 2000 is the way by (1500, 500), two legs of 1000.
  const float straight = StepsFlatDistance(kStepsBirth, kAcrossTheCorner);
  const float cost = steps.PathCost(*npc, kAcrossTheCorner);
  EXPECT_GE(cost, straight) << "the route bends round the inner corner";
  EXPECT_LE(cost, 1000.0f + 1000.0f) << "no longer than the two legs through the corner";
  EXPECT_NEAR(steps.PathCost(*npc, {900.0f, 500.0f, 0.0f, 0.0f}), 400.0f, 5.0f) << "a straight walk costs its length";
  // This point lies over the missing square and 900 up, so neither a search down nor one aside
  // meets the floor.
  EXPECT_EQ(steps.PathCost(*npc, {500.0f, 1500.0f, 900.0f, 0.0f}), NavigationNpcMovementSteps::kNoPath)
      << "no floor near the point";
}

// Being near the goal is a matter of distance, while having arrived also needs a current move
// order. The end of the test pulls the two apart.
TEST_F(NpcMovementStepsTest, TheMoverIsNearItsGoalOnlyOnceItWalkedThere) {
  EXPECT_FALSE(steps.IsMoverNearGoal(*npc, 100.0f)) << "no goto yet: no goal";
  EXPECT_FALSE(steps.HasArrived(*npc)) << "no move order yet";
  EXPECT_FALSE(steps.NextPathCorner(*npc, nullptr)) << "standing: no path";

  npc->SetMoveAllowed(true);
  npc->SetMoverEnabled(true);
  npc->Goto(kAcrossTheCorner, false, true, -1.0f, -1.0f, nullptr);
  // One step and one update are enough for the mover to have a goal and a path, while it is still
  // almost at its start.
  Step(kStepsFrameSeconds);
  npc->UpdateLocomotion(kStepsFrameSeconds);
  EXPECT_FALSE(steps.IsMoverNearGoal(*npc, 100.0f)) << "the goal lies 1400 away";
  // The two radii lie on either side of the roughly 1414 to the goal.
  EXPECT_TRUE(steps.IsMoverNearGoal(*npc, 2000.0f));
  EXPECT_FALSE(steps.HasArrived(*npc));
  zyn::Vector3 corner;
  ASSERT_TRUE(steps.NextPathCorner(*npc, &corner)) << "under way along a path";
  EXPECT_LE(StepsFlatDistance(corner, {1000.0f, 1000.0f, 0.0f, 0.0f}), 80.0f)
      << "the inner corner, pulled off it by the radius: " << corner.x << ", " << corner.y;

  ASSERT_TRUE(WalkTo(kAcrossTheCorner));
  EXPECT_TRUE(steps.HasArrived(*npc));
  EXPECT_TRUE(steps.IsMoverNearGoal(*npc, 100.0f));
  // The mover has not moved from the goal, so the changed answer comes from the order alone.
  npc->SetMoveAllowed(false);
  EXPECT_FALSE(steps.HasArrived(*npc)) << "the order is suspended: no current move";
}

TEST_F(NpcMovementStepsTest, ReanchoringPlacesTheMoverOnTheGraphAndTheBodyFollowsIt) {
  // The point floats 30 above the floor, within reach of the search, so the mover has to end up at
  // height 0 below it.
  const zyn::Vector3 above = {1500.0f, 500.0f, 30.0f, 0.0f};
  steps.ReanchorMover(*npc, above);
  const zyn::Vector3 placed = npc->locomotion.mover->GetPosition();
  EXPECT_LE(StepsFlatDistance(placed, above), 1.0f);
  EXPECT_NEAR(placed.z, 0.0f, 1.0f) << "on the floor";
  EXPECT_TRUE(steps.IsMoverOnGraph(*npc));

  // Placing the mover and moving the body are two calls; this one takes the body to where the
  // mover now is.
  steps.CorrectPositionToMover(*npc);
  EXPECT_LE(StepsFlatDistance(npc->instance->position, placed), 1.0f) << "the body stands where its mover does";

  const zyn::Vector3 before = npc->locomotion.mover->GetPosition();
  // 5000 up there is no floor to find. The mover must keep its place rather than be set down off
  // the graph.
  steps.ReanchorMover(*npc, {500.0f, 500.0f, 5000.0f, 0.0f});
  EXPECT_LE(StepsFlatDistance(npc->locomotion.mover->GetPosition(), before), 1.0f)
      << "no graph within reach: the mover stays";
}

TEST_F(NpcMovementStepsTest, StoppingPausesTheMoverAndStartingResumesTheSuspendedOrder) {
  zyn::NavMover& mover = *npc->locomotion.mover;
  steps.StopMover(*npc);
  EXPECT_TRUE(mover.IsPaused());
  // The flag is cleared by hand and moving is allowed, so the stopped mover is the one reason for
  // the order to wait.
  npc->moverRunning = false;
  npc->SetMoveAllowed(true);
  npc->Goto(kAcrossTheCorner, false, true, -1.0f, -1.0f, nullptr);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kSuspended) << "kept while the mover does not run";
  // Starting does two things: it ends the pause and sends out the order that was kept.
  steps.StartMover(*npc);
  EXPECT_FALSE(mover.IsPaused());
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive) << "the suspended order goes out";
}

TEST_F(NpcMovementStepsTest, TheDesiredSpeedIsTheWalkOfTheTuningUntilAnotherIsSet) {
  float speed = 0.0f;
  ASSERT_TRUE(steps.DesiredMoveSpeed(*npc, &speed));
  EXPECT_FLOAT_EQ(speed, 160.0f) << "born walking";
  npc->locomotion.mover->SetDesiredSpeed(300.0f);
  ASSERT_TRUE(steps.DesiredMoveSpeed(*npc, &speed));
  EXPECT_FLOAT_EQ(speed, 300.0f);
  // Without the mover the speed has no source. The next check uses a radius of a million, so its
  // false cannot be a matter of distance.
  npc->locomotion.mover.reset();
  EXPECT_FALSE(steps.DesiredMoveSpeed(*npc, &speed)) << "no mover: no tuning";
  EXPECT_FALSE(steps.IsMoverNearGoal(*npc, 1.0e6f));
  EXPECT_FALSE(steps.NextPathCorner(*npc, nullptr));
}

TEST_F(NpcMovementStepsTest, TheGroundPointIsWhereTheDefinitionsProbeMeetsTheGround) {
  zyn::Vector3 point = {};
  EXPECT_FALSE(steps.StandsOnGroundPoint(*npc, &point)) << "the probe meets nothing";
  FakeGroundProbes probes;
  // The fake is declared before the scope that installs it, so it is still alive when the service
  // slot is given back.
  zyn::ScopedService<NpcGroundProbes> useProbes{NpcGroundProbesSlot(), probes};
  // The hit is filed under the probe the definition names, so it is found only if the step asks
  // for that one.
  probes.hits[npc->npcData->groundProbe] = {-3.0f, {500.0f, 500.0f, -3.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
  ASSERT_TRUE(steps.StandsOnGroundPoint(*npc, &point));
  EXPECT_FLOAT_EQ(point.z, -3.0f);
}

TEST_F(NpcMovementStepsTest, WithoutAWaypointSetThereIsNoPatrolPoint) {
  zyn::Vector3 point = {};
  EXPECT_FALSE(steps.PatrolPoint(*npc, &point));
  // An index alone must not lead to a lookup, as there is no waypoint set to read the point from.
  npc->markers.waypointIndex = 3;
  EXPECT_FALSE(steps.PatrolPoint(*npc, &point)) << "an index without its set";
}

}  // namespace
}  // namespace test
