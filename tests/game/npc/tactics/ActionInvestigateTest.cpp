// The investigation: its row and the records its precondition fills, the kind-2 rule, the
// NPC's investigation state while it runs and after it, the look-around and its endings, the
// bar on investigating the same spot again, and the notice to allies.
#include "game/npc/tactics/ActionInvestigate.h"

#include <gtest/gtest.h>

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcData.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/tactics/TacticsFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Tests place spots against this reach: 300 lies inside it, 1100 just outside, and 5000 far
// outside.
constexpr float kRadius = 1000.0f;
// This differs from kImmediateKind, so the default spot takes the ordinary course of walking and
// looking around. The sense memory test uses the same kind so that its entry matches the spot.
constexpr int32_t kHeardKind = 7;

// The tests follow one investigation through its stages: the precondition fills the records for
// the animation and the walk, construction sets the NPC's state, Start and Update run the
// look-around, and destruction takes the state back. Walking is played by calling OnEvent and
// UpdateMotion directly.
class ActionInvestigateTest : public TacticsTest {
 protected:
  // In the paired settings index 0 is for low alert and index 1 for high alert. The high-alert
  // animation, time and request are left at 0, which makes them fall back on the low-alert value.
  ActionInvestigateTest() {
    NpcData& d = data.Data();
    d.investigationRadius = kRadius;
    d.lookAroundSeconds[0] = 4.0f;
    d.lookAroundSeconds[1] = 0.0f;
    d.investigationAnimation[0] = 31;
    d.investigationAnimation[1] = 0;
    d.lookAroundRequest[0] = kStartingRequest;
    d.lookAroundRequest[1] = 0;
    d.investigationSlot[0] = d.investigationSlot[1] = -1;
    d.investigationArrival[0] = 50.0f;
    // Zero means a finished investigation leaves no bar; the test of the bar sets its own time.
    d.investigationBarSeconds = 0.0f;
    Spot().position = {300.0f, 0.0f, 0.0f, 0.0f};
    Spot().stimulusType = kHeardKind;
    Spot().stimulusTime = rig.clock.playMs;
    Spot().playAnimation = 1;
    Spot().lowAlert = 1;
  }
  GOAP::StimulusGoal& Spot() { return Wanted<GOAP::StimulusGoal>(); }
};

TEST_F(ActionInvestigateTest, RowTwentyFourIsTheInvestigation) {
  EXPECT_EQ(GOAP::ActionKindTable[24].precondition, &Action_Investigate::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_Investigate>(24, plan));
}

TEST_F(ActionInvestigateTest, ThePreconditionFillsTheAnimationAndTheWalkByAlert) {
  ASSERT_TRUE(Precondition(GOAP::kActionInvestigate));
  // Child 0 is the animation and child 1 the walk, and both are filled again by each successful
  // Precondition call below.
  const GOAP::InputActionArguments& animation = GOAP::InputActionArgumentsOf(scratch.childParams[0]);
  EXPECT_EQ(animation.actionId, 31);
  // This is 2.5 degrees in radians; the walk's facing tolerance below is 1.5 degrees.
  EXPECT_NEAR(animation.faceTolerance, 0.0436332f, 1e-6f);
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[1]);
  EXPECT_FLOAT_EQ(walk.maxDistance, 100.0f);
  // The limit grows with the distance to the spot: 300 * 1.5 + 2500 = 2950.
  EXPECT_FLOAT_EQ(walk.giveUpDistance, 300.0f * 1.5f + 2500.0f);
  EXPECT_NEAR(walk.facingTolerance, 0.0261799f, 1e-6f);
  EXPECT_TRUE(walk.Has(Move::kFixedPosition));
  EXPECT_FALSE(walk.Has(Move::kCheckDirectPath));
  EXPECT_FALSE(walk.Has(Move::kSoftFailure));
  EXPECT_TRUE(walk.Has2(Move::kSightAtEnd));
  EXPECT_TRUE(walk.Has2(Move::kNoDistanceRun)) << "low alert walks";
  EXPECT_FALSE(walk.Has2(Move::kRun));

  Spot().lowAlert = 0;
  Spot().unbounded = 1;
  data.Data().investigationAnimation[1] = 0;
  ASSERT_TRUE(Precondition(GOAP::kActionInvestigate));
  EXPECT_EQ(GOAP::InputActionArgumentsOf(scratch.childParams[0]).actionId, 31) << "high alert's 0 falls back";
  EXPECT_TRUE(GOAP::MoveRequirementOf(scratch.childParams[1]).Has2(Move::kRun));
  EXPECT_TRUE(GOAP::MoveRequirementOf(scratch.childParams[1]).Has(Move::kSoftFailure)) << "unbounded";
  // A high-alert value other than 0 wins over the low-alert 31.
  data.Data().investigationAnimation[1] = 32;
  ASSERT_TRUE(Precondition(GOAP::kActionInvestigate));
  EXPECT_EQ(GOAP::InputActionArgumentsOf(scratch.childParams[0]).actionId, 32);
  // The animation id becomes 0 even though both alert levels have one set, so the goal's wish
  // overrides the data.
  Spot().playAnimation = 0;
  ASSERT_TRUE(Precondition(GOAP::kActionInvestigate));
  EXPECT_EQ(GOAP::InputActionArgumentsOf(scratch.childParams[0]).actionId, 0) << "no animation wanted";
}

