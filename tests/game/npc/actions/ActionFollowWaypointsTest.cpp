// The waypoint walk: its precondition, joining a set, walking a looping and a one-shot set,
// the stops with their chance, animations and waits, and what its end gives back.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/actions/ActionFollowWaypoints.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

using Walk = Action_FollowWaypoints;
using Want = GOAP::WaypointRequirement;

constexpr uint32_t kWalkGround = 3;
// The id under which the loaded unit is registered; requirements and assigned sets have to name it
// to find the waypoints.
constexpr int16_t kUnit = 14;
/// An animation id no transition of the sentry's state control takes: it never starts.
constexpr int32_t kRefusedAnimation = 374;

// Set 0 loops over three waypoints along x; set 1 is a one-shot walk of two; set 2 holds one
// waypoint. Waypoint 1 of set 0 is a stop.
class ActionFollowWaypointsTest : public NpcStateControlTest {
 public:  // the refusal table's cases change the fixture
  // Puts the NPC 300 short of the first waypoint, with a requirement to walk set 0 from its start.
  // The unit is loaded and registered before any test looks up a set.
  ActionFollowWaypointsTest() {
    data.Data().waypointTuning.nearArrival = 30.0f;
    data.Data().waypointTuning.farArrival = 50.0f;
    npc = Spawn(rig.Load({Sentry()}), 1);
    npc->hasMover = true;
    npc->moverRunning = true;
    npc->moveAllowed = true;
    auto owned = std::make_unique<FakeMover>();
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.areaAt = [](const zyn::Vector3&) { return kWalkGround; };
    unit.Load(5);
    // The registry is global and keeps a pointer to this fixture's unit data, so the destructor
    // has to clear it. The stream unit given here is the slot that Load(5) just filled.
    zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[5], {}});
    Place(-300.0f);
    Want& want = Requirement();
    want.waypointUnit = kUnit;
    want.waypointSet = 0;
    want.waypointIndex = 0;
    // With 1 the walk assigns the set to the NPC when it starts. With 0 the NPC must already be on
    // that set, or the start fails.
    want.assignSet = 1;
  }
  ~ActionFollowWaypointsTest() override {
    // The action goes first: its end releases the set's use count, so the waypoint data still has
    // to be registered then.
    action.reset();
    zyn::ClearLoadedAiData();
  }
  Want& Requirement() { return GOAP::WaypointRequirementOf(params); }
  bool Precondition() {
    GoapActionParams step = params;
    float cost = 0.0f;
    return GOAP::ActionKindTable[GOAP::kActionFollowWaypoints].precondition(*agent, params, step, cost);
  }
  // The previous walk is ended before the plan is filled again, which also releases a set it
  // assigned. The returned reference is dead after the next Begin.
  Walk& Begin() {
    action.reset();
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    action.reset(new Walk(plan, 0, 0));
    return *action;
  }
  void Place(float x) {
    npc->instance->position = {x, 0.0f, 0.0f, 0.0f};
    mover->position = npc->instance->position;
  }
  // A reference into the loaded unit itself, so tests can change waypoints in place; the change
  // lasts as long as the fixture.
  zyn::WaypointSet& Set(int i) { return unit.Ai().waypointSets.elements.Get()[i]; }
  zyn::WaypointPoint& Point(int set, int i) { return Set(set).points.Get()[i]; }
  /// Sets waypoint 1 of set 0 to stop with these animations.
  /// (the unit's list holds three ids; the first `ids.size()` of them become `ids`).
  void Stop(float chance, int32_t most, std::vector<int32_t> ids, uint8_t flags, float leastWait, float mostWait) {
    zyn::WaypointPoint& p = Point(0, 1);
    p.stopChance = chance;
    p.mostAnimations = most;
    p.stopFlags = flags;
    p.leastWait = leastWait;
    p.mostWait = mostWait;
    p.animationCount = static_cast<uint32_t>(ids.size());
    // The loaded list is exposed as const, so it is written through a cast. It is not made longer:
    // there is room for the three ids of the stop line and no more.
    auto* list = const_cast<int32_t*>(p.animations.Get());
    for (size_t i = 0; i < ids.size(); ++i) list[i] = ids[i];
  }
  /// Walks from the start to waypoint 1 and runs the update that arrives there.
  int32_t ArriveAtStop(Walk& walk) {
    // Takes three updates: the first heads for waypoint 0, the second arrives there and heads for
    // waypoint 1, the third arrives at the stop. The NPC must stand before waypoint 0 when this is
    // called, or joining the set may start it at another waypoint.
    EXPECT_EQ(walk.Start(), kGoapRunning);
    EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
    Place(0.0f);
    EXPECT_EQ(walk.Update(0.1f), kGoapRunning) << "on to waypoint 1";
    Place(500.0f);
    return walk.Update(0.1f);
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  ::test::AiUnit unit{kUnit,
                      "waypoints 0 0 0 0 500 0 0 1000 0 0\n"
                      "waypoint-stop 1 0 0 3 0 -1 90 374 375 376\n"
                      "waypoints 1 0 0 0 500 0 0\n"
                      "waypoints 0 2000 0 0\n"};
  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlan plan;
  std::unique_ptr<Walk> action;
};

