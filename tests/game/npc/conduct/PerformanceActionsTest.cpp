// The call for help, the taunt and the celebration: their rows, a count of one, refused
// requests, the 2 s spacing of calls and the 7.5 s spacing of alarms, the taunt's up-axis bar
// and range, the celebration's recent-hit rule and its band.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conduct/ActionCallForHelp.h"
#include "game/npc/conduct/ActionCelebrate.h"
#include "game/npc/conduct/ActionTaunt.h"
#include "tests/game/npc/conduct/ConductFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace test {
namespace {

// Runs the three performances through the fixture's recording request service: an Update sends a
// request, the test sets how it ended, and the next Update counts it, sends another or finishes.
// Other tests call the planner preconditions, which check the subject and, for the taunt, write
// the move requirement into scratch. Ending an action matters as much as updating it, since the
// alarm and the clearing of the attack target are observed after action.reset(). Bars on the pair,
// hits and the shared alarm time outlive an action, so their order within a test counts.
constexpr int32_t kCallRequest = 77, kTauntRequest = 78;

class PerformanceActionsTest : public ConductTest {
 protected:
  // The counts differ on purpose of the tests below: a call takes two completed requests, a taunt
  // one. The celebration band of 100 to 300 and the least hit of 10 are the edges that the
  // celebration rows step across.
  PerformanceActionsTest() {
    Data().engageDistance = 1000.0f;
    Data().alarmRadius = 500.0f;
    Data().callPerformances = 2;
    Data().callRequest = kCallRequest;
    Data().callBarSeconds = 0.0f;
    Data().tauntBandMin = 0.0f;
    Data().tauntBandMax = 400.0f;
    Data().tauntPerformances = 1;
    Data().tauntRequest = kTauntRequest;
    Data().tauntBarSeconds = 4.0f;
    Data().celebrationBandMin = 100.0f;
    Data().celebrationBandMax = 300.0f;
    Data().celebrationLeastHit = 10.0f;
    Data().celebrationFlags = 0;
  }
  // Marks the outstanding request as completed. The action notices on its next Update, so a test
  // calls this between two updates.
  void Complete() { strikes.record.status = NpcRequestSlot::kCompleted; }
};

TEST_F(PerformanceActionsTest, ACallPerformsItsCountWithoutTurningAndFailsOnARefusedOrLostRequest) {
  Action_CallForHelp& call = Begin<Action_CallForHelp>();
  ASSERT_EQ(call.Start(), kConductRunning);
  EXPECT_EQ(npc->GetAttackTarget(), subject) << "the NPC is the subject's attacker while it calls";
  EXPECT_EQ(call.Update(0.033f), kConductRunning);
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{kCallRequest}));
  Complete();
  // This one Update both counts the finished request and sends the next, so no idle frame lies
  // between two performances.
  EXPECT_EQ(call.Update(0.033f), kConductRunning) << "one of two performances: the next request goes out";
  EXPECT_EQ(call.PerformCount(), 1);
  EXPECT_EQ(strikes.requests.size(), 2u);
  Complete();
  EXPECT_EQ(call.Update(0.033f), kConductDone) << "the second completed request ends it at once";
  // The count is checked before another request is sent; otherwise a third would appear here.
  EXPECT_EQ(strikes.requests.size(), 2u);

  Action_CallForHelp& aborted = Begin<Action_CallForHelp>();
  ASSERT_EQ(aborted.Start(), kConductRunning);
  EXPECT_EQ(aborted.Update(0.033f), kConductRunning);
  strikes.record.status = NpcRequestSlot::kAborted;
  EXPECT_EQ(aborted.Update(0.033f), kConductFailed) << "a call whose request ended otherwise fails";

  Action_CallForHelp& far = Begin<Action_CallForHelp>();
  ASSERT_EQ(far.Start(), kConductRunning);
  // The range is 1000 and the tolerance stretches it to 1050, so 1100 fails a call that was
  // already running.
  subject->position = {0.0f, -1100.0f, 0.0f, 0.0f};
  EXPECT_EQ(far.Update(0.033f), kConductFailed) << "beyond 1.05 times its range";
}

TEST_F(PerformanceActionsTest, ACountOfOneEndsATauntAfterItsFirstCompletedRequestAndBarsThePair) {
  Action_Taunt& taunt = Begin<Action_Taunt>();
  ASSERT_EQ(taunt.Start(), kConductRunning);
  EXPECT_EQ(npc->lookAtTarget, subject->handle);
  EXPECT_EQ(taunt.Update(0.033f), kConductRunning);
  Complete();
  // The bar is set when the taunt ends, not when it starts or when its request completes.
  EXPECT_FALSE(Barred());
  EXPECT_EQ(taunt.Update(0.033f), kConductDone);
  EXPECT_TRUE(Barred()) << "barred for its definition's seconds";
  EXPECT_EQ(strikes.requests.size(), 1u);
}