TEST_F(ActionInvestigateTest, AFarSpotOffTheNavigationIsRefusedUnlessUnboundedOrOfKindTwo) {
  Spot().position = {5000.0f, 0.0f, 0.0f, 0.0f};
  npc->hasMover = true;
  auto mover = std::make_unique<FakeMover>();
  // The projection lands 2000 units to the side of whatever it is given, so the spot has no
  // navigation close to it.
  mover->project = [](const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y + 2000.0f, p.z, 0.0f}; };
  npc->locomotion.mover = std::move(mover);
  npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  EXPECT_FALSE(Precondition(GOAP::kActionInvestigate));
  Spot().unbounded = 1;
  EXPECT_TRUE(Precondition(GOAP::kActionInvestigate));
  // The exemption is taken back first, so that the next success is owed to the kind alone.
  Spot().unbounded = 0;
  Spot().stimulusType = Action_Investigate::kImmediateKind;
  ASSERT_TRUE(Precondition(GOAP::kActionInvestigate)) << "a kind-2 effect from any distance";
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[1]);
  // With so large a distance, no facing and no sight needed, the walk is satisfied wherever the
  // NPC stands.
  EXPECT_FLOAT_EQ(walk.maxDistance, 999999.0f) << "met at once";
  EXPECT_FALSE(walk.Has2(Move::kSightAtEnd));
  EXPECT_FLOAT_EQ(walk.facingTolerance, Move::kNoFacing);

  Action_Investigate& look = Make<Action_Investigate>();
  // The spot is 5000 away with a reach of 1000, yet Start succeeds; for an ordinary kind a spot
  // out of reach makes it fail.
  EXPECT_EQ(look.Start(), kGoapSucceeded) << "Start concludes it at once";
  EXPECT_NE(look.State() & Action_Investigate::kConcluded, 0);
}

TEST_F(ActionInvestigateTest, ConstructionSetsTheInvestigationStateAndTheEndTakesItBack) {
  zyn::Instance& intruder = rig.world.Add(9300);
  npc->alliance = 2;
  Spot().subject = intruder.handle;
  // The count runs on across NPCs and tests, so the expected index is worked out from its present
  // value. If it is 5 here, the first investigation gets (5 + 1) % 4 = 2 and the fourth gets (5 +
  // 4) % 4 = 1.
  const uint32_t before = Action_Investigate::InvestigationCount();
  {
    Action_Investigate& look = Make<Action_Investigate>();
    // The variable holds the stimulus kind rather than a plain true, so a reader can tell what is
    // being investigated; after the end it reads as false.
    EXPECT_EQ(IntVariable("npc_investigating"), kHeardKind);
    EXPECT_EQ(IntVariable("npc_investigation_anim_index"), static_cast<int32_t>((before + 1) % 4));
    EXPECT_TRUE(npc->investigating);
    EXPECT_FLOAT_EQ(npc->storedPointB.x, 300.0f);
    EXPECT_FALSE(BattleConductor::Get().InvestigationGateOpen()) << "the next investigation is staggered";
    EXPECT_FLOAT_EQ(look.TargetPosition().x, 300.0f);
  }
  action.reset();
  EXPECT_FALSE(npc->investigating);
  EXPECT_FALSE(BoolVariable("npc_investigating"));
  EXPECT_EQ(npc->lastInvestigationEnd, rig.clock.playMs);
  // Three more are made, which brings the total in this test to four.
  for (uint32_t i = 2; i <= 4; ++i) Make<Action_Investigate>();
  EXPECT_EQ(IntVariable("npc_investigation_anim_index"), static_cast<int32_t>((before + 4) % 4)) << "the fourth";
}