TEST_F(ActionFollowWaypointsTest, RowEightIsTheWaypointWalkAndTheUnitCarriesItsStops) {
  EXPECT_EQ(GOAP::ActionKindTable[8].precondition, &Walk::Precondition);
  EXPECT_TRUE(test::RowMakes<Walk>(8, plan));
  EXPECT_EQ(unit.Check(), "");
  // Checks the stop line as parsed, including the -1 that means no wait limit and the 90 degrees
  // that the turning test relies on.
  const zyn::WaypointPoint& stop = Point(0, 1);
  EXPECT_EQ(stop.mostAnimations, 3);
  EXPECT_FLOAT_EQ(stop.mostWait, -1.0f);
  EXPECT_FLOAT_EQ(stop.angles[2], 90.0f);
  ASSERT_EQ(stop.animationCount, 3u);
  EXPECT_EQ(stop.animations.Get()[2], 376);
  EXPECT_EQ(Point(0, 0).animationCount, 0u) << "a waypoint without a stop line";
}

TEST_F(ActionFollowWaypointsTest, ThePreconditionNeedsTheSetAWaypointAndSomewhereLeftToWalk) {
  EXPECT_TRUE(Precondition());
  struct Case {
    const char* what;
    void (*change)(ActionFollowWaypointsTest&);
  };
  // The unit has sets 0 to 2, so 7 does not exist, and set 0 has waypoints 0 to 2, so 3 is just
  // past the end. In the last case the NPC stands 10 from the single waypoint of set 2, within the
  // arrival radius, with no other waypoint to go on to.
  const Case refusals[] = {
      {"no such set", [](ActionFollowWaypointsTest& t) { t.Requirement().waypointSet = 7; }},
      {"a waypoint outside the set", [](ActionFollowWaypointsTest& t) { t.Requirement().waypointIndex = 3; }},
      {"standing at the only waypoint", [](ActionFollowWaypointsTest& t) {
         t.Requirement().waypointSet = 2;
         t.Place(2010.0f);
       }},
  };
  for (const Case& c : refusals) {
    // The parameters are copied whole and put back after each case, and the place is reset too, so
    // that one refusal cannot cause the next.
    const GoapActionParams saved = params;
    c.change(*this);
    EXPECT_FALSE(Precondition()) << c.what;
    params = saved;
    Place(-300.0f);
  }
  Place(0.0f);
  EXPECT_TRUE(Precondition()) << "at waypoint 0 of a loop: waypoint 1 is next";

  // Standing at the end of a one-shot walk the NPC is on: the walk ends there.
  npc->SetWaypointSet({kUnit, 1}, 0.0f, 1, false, true);
  Requirement().waypointSet = 1;
  // Index 1 is the last waypoint of the one-shot set, and the NPC is placed exactly on it.
  Requirement().waypointIndex = 1;
  Place(500.0f);
  // This precondition also changes the NPC: finding the walk over, it takes the NPC off the set,
  // which leaves both the set index and the waypoint index at -1.
  EXPECT_FALSE(Precondition());
  EXPECT_EQ(npc->GetWaypointSet().index, -1) << "the walk ended";
  EXPECT_EQ(npc->markers.waypointIndex, -1);
}

TEST_F(ActionFollowWaypointsTest, ALoopWalksEveryWaypointAndStartsAgainAfterTheLast) {
  Walk& walk = Begin();
  ASSERT_EQ(walk.Start(), kGoapRunning);
  EXPECT_TRUE(npc->followingWaypoints);
  EXPECT_EQ(npc->GetWaypointSet().index, 0) << "the set is assigned at the start";
  // The set counts the NPCs walking it. The start raises the count and the end of the action must
  // lower it again, as checked at the bottom.
  EXPECT_EQ(Set(0).useCount, 1u);
  const float order[] = {0.0f, 500.0f, 1000.0f, 0.0f};
  // Each update gives one new order: the first goes to waypoint 0 and each later one follows the
  // arrival that Place arranged at the end of the round before. The fourth order is the return to
  // 0.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
    ASSERT_EQ(mover->gotos.size(), i + 1);
    EXPECT_FLOAT_EQ(mover->gotos[i].goal.x, order[i]) << i;
    Place(order[i] + 20.0f);  // within the far radius
  }
  EXPECT_EQ(npc->markers.waypointIndex, 0) << "after the last comes the first";
  action.reset();
  EXPECT_EQ(Set(0).useCount, 0u);
  EXPECT_FALSE(npc->followingWaypoints);
  EXPECT_EQ(npc->GetWaypointSet().index, -1) << "a walk assigned here ends with the action";
}

