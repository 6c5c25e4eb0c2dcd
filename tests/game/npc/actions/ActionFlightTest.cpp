// The take-off, landing and hover actions: what their preconditions chain before them, and
// their starts and ends.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/actions/ActionFlight.h"
#include "game/npc/actions/ActionFlyTo.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Puts a sentry that cannot fly on flat ground with a one-step plan, from which each test builds
// its own actions. Tests switch on the kind of flight they need: flight2D, npc_canfly2d, or the
// free flight of MakeFreeFlyer.
class ActionFlightTest : public NpcStateControlTest {
 protected:
  ActionFlightTest() {
    data.Data().takeOffCommand = 374;  // no transition tests 374: a request that cannot start
    data.Data().landingCommand = kTurnInPlace;  // one that starts
    npc = Spawn(rig.Load({Sentry()}), 1);
    // Instance variables outlive a test's world and handles come again: each test starts
    // with a sentry that cannot fly until it says otherwise.
    zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(0);
    npc->hasMover = true;
    auto owned = std::make_unique<FakeMover>();
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
    // Both lookups drop a point straight down to z = 0. The ground is that plane everywhere, so an
    // NPC's z is also its height above the ground.
    navigation.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0.0f, 0.0f}; };
    navigation.nearestNavigable = [](const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0.0f, 0.0f}; };
    // One step is enough for the actions here, which are all built on it as (plan, 0, 0). Its
    // parameters are all zero; the test of the flight to a point fills the plan again with its
    // own.
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
  }
  /// The kind's precondition with a step under construction; its first requirement record.
  bool Precondition(int32_t kind, Move** before) {
    GoapActionParams wanted{}, params{};
    float cost = 0.0f;
    // The step is a member and not a local because the caller gets a pointer into it and reads it
    // after this returns. Each call uses the same step, so a record must be read before the next
    // call.
    agent->Candidates().scratchStep = &scratch;
    const bool usable = GOAP::ActionKindTable[kind].precondition(*agent, wanted, params, cost);
    agent->Candidates().scratchStep = nullptr;
    *before = &GOAP::MoveRequirementOf(scratch.childParams[0]);
    return usable;
  }
  // Free flight needs the ability as well as a flight volume close by. The volume's single point,
  // 100 above the origin, becomes the place to take off from.
  void MakeFreeFlyer() {
    npc->locomotion.canFly = true;
    navigation.nearVolume = 0;
    navigation.volumePoints = {{0.0f, 0.0f, 100.0f, 0.0f}};
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapPlan plan;
  GoapPlanStep scratch;
};

TEST_F(ActionFlightTest, TheTableRowsFollowTheNumbering) {
  // Plain numbers, not the kind names, so that a shift in the numbering shows up here.
  EXPECT_TRUE(test::RowMakes<Action_TakeOff>(14, plan));
  EXPECT_TRUE(test::RowMakes<Action_Land>(15, plan));
  EXPECT_TRUE(test::RowMakes<Action_Hover>(16, plan));
}