TEST_F(ActionInvestigateTest, TheLookAroundFacesTheSpotPlaysAndEnds) {
  npc->instance->position = {0.0f, 0.0f, 0.0f, 0.0f};
  // With the spot ahead no turn is needed, so the first Update can already send the look-around
  // request.
  Spot().position = {0.0f, -300.0f, 0.0f, 0.0f};  // straight ahead
  Action_Investigate& look = Make<Action_Investigate>();
  ASSERT_EQ(look.Start(), kGoapRunning);
  EXPECT_EQ(look.StartTime(), rig.clock.playMs);
  EXPECT_EQ(look.Update(0.033f), kGoapRunning);
  EXPECT_NE(look.State() & Action_Investigate::kRequestPending, 0) << "the look-around runs";
  FinishRequests(NpcRequestSlot::kCompleted);
  EXPECT_EQ(look.Update(0.033f), kGoapSucceeded);
  EXPECT_FALSE(Barred()) << "with no bar time it can be planned again at once";
}

TEST_F(ActionInvestigateTest, AFinishedInvestigationIsBarredForTheDataTime) {
  // The run is the same as in the test before, so the bar at the end comes from these 6 seconds.
  data.Data().investigationBarSeconds = 6.0f;
  Spot().position = {0.0f, -300.0f, 0.0f, 0.0f};
  Action_Investigate& look = Make<Action_Investigate>();
  ASSERT_EQ(look.Start(), kGoapRunning);
  look.Update(0.033f);
  FinishRequests(NpcRequestSlot::kCompleted);
  EXPECT_EQ(look.Update(0.033f), kGoapSucceeded);
  EXPECT_TRUE(Barred());
}

TEST_F(ActionInvestigateTest, AnAbortedLookAroundOrThreeRefusalsFail) {
  Spot().position = {0.0f, -300.0f, 0.0f, 0.0f};
  {
    Action_Investigate& look = Make<Action_Investigate>();
    look.Start();
    look.Update(0.033f);
    FinishRequests(NpcRequestSlot::kAborted);
    // The request's own abort status is passed on as the action's result, not turned into the
    // general failure 2.
    EXPECT_EQ(look.Update(0.033f), NpcRequestSlot::kAborted);
  }
  // Index 0 is the one to change because the default spot is low alert. A refused request is tried
  // again on the next Update, and two refusals are tolerated.
  data.Data().lookAroundRequest[0] = kRefusedRequest;
  Action_Investigate& look = Make<Action_Investigate>();
  look.Start();
  EXPECT_EQ(look.Update(0.033f), kGoapRunning);
  EXPECT_EQ(look.Update(0.033f), kGoapRunning);
  EXPECT_EQ(look.Update(0.033f), 2) << "the third refusal";
}

TEST_F(ActionInvestigateTest, AStartOutOfReachFailsAndBarsTheSpot) {
  // 1.1 * 1000 = 1100, just past the investigation radius.
  Spot().position = {kRadius * 1.1f, 0.0f, 0.0f, 0.0f};
  Action_Investigate& look = Make<Action_Investigate>();
  EXPECT_EQ(look.Start(), 2);
  // The spot is barred although the data's bar time is 0 here, so this bar does not depend on that
  // setting.
  EXPECT_TRUE(Barred());
}

TEST_F(ActionInvestigateTest, TheLookAroundTimeConcludesAndTheHighAlertTimeFallsBack) {
  Spot().lowAlert = 0;  // the high-alert time of 0 takes the low one, 4 s
  Spot().position = {0.0f, -300.0f, 0.0f, 0.0f};
  Action_Investigate& look = Make<Action_Investigate>();
  look.Start();
  // The limit is exclusive: at exactly 4000 ms the look-around goes on, and at 4001 ms it is
  // concluded. The approach deadline, by contrast, is already met at its exact time.
  After(4000);
  look.Update(0.033f);
  EXPECT_EQ(look.State() & Action_Investigate::kConcluded, 0) << "not beyond 4 s yet";
  After(1);
  look.Update(0.033f);
  EXPECT_NE(look.State() & Action_Investigate::kConcluded, 0);
}