TEST_F(ActionFollowWaypointsTest, AOneShotWalkFinishesAfterItsLastWaypointAndSaysSo) {
  Requirement().waypointSet = 1;
  // The set is assigned by the test and not by the action, so the walk joins one that is already
  // under way.
  Requirement().assignSet = 0;
  npc->SetWaypointSet({kUnit, 1}, 0.0f, 0, false, true);
  Walk& walk = Begin();
  ASSERT_EQ(walk.Start(), kGoapRunning);
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  Place(0.0f);
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  Place(500.0f);
  EXPECT_EQ(walk.Update(0.1f), kGoapSucceeded);
  EXPECT_EQ(walk.Phase(), Walk::kFinished);
  action.reset();
  // The finished mark is left on the NPC when the action ends, not when Update succeeds. The set
  // is released as well, although this action did not assign it, since a finished one-shot walk is
  // over.
  EXPECT_NE(npc->markers.waypointFlags & NpcMarkerRefs::kWaypointsFinished, 0);
  EXPECT_EQ(npc->GetWaypointSet().index, -1);
}

TEST_F(ActionFollowWaypointsTest, AWalkOnAnotherSetOrAStuckWalkFails) {
  Requirement().assignSet = 0;
  EXPECT_EQ(Begin().Start(), 2) << "the NPC does not walk the set";
  npc->SetWaypointSet({kUnit, 0}, 0.0f, 0, false, true);
  Walk& walk = Begin();
  ASSERT_EQ(walk.Start(), kGoapRunning);
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  // The change comes from outside while the walk runs. The action compares the NPC's set with its
  // own at each update and fails with 2 on the next one.
  npc->SetWaypointSet({kUnit, 1}, 0.0f, 0, false, true);
  EXPECT_EQ(walk.Update(0.1f), 2) << "assigned another set";
}

TEST_F(ActionFollowWaypointsTest, JoiningASetStartsAtTheNextWaypointWhenNearerTheWayThere) {
  Place(250.0f);
  // The NPC is equally far from waypoints 0 and 1, about 251, but just 20 from the line between
  // them. So it is on its way already, and going back to waypoint 0 would be a detour.
  npc->instance->position.y = 20.0f;
  Walk& walk = Begin();
  ASSERT_EQ(walk.Start(), kGoapRunning);
  EXPECT_EQ(npc->markers.waypointIndex, 1) << "beside the way from 0 to 1";
  // From x = -300 the closest point of the way is waypoint 0 itself, so nothing is gained by
  // skipping it and the walk starts there.
  Place(-300.0f);
  Begin();
  ASSERT_EQ(action->Start(), kGoapRunning);
  EXPECT_EQ(npc->markers.waypointIndex, 0) << "before the first waypoint";
}

TEST_F(ActionFollowWaypointsTest, TheStopChanceDecidesWhetherTheNpcStops) {
  Stop(0.0f, 3, {kRefusedAnimation}, 0, 0.0f, -1.0f);
  Walk& never = Begin();
  EXPECT_EQ(ArriveAtStop(never), kGoapRunning);
  EXPECT_EQ(never.Phase(), Walk::kWalking) << "a chance of 0 never stops: on to waypoint 2";
  EXPECT_EQ(mover->gotos.back().goal.x, 1000.0f);

  Stop(1.0f, 3, {kRefusedAnimation}, 0, 0.0f, -1.0f);
  Place(-300.0f);
  Walk& always = Begin();
  // The result 2 comes from the animation and does not end the walk: the NPC stays at the waypoint
  // and further updates try again. A refused animation still counts as played, so the three
  // allowed are used up after three updates.
  EXPECT_EQ(ArriveAtStop(always), 2) << "stopped; the animation that would not start gives 2";
  EXPECT_EQ(always.Phase(), Walk::kAtWaypoint);
  EXPECT_EQ(always.AnimationsPlayed(), 1);
  EXPECT_EQ(always.Update(0.1f), 2);
  EXPECT_EQ(always.Update(0.1f), 2);
  EXPECT_EQ(always.AnimationsPlayed(), 3) << "a chance of 1 plays up to the most";
  EXPECT_EQ(always.Update(0.1f), kGoapRunning) << "the stop ends and the walk goes on";
  EXPECT_EQ(always.Phase(), Walk::kWalking);
}