TEST_F(PerformanceActionsTest, TheThirdRefusedRequestInARowFailsThePerformance) {
  Action_Taunt& taunt = Begin<Action_Taunt>();
  ASSERT_EQ(taunt.Start(), kConductRunning);
  // Each Update makes one attempt, so three refusals take three updates: the first two keep it
  // running with a failure count of 2, and the third ends it.
  strikes.refuseRequests = 3;
  EXPECT_EQ(taunt.Update(0.033f), kConductRunning);
  EXPECT_EQ(taunt.Update(0.033f), kConductRunning);
  EXPECT_EQ(taunt.RequestFailures(), 2);
  EXPECT_EQ(taunt.Update(0.033f), kConductFailed);
}

TEST_F(PerformanceActionsTest, ASubjectLyingOnTheGroundIsNotTauntedAndThePairIsBarred) {
  subject->rotation.x = 1.5707964f;  // its up axis turned by 90 degrees
  Action_Taunt& taunt = Begin<Action_Taunt>();
  EXPECT_EQ(taunt.Start(), kConductFailed);
  EXPECT_TRUE(Barred()) << "barred for 2.5 s";

  // 0.5 radians is about 28.6 degrees, inside the 45 degree limit.
  subject->rotation.x = 0.5f;  // within 45 degrees: still upright
  EXPECT_EQ(Begin<Action_Taunt>().Start(), kConductRunning);
  // The limit is 420, taken from the taunt's own band. The wider engage distance of 1000 would
  // still have allowed 430.
  subject->position = {0.0f, -430.0f, 0.0f, 0.0f};  // beyond 1.05 x 400
  EXPECT_EQ(Begin<Action_Taunt>().Start(), kConductFailed);
}

TEST_F(PerformanceActionsTest, ASubjectThatIsNoLongerTheAttackTargetFailsThePerformance) {
  Action_Taunt& taunt = Begin<Action_Taunt>();
  ASSERT_EQ(taunt.Start(), kConductRunning);
  // Start made the subject the attack target. Update checks that this still holds, so a change
  // made elsewhere ends the performance.
  npc->SetAttackTarget(nullptr);
  EXPECT_EQ(taunt.Update(0.033f), kConductFailed);
}

TEST_F(PerformanceActionsTest, TheTauntWantsAnActiveNpcInViewAndWalksIntoItsBand) {
  NpcComponent* other = world.Spawn(21, {0.0f, -200.0f, 0.0f, 0.0f});
  ASSERT_NE(other, nullptr);
  // The fixture's own subject is neither a player nor an NPC, which the last check here relies on,
  // so a spawned NPC takes its place in the goal.
  GOAP::InstanceGoalOf(params).subject = other->instance->handle;
  ASSERT_TRUE(Precondition(GOAP::kActionTaunt));
  using Move = GOAP::MoveRequirement;
  // This refers to the scratch memory the precondition fills, so its values are read before the
  // precondition is called again.
  const Move& move = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_EQ(move.targetInstance, other->instance->handle);
  EXPECT_FLOAT_EQ(move.maxDistance, 400.0f);
  EXPECT_FLOAT_EQ(move.giveUpDistance, 300.0f) << "1.5 x the distance to the approach point";
  EXPECT_TRUE(move.Has2(Move::kSightAtEnd));
  EXPECT_FALSE(move.Has(Move::kCheckDirectPath));

  other->instance->position = {200.0f, 0.0f, 0.0f, 0.0f};  // 90 degrees aside, within the band
  EXPECT_FALSE(Precondition(GOAP::kActionTaunt)) << "not beyond 45 degrees of its aim";
  // Moved back ahead of the NPC, so that being inactive is the one remaining reason for refusal.
  other->instance->position = {0.0f, -200.0f, 0.0f, 0.0f};
  other->active = false;
  EXPECT_FALSE(Precondition(GOAP::kActionTaunt)) << "an inactive NPC";
  GOAP::InstanceGoalOf(params).subject = subject->handle;
  EXPECT_FALSE(Precondition(GOAP::kActionTaunt)) << "neither a player nor an NPC";
}

TEST_F(PerformanceActionsTest, TwoCallsForHelpWithinTwoSecondsAreNotMade) {
  EXPECT_TRUE(Precondition(GOAP::kActionCallForHelp));
  // Begin alone, without Start, is enough to hold back the next call.
  Begin<Action_CallForHelp>();
  EXPECT_FALSE(Precondition(GOAP::kActionCallForHelp)) << "the first call holds the others back";
  Advance(Action_CallForHelp::kCallSpacingMs + 1);
  EXPECT_TRUE(Precondition(GOAP::kActionCallForHelp));
}