TEST_F(ActionInvestigateTest, TheAllyNoticeRunsEvery330MsFromBothUpdateAndUpdateMotion) {
  // The ally has the same alliance and stands 500 away, so the notice reaches it.
  NpcComponent* ally = Spawn(rig.Load({Sentry()}), 1);
  ally->alliance = npc->alliance;
  ally->instance->position = {500.0f, 0.0f, 0.0f, 0.0f};
  Spot().position = {0.0f, -300.0f, 0.0f, 0.0f};
  Action_Investigate& look = Make<Action_Investigate>();
  // The first notice goes out while the NPC is still on the move, before Start. Call that time T:
  // the next is due at T + 330, and the ally's mark lasts until T + 10000.
  look.UpdateMotion(0.033f, Action_Investigate::kMoveRequirement);
  EXPECT_EQ(look.NextAllyNotice(), rig.clock.playMs + 330);
  EXPECT_EQ(ally->sighting.friendInvestigatingUntil, rig.clock.playMs + 10000);
  EXPECT_TRUE(zyn::VariableRef::MakeInstanceVariable(*ally->instance, "npc_friend_investigating_nearby").GetBool());
  After(100);
  look.Start();
  // At T + 100 no new notice is due, so the ally's mark keeps its old end. Separate timers for the
  // two methods would have renewed it here.
  look.Update(0.033f);
  EXPECT_EQ(ally->sighting.friendInvestigatingUntil, rig.clock.playMs - 100 + 10000) << "one shared time";
  // 100 + 230 = 330, so the notice is due at exactly this time and moves the mark's end forward.
  After(230);
  look.Update(0.033f);
  EXPECT_EQ(ally->sighting.friendInvestigatingUntil, rig.clock.playMs + 10000);
  After(10000);
  // The mark expires at its exact end time, which clears both the stored time and the instance
  // variable.
  ally->ExpireAllyInvestigationNotice(rig.clock.playMs);
  EXPECT_EQ(ally->sighting.friendInvestigatingUntil, 0u);
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*ally->instance, "npc_friend_investigating_nearby").GetBool());
}

TEST_F(ActionInvestigateTest, TheApproachDeadlineAndTheHeardEntryMarkedInvestigated) {
  data.Data().approachLimitSeconds[0] = 2.0f;
  Spot().position = {400.0f, 0.0f, 0.0f, 0.0f};
  zyn::Vector3 at = Spot().position;
  // The entry is remembered before the action is made, with the spot's own position and kind, so
  // that the investigation can find it again.
  npc->senses.Sense(nullptr, SenSys::kSenseHeard, 30.0f, &at, 0, false, false, kHeardKind);
  {
    Action_Investigate& look = Make<Action_Investigate>();
    // The event for the move requirement starts the approach clock: 2 seconds of low-alert limit
    // give a deadline of now + 2000 ms.
    EXPECT_EQ(look.OnEvent(Action_Investigate::kMoveRequirement), kGoapRunning);
    EXPECT_EQ(look.ApproachDeadline(), rig.clock.playMs + 2000);
    After(2000);
    // The deadline is checked in UpdateMotion even when it is called for the animation requirement
    // rather than the walk.
    look.UpdateMotion(0.033f, Action_Investigate::kAnimationRequirement);
    EXPECT_NE(look.State() & Action_Investigate::kConcluded, 0) << "the approach took too long";
  }
  // The entry's mark is checked once the action is gone, when the investigation is over.
  action.reset();
  ASSERT_GE(npc->senses.EntryCount(), 1u);
  EXPECT_NE(npc->senses.EntryAt(0).entryFlags & SenSys::SenseMemoryEntry::kInvestigated, 0);
}

// The second argument says whether the alert is low. True takes element 0; false takes element 1
// unless that is 0, and then element 0: {3, 0} gives 3, {3, 5} gives 5, and the integer pair {11,
// 0} gives 11.
TEST_F(ActionInvestigateTest, ByAlertFallsBackOnTheLowAlertValue) {
  const float times[2] = {3.0f, 0.0f};
  const float own[2] = {3.0f, 5.0f};
  const int32_t ids[2] = {11, 0};
  EXPECT_FLOAT_EQ(ByAlert(times, false), 3.0f);
  EXPECT_FLOAT_EQ(ByAlert(own, false), 5.0f);
  EXPECT_FLOAT_EQ(ByAlert(own, true), 3.0f);
  EXPECT_EQ(ByAlert(ids, false), 11);
}

}  // namespace
}  // namespace test