TEST_F(ActionFlightTest, TakingOffChainsAWalkToTheTakeOffPoint) {
  Move* before = nullptr;
  EXPECT_FALSE(Precondition(GOAP::kActionTakeOff, &before)) << "it cannot fly";
  MakeFreeFlyer();
  // Off to one side, so that the distance to the take-off point has both a flat and an upright
  // part for the give-up distance below.
  npc->instance->position = {300.0f, 0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(Precondition(GOAP::kActionTakeOff, &before));
  EXPECT_FLOAT_EQ(before->position.z, 100.0f) << "the volume's closest point";
  EXPECT_FLOAT_EQ(before->maxDistance, 200.0f);
  // The straight distance from (300, 0, 0) to (0, 0, 100) is the root of 100000, or 316.2278. The
  // walk is given up 500 beyond that, at about 816.
  EXPECT_NEAR(before->giveUpDistance, 316.2278f + 500.0f, 1e-3f);
  EXPECT_EQ(before->flags, 0x03) << "the rest the movement defaults";
}

TEST_F(ActionFlightTest, ATakeOffCompletesAtOnceWhenAirborneAndFailsWithoutItsAnimation) {
  {
    npc->flight2D = true;
    std::unique_ptr<GOAP::Action> takeOff(new Action_TakeOff(plan, 0, 0));
    EXPECT_EQ(takeOff->Start(), kGoapSucceeded) << "already in two-dimensional flight";
    // Taken back so that the second action does not also finish at once for being in
    // two-dimensional flight.
    npc->flight2D = false;
  }
  MakeFreeFlyer();
  std::unique_ptr<GOAP::Action> takeOff(new Action_TakeOff(plan, 0, 0));
  // The fixture's take-off command has no transition, so the start gives the failure result 2. The
  // flying mark is set before the animation is asked for and stays set, which is why starting the
  // same action again below succeeds.
  EXPECT_EQ(takeOff->Start(), 2) << "the take-off animation does not start";
  EXPECT_TRUE(npc->locomotion.flying) << "airborne before the animation";
  EXPECT_EQ(takeOff->Start(), kGoapSucceeded) << "already flying";
}

TEST_F(ActionFlightTest, LandingChainsAFlightOverTheSpotAndDescendsToTheGround) {
  Move* before = nullptr;
  EXPECT_FALSE(Precondition(GOAP::kActionLand, &before)) << "not airborne";
  // A landing needs an NPC in the air; the same precondition was refused a moment ago from the
  // ground.
  npc->locomotion.flying = true;
  npc->instance->position = {0.0f, 0.0f, 300.0f, 0.0f};
  ASSERT_TRUE(Precondition(GOAP::kActionLand, &before));
  EXPECT_FLOAT_EQ(before->maxDistance, 500.0f);
  // The flight chained before the landing must be flown, not walked, and must not play its own
  // arrival animation, since the landing brings its own.
  EXPECT_TRUE(before->Has(Move::kFlightOnly));
  EXPECT_FALSE(before->Has(Move::kWalkAllowed));
  EXPECT_FALSE(before->Has(Move::kFlightArrivalAction));

  std::unique_ptr<GOAP::Action> land(new Action_Land(plan, 0, 0));
  EXPECT_EQ(land->Start(), kGoapRunning) << "the landing animation runs";
  EXPECT_FALSE(npc->locomotion.flying) << "the flight ends at the start";
  // Half a unit of frame time at 200 a unit takes the NPC from 300 down to 200, still far above
  // the 50 that ends the landing.
  EXPECT_EQ(land->Update(0.5f), kGoapRunning);
  EXPECT_FLOAT_EQ(npc->instance->position.z, 200.0f) << "down 200 a unit of frame time";
  // A tilt put in during the descent shows that the update itself levels the NPC, and not just the
  // start.
  npc->instance->rotation.x = 0.5f;
  EXPECT_EQ(land->Update(0.5f), kGoapRunning);
  EXPECT_FLOAT_EQ(npc->instance->rotation.x, 0.0f) << "levelled";
  npc->instance->position.z = 40.0f;
  EXPECT_EQ(land->Update(0.5f), kGoapSucceeded) << "within 50 of the ground";
  // The ground is 900 below and the landing reaches 500 at most, so the start fails. At 300,
  // earlier in this test, it was within reach.
  npc->instance->position.z = 900.0f;
  EXPECT_EQ(land->Start(), 2) << "the ground lies beyond 500";
}

TEST_F(ActionFlightTest, HoveringHoldsAFlyerWhereItIsUntilThePlanEndsIt) {
  Move* before = nullptr;
  EXPECT_FALSE(Precondition(GOAP::kActionHover, &before));
  std::unique_ptr<GOAP::Action> hover(new Action_Hover(plan, 0, 0));
  EXPECT_EQ(hover->Start(), 2) << "it cannot fly";
  // The ability is read from the instance variable at each call, so the hover that just failed to
  // start can be started again without being rebuilt.
  zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(1);
  EXPECT_TRUE(Precondition(GOAP::kActionHover, &before));
  npc->moverRunning = true;
  // Away from the origin, so that the goal of 70 can come from the NPC's place and not from a
  // zeroed request.
  npc->instance->position = {70.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(hover->Start(), kGoapRunning);
  EXPECT_FLOAT_EQ(npc->moveRequests[0].goal.x, 70.0f) << "ordered to stay where it is";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(hover->Update(1.0f), kGoapRunning);
}

TEST_F(ActionFlightTest, AFlyToRefusesAWalkableRequirementAndFollowsAnInstanceRaised) {
  zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(1);
  GoapActionParams wanted{};
  Move& r = GOAP::MoveRequirementOf(wanted);
  // The reset requirement allows walking, which is what the first check relies on: a flight is
  // refused as long as the flag is set.
  r.Reset();
  r.position = {800.0f, 0.0f, 0.0f, 0.0f};
  r.maxDistance = 100.0f;
  data.Data().flyToCostWeight = 1.0f;
  GoapActionParams step{};
  float cost = 0.0f;
  EXPECT_FALSE(Action_FlyTo::Precondition(*agent, wanted, step, cost)) << "a walk may serve it";
  r.flags &= static_cast<uint8_t>(~Move::kWalkAllowed);
  ASSERT_TRUE(Action_FlyTo::Precondition(*agent, wanted, step, cost));
  // The goal is 800 away and anything within 100 counts as there, which leaves 700; at 0.01 a unit
  // and weight 1 that costs 7.
  EXPECT_FLOAT_EQ(cost, 7.0f) << "700 beyond the radius at weight 1";

  zyn::Instance& gull = rig.world.Add(9200);
  gull.position = {400.0f, 0.0f, 0.0f, 0.0f};
  r.targetInstance = gull.handle;
  r.heightOffset = 50.0f;
  r.flags |= Move::kFlightArrivalAction;
  GoapPlanStep one;
  one.actionType = 0;
  // The plan is filled after the last edits to the requirement, so that the action built next sees
  // the instance, the height and the arrival flag.
  plan.Init(agent.get(), 0, wanted, 1.0f, 1, &one);
  Action_FlyTo fly(plan, 0, 0);
  ASSERT_EQ(fly.Start(), kGoapRunning);
  EXPECT_FLOAT_EQ(fly.Destination().z, 50.0f) << "raised by the height offset";
  EXPECT_EQ(fly.Flags() & Action_FlyTo::kFixedDestination, 0);
  // The instance is 400 away and the radius 100, leaving 300: 0.95 * 2 + 0.01 * 300 = 4.9. The
  // height offset does not enter; measured to the raised destination, the distance would be about
  // 403.
  EXPECT_FLOAT_EQ(fly.GetCost(2.0f), 0.95f * 2.0f + 0.01f * 300.0f) << "to the followed instance";
  // The instance moves while the clock stands still. A frame time of 1.0 does not bring the re-aim
  // on; the clock has to move by 1000 ms.
  gull.position.x = 900.0f;
  EXPECT_EQ(fly.Update(1.0f), kGoapRunning);
  EXPECT_FLOAT_EQ(fly.Destination().x, 400.0f) << "re-aimed only each second";
  rig.clock.playMs += 1000;
  EXPECT_EQ(fly.Update(1.0f), kGoapRunning);
  EXPECT_FLOAT_EQ(fly.Destination().x, 900.0f);
  // From (880, 0, 40) to the raised destination at (900, 0, 50) is about 22, inside the radius of
  // 100. The action goes on running because the arrival animation was asked for.
  npc->instance->position = {880.0f, 0.0f, 40.0f, 0.0f};
  EXPECT_EQ(fly.Update(1.0f), kGoapRunning) << "arrived within 100: the arrival animation plays";
  EXPECT_NE(fly.Flags() & Action_FlyTo::kArrivalRunning, 0);
  // The same slot with another unique id is a handle to an instance that is not there. It is
  // written into the plan's own parameters, so it counts for the action built next.
  GOAP::MoveRequirementOf(plan.DefaultParams()).targetInstance = {gull.handle.slotIndex, gull.handle.uniqueId + 1};
  Action_FlyTo lost(plan, 0, 0);
  ASSERT_EQ(lost.Start(), kGoapRunning) << "a fixed destination without a live instance";
  EXPECT_NE(lost.Flags() & Action_FlyTo::kFixedDestination, 0);
  zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(0);
  EXPECT_EQ(lost.Update(1.0f), 2) << "it can no longer fly";
}

}  // namespace
}  // namespace test