TEST_F(PerformanceActionsTest, TheAlarmGoesOutAtTheEndOnlyWhenTheLastOneIsSevenAndAHalfSecondsOld) {
  struct Case {
    const char* what;
    uint32_t msSinceLastCall;  // 0: never called
    // A radius of zero turns the alarm off, even for an NPC that has never called.
    float radius;
    bool broadcasts;
  };
  const Case cases[] = {
      {"a first call", 0, 500.0f, true},
      {"a call 7.5 s after the last", Action_CallForHelp::kAlarmSpacingMs, 500.0f, true},
      {"a call within 7.5 s of the last", Action_CallForHelp::kAlarmSpacingMs - 1, 500.0f, false},
      {"no alarm radius", 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    Data().alarmRadius = c.radius;
    const uint32_t last = c.msSinceLastCall == 0 ? 0 : world.clock.now - c.msSinceLastCall;
    npc->lastCallForHelpTime = last;
    BattleConductor::Get().alarmUntil = 0;
    Action_CallForHelp& call = Begin<Action_CallForHelp>();
    ASSERT_EQ(call.Start(), kConductRunning) << c.what;
    // Cleared again after Start, so that an alarm found after the reset below can only come from
    // the action's end.
    BattleConductor::Get().alarmUntil = 0;
    action.reset();
    // The time of the last call moves only when the alarm goes out. A call held back by the
    // spacing or by a zero radius keeps the old time.
    EXPECT_EQ(npc->lastCallForHelpTime == world.clock.now, c.broadcasts) << c.what;
    EXPECT_EQ(BattleConductor::Get().alarmUntil > world.clock.now, c.broadcasts) << c.what << ": the alarm holds";
    EXPECT_EQ(npc->GetAttackTarget(), nullptr) << c.what << ": the end clears the attack target";
  }
}

TEST_F(PerformanceActionsTest, ACelebrationNeedsARecentHitOfWeightWithinItsBand) {
  struct Case {
    const char* what;
    int32_t amount;  // 0: no hit recorded
    bool flagged;
    uint32_t flags;
    float distance;
    bool celebrates;
  };
  const Case cases[] = {
      {"a heavy hit within the band", 12, false, 0, 200.0f, true},
      {"no hit", 0, false, 0, 200.0f, false},
      {"a hit below the least value", 9, false, 0, 200.0f, false},
      {"a hit without the flag the definition asks for", 12, false, NpcData::kCelebrationNeedsHitFlag, 200.0f, false},
      {"a flagged hit where the flag is asked for", 12, true, NpcData::kCelebrationNeedsHitFlag, 200.0f, true},
      {"nearer than the band", 12, false, 0, 50.0f, false},
      {"beyond the band", 12, false, 0, 350.0f, false},
  };
  for (const Case& c : cases) {
    // Hits are remembered on the NPC, so an earlier row's heavy hit would otherwise make the "no
    // hit" row pass.
    npc->meleeHits = NpcMeleeHits{};
    if (c.amount != 0) npc->meleeHits.NoteVictim(subject->handle, c.amount, world.clock.now, c.flagged);
    Data().celebrationFlags = c.flags;
    subject->position = {0.0f, -c.distance, 0.0f, 0.0f};
    Advance(SettableShell::kFrameMs);  // the distance cache measures afresh
    EXPECT_EQ(Precondition(GOAP::kActionCelebrate), c.celebrates) << c.what;
  }
}

TEST_F(PerformanceActionsTest, AHurtCelebrationGivesUpAndIsBarredFromItsSubject) {
  // The component array must exist before a health component can be created in it. The test sets
  // it up itself and empties it at the end.
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  const ::test::PlacedLayout healthData(layout);
  zyn::HealthComponent* health = zyn::CreateHealthComponent(*npc->instance, healthData.As<zyn::HealthData>(0));
  ASSERT_NE(health, nullptr);
  health->maximumHealth = 100;
  health->SetHealth(80);
  Action_Celebrate& celebration = Begin<Action_Celebrate>();
  ASSERT_EQ(celebration.Start(), kConductRunning);
  // Start keeps the health it found, 80, and Update compares against it, so the drop to 70 ends
  // the celebration.
  EXPECT_FLOAT_EQ(celebration.StartHealth(), 80.0f);
  EXPECT_EQ(celebration.Update(0.033f), kConductRunning);
  health->SetHealth(70);
  EXPECT_FALSE(Barred());
  EXPECT_EQ(celebration.Update(0.033f), kConductFailed);
  EXPECT_TRUE(Barred()) << "not again at this subject for 10 s";
  EXPECT_EQ(celebration.PerformCount(), 0);
  action.reset();
  // The component was created from healthData, a local of this test, so it is removed before that
  // goes out of scope. The action is ended first, while its NPC still has health.
  zyn::HealthComponentArray().RemoveAll();
}

TEST_F(PerformanceActionsTest, ACelebrationEndsWhenItsSubjectComesNearerThanTheBandWhereTheDefinitionSaysSo) {
  Data().celebrationFlags = NpcData::kCelebrationEndsNear;
  Action_Celebrate& celebration = Begin<Action_Celebrate>();
  ASSERT_EQ(celebration.Start(), kConductRunning);
  EXPECT_EQ(celebration.Update(0.033f), kConductRunning);
  // 50 is under the band's minimum of 100. Without kCelebrationEndsNear in the definition this
  // limit is not promised to a running celebration.
  subject->position = {0.0f, -50.0f, 0.0f, 0.0f};
  Advance(SettableShell::kFrameMs);
  EXPECT_EQ(celebration.Update(0.033f), kConductFailed);
}

}  // namespace
}  // namespace test