TEST_F(ActionFollowWaypointsTest, RandomAnimationsNeverRepeatTheLastAndOrderedOnesGoRound) {
  // Refused animations end at once, so every update picks a new one. A most of 40 leaves room for
  // the first pick and the 30 that follow without the stop running out.
  Stop(1.0f, 40, {kRefusedAnimation, kRefusedAnimation + 1, kRefusedAnimation + 2}, 0, 0.0f, -1.0f);
  Walk& random = Begin();
  ArriveAtStop(random);
  std::set<int32_t> seen;
  int32_t last = random.LastAnimation();
  for (int i = 0; i < 30; ++i) {
    random.Update(0.1f);
    // LastAnimation is the place in the waypoint's list, 0 to 2, and not the animation id; the
    // ordered half below shows the same numbers.
    EXPECT_NE(random.LastAnimation(), last) << i;
    last = random.LastAnimation();
    seen.insert(last);
  }
  EXPECT_GE(seen.size(), 2u);

  Stop(1.0f, 40, {kRefusedAnimation, kRefusedAnimation + 1, kRefusedAnimation + 2},
       zyn::WaypointPoint::kAnimationsInOrder, 0.0f, -1.0f);
  Place(-300.0f);
  Walk& ordered = Begin();
  ArriveAtStop(ordered);
  EXPECT_EQ(ordered.LastAnimation(), 0);
  // The first pick on arrival was 0, so the round goes on with 1 and 2 and then starts over at 0.
  const int32_t expected[] = {1, 2, 0, 1};
  for (int32_t e : expected) {
    ordered.Update(0.1f);
    EXPECT_EQ(ordered.LastAnimation(), e);
  }
}

TEST_F(ActionFollowWaypointsTest, ASetWaitMovesOnEvenWhileTheAnimationRuns) {
  // The least and the most wait are both 2 seconds, which makes the random wait exact. The one
  // animation is one that starts and keeps running, so just the wait can end the stop.
  Stop(1.0f, 1, {kTurnInPlace}, 0, 2.0f, 2.0f);
  Walk& walk = Begin();
  EXPECT_EQ(ArriveAtStop(walk), kGoapRunning) << "the animation started";
  EXPECT_EQ(walk.WaitUntil(), rig.clock.playMs + 2000u);
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  EXPECT_EQ(walk.Phase(), Walk::kAtWaypoint) << "the animation still runs and the wait has not passed";
  // The clock lands exactly on the end of the wait, and that is enough for the walk to move on.
  rig.clock.playMs += 2000;
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  EXPECT_EQ(walk.Phase(), Walk::kWalking) << "the wait is over: on to the next waypoint";

}

TEST_F(ActionFollowWaypointsTest, WithoutAWaitLimitTheStopLastsWhileTheAnimationRuns) {
  Stop(1.0f, 1, {kTurnInPlace}, 0, 0.0f, -1.0f);
  Walk& unlimited = Begin();
  EXPECT_EQ(ArriveAtStop(unlimited), kGoapRunning);
  // A most wait of -1 gives no end time, and 0 stands for that. A minute on the clock then changes
  // nothing, because the animation is still running.
  EXPECT_EQ(unlimited.WaitUntil(), 0u);
  rig.clock.playMs += 60000;
  EXPECT_EQ(unlimited.Update(0.1f), kGoapRunning);
  EXPECT_EQ(unlimited.Phase(), Walk::kAtWaypoint) << "no limit: the stop lasts while the animation runs";
}

TEST_F(ActionFollowWaypointsTest, AStopThatAsksForItTurnsToTheWaypointsOrientationBeforeAnimating) {
  Stop(1.0f, 1, {kTurnInPlace}, zyn::WaypointPoint::kTurnAtStop, 0.0f, -1.0f);
  Walk& walk = Begin();
  EXPECT_EQ(ArriveAtStop(walk), kGoapRunning);
  EXPECT_EQ(walk.Phase(), Walk::kAtWaypoint);
  EXPECT_EQ(walk.AnimationsPlayed(), 0) << "still turning to the waypoint's 90 degrees";
  // 1.5707964 radians is the waypoint's 90 degrees. The test turns the instance by hand, as no
  // animation plays here to do it, and the next update finds it facing the right way and starts
  // the animation.
  npc->instance->SetRotation({0.0f, 0.0f, 1.5707964f, zyn::kEulerOrderDefault});
  EXPECT_EQ(walk.Update(0.1f), kGoapRunning);
  EXPECT_EQ(walk.AnimationsPlayed(), 1) << "facing the waypoint's way: the animation starts";
}

}  // namespace
}  // namespace test
