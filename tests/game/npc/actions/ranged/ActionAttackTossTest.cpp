// The ranged attack: its row in the action-kind register, the start's gates and flank event,
// the target check's band, the request protocol, the firing cycle from the first burst to
// the exit, the burst cut-off, the pause between bursts, the aim error and the flank point
// beside the target's line of view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcGeometry.h"
#include "platform/processor/PortableMath.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ranged/FiringPositions.h"
#include "game/npc/conduct/CarryCues.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "tests/game/npc/actions/ranged/RangedAttackFixture.h"

namespace test {
namespace {

using Toss = Action_Attack_Toss;

// Takes the ranged attack action through its whole life against one target, from the checks at its
// start through bursts or throws to its clean-up. A test fills in the NPC's data, makes the action
// with MakeRanged, calls Start and then drives it with Run or Update; Report supplies the outcome
// of the request that is under way. The fixture owns the action, and action.reset() destroys it,
// which is when the attack undoes its changes to the NPC, so a reference to the action is dead
// after that. The fakes record requests, barks, weapon stops and throws, and the tests check those
// records along with the action's own phase and flags. Tests that move the target also advance the
// clock, because a distance measured earlier is reused for a while.
class ActionAttackTossTest : public RangedAttackFixture {};

/// Turns the target (on the +X axis) by `degrees` from facing the NPC at the origin.
void FaceAwayFromNpcBy(zyn::Instance& t, float degrees) {
  const float a = degrees / kNpcDegreesPerRadian;
  // At 0 degrees this gives c = -1 and s = 0: the forward axis is -x, from the target on +X back
  // to the origin, and the second row holds its negation, +x. The matrix also takes the instance's
  // position, so a caller has to place the target before turning it.
  const float c = -zyn::Cos(a), s = zyn::Sin(a);  // the forward axis, negated into the second row
  zyn::TransformComponent::Of(&t)->RootMatrix()->Build({-s, c, 0, 0}, {-c, -s, 0, 0}, {0, 0, 1, 0}, t.position);
}

TEST_F(ActionAttackTossTest, RowFourMakesTheRangedAttack) {
  const GOAP::ActionKindEntry& row = GOAP::ActionKindTable[GOAP::kActionAttackToss];
  ASSERT_NE(row.precondition, nullptr);
  ASSERT_NE(row.create, nullptr);
  GoapPlanStep step;
  step.actionType = 0;
  plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
  // The register hands back a bare pointer that belongs to the caller. The cast then shows that
  // the row makes this very action and not just any other.
  std::unique_ptr<GOAP::Action> made(row.create(plan, 0, kActionIndex));
  EXPECT_NE(dynamic_cast<Toss*>(made.get()), nullptr);
}

TEST_F(ActionAttackTossTest, ATargetGoneBeforeStartFailsAndTheVariablesAreStillCleared) {
  Toss& a = MakeRanged();
  zyn::VariableRef variation(npc->instance->handle, "npc_cover_variation_index");
  // Any value but -1 would do; it lets the check after the reset tell a variable that was cleared
  // from one that was never touched.
  variation.SetInt(3);
  Live().chosenTarget = {0, 0};
  EXPECT_EQ(a.Start(), Toss::kFailed);
  // Start failed before the attack got going, yet the destructor still has to clear the variables,
  // so the clean-up can't depend on a successful start.
  action.reset();
  EXPECT_EQ(variation.GetInt(), -1);
  EXPECT_FALSE(zyn::VariableRef(npc->instance->handle, "npc_aiming").GetBool());
}

TEST_F(ActionAttackTossTest, TheFlankingEventNeedsMoreThan300AndAnOpenAngle) {
  struct Case {
    float distance;
    float degrees;  ///< the target's facing from the direction towards the NPC
    int32_t events;
  };
  // Both limits exclude their edge. At exactly 300 there is no event and at 300.1 there is one; at
  // 500 the angles of 60 and 120 are still closed, while 61 is open.
  const Case cases[] = {{300.0f, 90.0f, 0}, {300.1f, 90.0f, 1}, {500.0f, 60.0f, 0}, {500.0f, 120.0f, 0}, {500.0f, 61.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SCOPED_TRACE(c.degrees);
    target->position = {c.distance, 0.0f, 0.0f, 0.0f};
    FaceAwayFromNpcBy(*target, c.degrees);
    world.clock.now += 1000;  // a fresh distance measure
    // A new counter for each row, so the expected number is 0 or 1 and not a running total.
    NamedEventCounter counter;
    counter.Watch("evActionFlankingAttack", *npc->instance);
    Toss& a = MakeRanged();
    ASSERT_EQ(a.Start(), Toss::kRunning);
    EXPECT_EQ(counter.Count("evActionFlankingAttack"), c.events);
    action.reset();
  }
}

TEST_F(ActionAttackTossTest, TheTargetCheckKeepsTheBandFromNineTenthsToTwoHundredBeyond) {
  Data().minRange = 1000.0f;
  Data().maxRange = 2000.0f;
  struct Case {
    float distance;
    bool ignoreNearest;
    bool valid;
  };
  // The near edge is 0.9 x 1000 = 900 and the far edge 2000 + 200 = 2200, and both edges are
  // inside the band. Ignoring the nearest range lets 899 through.
  const Case cases[] = {{900.0f, false, true},  {899.0f, false, false}, {899.0f, true, true},
                        {2200.0f, false, true}, {2201.0f, false, false}};
  Toss& a = MakeRanged();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    target->position = {c.distance, 0.0f, 0.0f, 0.0f};
    world.clock.now += 1000;  // a fresh distance measure
    EXPECT_EQ(a.CheckTarget(*npc, target, c.ignoreNearest), c.valid);
  }
  // The flag in the data has the same effect as the argument: 500 is far below 900 and passes
  // although the argument is false.
  Data().flagWord |= kRangedIgnoreNearest;
  target->position = {500.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 1000;
  EXPECT_TRUE(a.CheckTarget(*npc, target, false));
}

TEST_F(ActionAttackTossTest, AStartFromCoverHasNoBurstLimitUnlessTheAttackPointSetsOne) {
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  // Without an attack point the limit is 3 here. The point given below replaces it with its own 2
  // and leaves a mark in the state flags.
  EXPECT_EQ(a.MaxShots(), 3);
  action.reset();
  ranged.hasPoint = true;
  ranged.point.maxShots = 2;
  Toss& b = MakeRanged();
  ASSERT_EQ(b.Start(), Toss::kRunning);
  EXPECT_EQ(b.MaxShots(), 2);
  EXPECT_NE(b.StateFlags() & Toss::kTargetHasPoint, 0);
  action.reset();
  // The point is still there but can't be reserved, and that alone makes the start fail.
  ranged.reservable = false;
  Toss& c = MakeRanged();
  EXPECT_EQ(c.Start(), Toss::kFailed);
}

/// Runs the cycle until a burst request is under way; false when none came.
bool ReachBurst(ActionAttackTossTest& t, Toss& a) {
  // Twenty updates of 100 ms give the action two seconds on the clock to turn, arm and aim. The
  // clock and the frame time passed to Update are separate and need not agree.
  for (int i = 0; i < 20; ++i) {
    t.world.clock.now += 100;
    const int32_t r = a.Update(1.0f / 30.0f);
    if (r != Toss::kRunning) return false;
    // The phase alone is not enough: the action can be in its burst phase before the request has
    // been taken, and Report needs a request to answer.
    if (a.Phase() == Toss::kPhaseBurst && (a.RequestFlags() & Toss::kRequestPending) != 0) return true;
  }
  return false;
}

TEST_F(ActionAttackTossTest, TheFirstBurstEndsTheAttackWhenTheNpcMayFireNoMore) {
  // A limit of 0 does not prevent the first burst. The limit is looked at once the burst has
  // completed, so the attack ends as done with one shot counted on the action and one on the NPC.
  Data().shooterShotLimit = 0;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  ASSERT_TRUE(ReachBurst(*this, a));
  EXPECT_EQ(strike.requests.back(), kBurstRequest);
  EXPECT_TRUE(npc->firing);
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 3), Toss::kDone);
  EXPECT_EQ(a.ShotsFired(), 1);
  EXPECT_EQ(npc->shotCount, 1);
  EXPECT_FALSE(npc->firing);
}

TEST_F(ActionAttackTossTest, ABurstThatPlaysTooLongIsCutAndCounted) {
  Data().maxBurstTime = 0.5f;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  ASSERT_TRUE(ReachBurst(*this, a));
  // Three updates of 100 ms make 300 ms, still within the 0.5 seconds the burst may play, so
  // nothing is counted and the stop variable stays clear.
  EXPECT_EQ(Run(a, 3, 100), Toss::kRunning);
  EXPECT_EQ(a.ShotsFired(), 0);
  EXPECT_FALSE(zyn::VariableRef(npc->instance->handle, "npc_stop_firing").GetBool());
  // Remembered so that the check at the end can tell a new burst request from the one that was cut
  // off.
  const size_t requests = strike.requests.size();
  EXPECT_EQ(Run(a, 3, 100), Toss::kRunning);  // past 500 ms the burst is stopped and counts in the next update
  EXPECT_EQ(a.ShotsFired(), 1);
  // Without a pause between bursts the next one is asked for at once.
  ASSERT_GT(strike.requests.size(), requests);
  EXPECT_EQ(strike.requests.back(), kBurstRequest);
}

TEST_F(ActionAttackTossTest, TwoRefusedRequestsInARowFailButOneRefusalDoesNot) {
  // One refusal is followed by an accepted request, which has to arrive within the updates
  // ReachBurst allows. Two refusals leave no accepted request between them, and the attack gives
  // up.
  strike.refuseRequests = 1;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  EXPECT_TRUE(ReachBurst(*this, a));
  action.reset();
  strike.refuseRequests = 2;
  Toss& b = MakeRanged();
  ASSERT_EQ(b.Start(), Toss::kRunning);
  EXPECT_EQ(Run(b, 20), Toss::kFailed);
}

TEST_F(ActionAttackTossTest, AFailedRequestFailsTheAttack) {
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  ASSERT_TRUE(ReachBurst(*this, a));
  // The burst was accepted and under way, so this is a failure in play and not a refusal. A single
  // one is enough to end the attack.
  Report(NpcRequestSlot::kAborted);
  EXPECT_EQ(Run(a, 1), Toss::kFailed);
}

TEST_F(ActionAttackTossTest, AReloadWithoutAmmunitionBarksAndFails) {
  ranged.rounds = 0;
  Data().reloadRequest = 21;
  Data().outOfAmmoBark = 6;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  // With no rounds left the action asks for the reload instead of a burst. It goes on running
  // while that plays, and the failure and the bark come after the reload has completed.
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(strike.requests.back(), 21);
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 1), Toss::kFailed);
  ASSERT_FALSE(barks.played.empty());
  EXPECT_EQ(barks.played.back(), 6u);
}

TEST_F(ActionAttackTossTest, TheBurstIntervalRunsAcrossTheBandAndVanishesInAssault) {
  Data().minRange = 500.0f;
  Data().maxRange = 1500.0f;
  Data().burstIntervalMin = 1.0f;
  Data().burstIntervalMax = 3.0f;
  Toss& a = MakeRanged();
  struct Case {
    float distance;
    float seconds;
  };
  // The interval is interpolated over the band: 1000 lies (1000 - 500) / (1500 - 500) = 0.5 of the
  // way, which gives 1 + 0.5 x (3 - 1) = 2 seconds. Distances outside the band are held at its
  // ends, so 400 gives 1 and 1700 gives 3.
  for (const Case c : {Case{400.0f, 1.0f}, Case{1000.0f, 2.0f}, Case{1500.0f, 3.0f}, Case{1700.0f, 3.0f}}) {
    SCOPED_TRACE(c.distance);
    target->position = {c.distance, 0.0f, 0.0f, 0.0f};
    world.clock.now += 1000;
    EXPECT_FLOAT_EQ(a.BurstInterval(*npc, target, false), c.seconds);
  }
  // The target still stands at 1700, where the interval was 3, so being unreachable is what brings
  // it down to the minimum. Assault mode then takes it to 0, which shows that it wins over that
  // minimum.
  ranged.unreachable = true;
  EXPECT_FLOAT_EQ(a.BurstInterval(*npc, target, false), 1.0f);
  npc->assaultMode = true;
  EXPECT_FLOAT_EQ(a.BurstInterval(*npc, target, false), 0.0f);
  // The target is still unreachable, so the base is the minimum of 1.0, and the bonus for this
  // difficulty is added to it: 1.0 + 0.5 = 1.5.
  ranged.difficulty = 0;
  Data().easyIntervalBonus = 0.5f;
  npc->assaultMode = false;
  EXPECT_FLOAT_EQ(a.BurstInterval(*npc, target, false), 1.5f);
}

TEST_F(ActionAttackTossTest, TheAimErrorRampsFromTheFirstBurstAndPressureScalesIt) {
  NpcData& d = Data();
  // Equal minimum and maximum take the chance out of the error, so the expected values are exact.
  d.aimErrorMin = 2.0f;
  d.aimErrorMax = 2.0f;
  d.firstBurstAimError = 10.0f;
  d.aimRampBursts = 3;
  d.pressureAimScale = 0.5f;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  // No burst has been fired yet, so the ramp is at its start and gives the full 10. Assault mode
  // then scales it by the pressure factor: 10 x 0.5 = 5.
  EXPECT_FLOAT_EQ(a.ComputeAimError(*npc, target), 10.0f);
  npc->assaultMode = true;
  EXPECT_FLOAT_EQ(a.ComputeAimError(*npc, target), 5.0f);
  npc->assaultMode = false;
  d.firstBurstAimError = 1.0f;  // no ramp below the range's top
  EXPECT_FLOAT_EQ(a.ComputeAimError(*npc, target), 2.0f);
  // The variable is read from the target and not from the NPC, and it wins over the whole
  // calculation: the error becomes 0.
  zyn::VariableRef(target->handle, "increased_vulnerability_to_ranged_attacks").SetBool(1);
  EXPECT_FLOAT_EQ(a.ComputeAimError(*npc, target), 0.0f);
}

TEST_F(ActionAttackTossTest, DestructionUndoesTheAttack) {
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  ASSERT_TRUE(ReachBurst(*this, a));
  EXPECT_TRUE(npc->rangedAttacking);
  EXPECT_EQ(npc->GetAttackTarget(), target);
  // Read before the action is destroyed, because the time of the next attack is set during
  // destruction, 500 ms on from the clock.
  const uint32_t now = world.clock.now;
  action.reset();
  EXPECT_FALSE(npc->rangedAttacking);
  EXPECT_FALSE(npc->firing);
  EXPECT_EQ(npc->GetAttackTarget(), nullptr);
  EXPECT_EQ(npc->rangedReengageTime, now + 500);
  EXPECT_EQ(ranged.stops, 1);
  EXPECT_FALSE(zyn::VariableRef(npc->instance->handle, "npc_attacking").GetBool());
}

TEST_F(ActionAttackTossTest, AnArmedAttackThatDidNotSucceedStopsItsWeaponOnceMoreWithItsRemovalFlag) {
  // The same steps without this flag stop the weapon once, as the test of the destruction shows;
  // the flag is what adds the second stop.
  Data().rangedFlags2 = kRanged2RemoveWeaponOnFailure;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  ASSERT_TRUE(ReachBurst(*this, a));
  action.reset();
  EXPECT_EQ(ranged.stops, 2);  // the removal's stop, then the armed weapon's
}

TEST_F(ActionAttackTossTest, ArmingForSetTwoHolstersTheWeaponInHandAndTheEndTakesItBack) {
  // Both flags are needed for this path, one to holster for set two and one to equip the set. The
  // weapons to holster are marked in a separate flag word.
  Data().flagWord |= kRangedHolsterForSetTwo | kRangedEquipSet;
  Data().flags |= kWeaponsToHolster;
  zyn::Instance& bow = world.AddInstance(30, {0, 0, 0, 0});
  zyn::Instance& old = world.AddInstance(31, {0, 0, 0, 0});
  npc->SetItemSlot(NpcComponent::kMainSlot, &bow);
  npc->SetItemSlot(NpcComponent::kHolsterSlot, &old);
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  // Three updates are enough for the action to arm itself, and the check of the armed flag stops
  // the test here if they were not.
  Run(a, 3);
  ASSERT_NE(a.ArmFlags() & Toss::kArmed, 0);
  // The weapon in hand takes the holster slot from the one that was there. At the end the bow goes
  // back to the main slot and the holster is left empty; the earlier weapon does not return to it.
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kHolsterSlot), &bow) << "the holster names the bow";
  EXPECT_EQ(ranged.set, 2);
  action.reset();
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kMainSlot), &bow);
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kHolsterSlot), nullptr);
  EXPECT_EQ(ranged.set, 0);
}

TEST_F(ActionAttackTossTest, ATossPicksUpFacingTheObjectAndThrowsUntilItsLimit) {
  NpcData& d = Data();
  // Clearing the whole word matters: with the ranged flags left in it, the action would shoot and
  // never look at the object.
  d.flagWord = 0;  // toss mode
  d.tossMinRange = 0.0f;
  d.tossMaxRange = 2000.0f;
  d.tossPickupAngle = 10.0f;
  d.pickupRequest = 31;
  d.throwRequest = 32;
  // One throw makes up the whole attack, so the action reports that it is done as soon as the
  // first throw completes.
  d.burstsPerAttack = 1;
  zyn::Instance& crate = world.AddInstance(30, {50, 0, 0, 0});
  // The object reaches the action through the effect part of its parameters, so it has to be set
  // before MakeRanged.
  GOAP::AttackEffectOf(params).tossObject = crate.handle;
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(a.TossState(), Toss::kTossPickingUp);
  EXPECT_EQ(strike.requests.back(), 31);
  // Two separate signals: the cue says when the object goes into the hand, and the report says
  // that the pickup has ended. Both are in place before the update, which moves the action on to
  // aiming; one more update asks for the throw.
  npc->pickupAttachDue = true;
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(a.TossState(), Toss::kTossAim);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(a.TossState(), Toss::kTossThrowing);
  EXPECT_EQ(strike.requests.back(), 32);
  // The release works like the pickup, with a cue for the moment of letting go and a report for
  // the end of the throw. One update handles both and ends the attack.
  npc->throwReleaseDue = true;
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 1), Toss::kDone);
  EXPECT_EQ(carrying.throws, 1);
  EXPECT_EQ(a.ShotsFired(), 1);
}

TEST_F(ActionAttackTossTest, TheEndOfATossFromASourceEndsTheSourcesUse) {
  // A use left held keeps the source busy: its thrower would stop noticing it and toss no more.
  NpcData& d = Data();
  d.flagWord = 0;  // toss mode
  d.tossMinRange = 0.0f;
  d.tossMaxRange = 2000.0f;
  d.tossPickupAngle = 10.0f;
  d.pickupRequest = 31;
  d.throwRequest = 32;
  d.burstsPerAttack = 1;
  // Makes the object one that is taken from a source, so the fixture counts the ends of its use
  // and notes whether the use was completed.
  ranged.source = true;
  zyn::Instance& stack = world.AddInstance(30, {50, 0, 0, 0});
  GOAP::AttackEffectOf(params).tossObject = stack.handle;
  struct Case {
    bool throws;
    const char* what;
  };
  for (const Case& c : {Case{false, "an attack ended before its throw aborts the use"},
                        Case{true, "an attack that threw completes it"}}) {
    ranged.sourceUseEnds = 0;
    Toss& a = MakeRanged();
    ASSERT_EQ(a.Start(), Toss::kRunning);
    // The row without a throw destroys the action right after Start and still expects one end, so
    // the use has already begun at the start and not at the pickup.
    if (c.throws) {
      EXPECT_EQ(Run(a, 1), Toss::kRunning);
      npc->pickupAttachDue = true;
      Report(NpcRequestSlot::kCompleted);
      // Two updates: the first finishes the pickup and goes to aiming, the second asks for the
      // throw.
      EXPECT_EQ(Run(a, 2), Toss::kRunning);
      npc->throwReleaseDue = true;
      Report(NpcRequestSlot::kCompleted);
      ASSERT_EQ(Run(a, 1), Toss::kDone);
    }
    // The attack that threw is already done at this point, and even so the use has not ended.
    // Ending it belongs to the destruction.
    EXPECT_EQ(ranged.sourceUseEnds, 0) << c.what << ": the use lasts while the attack runs";
    action.reset();
    EXPECT_EQ(ranged.sourceUseEnds, 1) << c.what;
    EXPECT_EQ(ranged.sourceUseCompleted, c.throws) << c.what;
  }
  ranged.source = false;
  ranged.sourceUseEnds = 0;
  // This action is made and destroyed without being started and without a source, so its clean-up
  // must not end a use that it never began.
  MakeRanged();
  action.reset();
  EXPECT_EQ(ranged.sourceUseEnds, 0) << "no use begun, none ended";
}

TEST_F(ActionAttackTossTest, CueVariablesLeftSetTakeUpAndLetGoOnlyWhileTheirRequestPlays) {
  NpcData& d = Data();
  d.flagWord = 0;  // toss mode
  d.tossMinRange = 0.0f;
  d.tossMaxRange = 2000.0f;
  d.tossPickupAngle = 10.0f;
  d.pickupRequest = 31;
  d.throwRequest = 32;
  d.burstsPerAttack = 1;
  zyn::Instance& crate = world.AddInstance(30, {50, 0, 0, 0});
  GOAP::AttackEffectOf(params).tossObject = crate.handle;
  // As an NPC's instance without animations to time them starts: both cues set for good.
  zyn::VariableRef(npc->instance->handle, kPickupAttachVariable).SetBool(1);
  // With both cues standing from the beginning, the cue can't be what holds the action back. Only
  // the state of the matching request can, and that is what the steps below check.
  zyn::VariableRef(npc->instance->handle, kThrowReleaseVariable).SetBool(1);
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  ASSERT_EQ(a.TossState(), Toss::kTossPickingUp);
  EXPECT_EQ(carrying.carried, nullptr) << "nothing taken up while it turned to the object";
  // The update before this one asked for the pickup, and this one finds it playing and takes the
  // crate up. The throw goes the same way further down, one update after it was asked for.
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(carrying.carried, &crate) << "taken up as the pickup plays";
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  ASSERT_EQ(a.TossState(), Toss::kTossThrowing);
  EXPECT_EQ(carrying.throws, 0) << "nothing let go while it aimed";
  EXPECT_EQ(Run(a, 1), Toss::kRunning);
  EXPECT_EQ(carrying.throws, 1) << "let go as the throw plays";
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(Run(a, 1), Toss::kDone);
  // The release cue is still set when the throw completes, but the object is let go no more than
  // once.
  EXPECT_EQ(carrying.throws, 1);
  zyn::VariableRef(npc->instance->handle, kPickupAttachVariable).SetBool(0);
  zyn::VariableRef(npc->instance->handle, kThrowReleaseVariable).SetBool(0);
}

TEST_F(ActionAttackTossTest, ASideStepSearchTriesThreeSpotsASideWhenFacingAndSixWhenTurned) {
  // With no route to any spot the search can't stop early, so the number of queries shows how many
  // spots it is ready to try.
  fake.connects = false;  // every spot fails its route test
  struct Case {
    zyn::Vector3 at;
    int32_t tries;
  };
  for (const Case& c : {Case{{5000, 0, 0, 0}, 24}, Case{{0, 5000, 0, 0}, 48}}) {
    SCOPED_TRACE(c.tries);
    target->position = c.at;
    world.clock.now += 1000;
    // The count is of mesh queries and not of spots. For the three and six spots in the test's
    // name, 24 and 48 both come to 8 queries a spot.
    fake.meshQueries = 0;
    zyn::Vector3 spot = {};
    EXPECT_FALSE(FindSideStepPosition(*npc, *target, 200.0f, 0.0f, 100000.0f, false, &spot));
    EXPECT_EQ(fake.meshQueries, c.tries);
  }
  fake.connects = true;
  target->position = {1000, 0, 0, 0};
  zyn::Vector3 spot = {};
  ASSERT_TRUE(FindSideStepPosition(*npc, *target, 200.0f, 0.0f, 100000.0f, false, &spot));
  // The NPC is at the origin and the target on the x axis, so y is the offset from the line
  // between them. Either side will do, hence the absolute value.
  EXPECT_GE(std::fabs(spot.y), 200.0f);  // out to the side of the line to the target
}

// The only local player's camera: 500 to her left of where she stands, looking back along -x.
class SideCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance& player, zyn::PlayerCameraView* out) override {
    *out = {};
    // The camera is placed relative to the player asked about, so the 500 along y holds wherever
    // she stands. It is what separates the camera's line of view from the line her body faces.
    const zyn::Vector3 at = {player.position.x, player.position.y + 500.0f, 170.0f, 0.0f};
    out->world.Build({0, -1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}, at);
    return true;
  }
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
};

TEST_F(ActionAttackTossTest, AFlankPointLiesBesideTheOnlyLocalPlayersCameraRatherThanHerBody) {
  NpcData& d = Data();
  // The chances of 1 and the equal offsets of 300 leave one thing open, the side on which the
  // point falls. That is why the checks accept two values of y.
  d.flagWord |= kRangedFlankPoints;
  d.flankFlags = 1;
  d.flankMinDistance = 0.0f;
  d.flankMaxDistance = 5000.0f;
  d.flankChanceNear = 1.0f;
  d.flankChanceFar = 1.0f;
  d.flankAttackKind = -1;
  d.repositionAttackKind = -1;
  d.repositionRange = 2000.0f;
  d.flankOffsetMin = 300.0f;
  d.flankOffsetMax = 300.0f;
  target->position = {1000, 0, 0, 0};
  FaceAwayFromNpcBy(*target, 0.0f);
  target->flags |= zyn::Instance::kPlayerFlag;
  zyn::GetPlayerList().Clear();
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(*target), nullptr);
  SideCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
  world.clock.now = 10000;
  {
    Toss& a = MakeRanged();
    ASSERT_EQ(a.CheckReposition(*npc), Toss::kFailed) << "the attack ends to move to the flank point";
    // The body is at y = 0 and the camera at y = 500, so 300 to either side of the view gives 200
    // or 800. Measured from the body it would have been 300 or -300.
    EXPECT_TRUE(npc->flankPoint.y == 200.0f || npc->flankPoint.y == 800.0f)
        << "300 beside the camera's line of view, not her body's: " << npc->flankPoint.y;
  }
  // With two local players the camera is no longer used, although it would still answer. The point
  // falls 300 to either side of the target's own line at y = 0.
  zyn::Instance& second = world.AddInstance(21, {-3000, 0, 0, 0});
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(second), nullptr);  // no longer the only local player
  world.clock.now += 10000;
  {
    Toss& a = MakeRanged();
    ASSERT_EQ(a.CheckReposition(*npc), Toss::kFailed);
    EXPECT_EQ(std::fabs(npc->flankPoint.y), 300.0f) << "beside her own facing";
  }
  // The player list is shared and still refers to this test's instances, so it has to be emptied
  // before they go.
  zyn::GetPlayerList().Clear();
  target->flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
}

TEST_F(ActionAttackTossTest, AGrenadeClaimsItsBlastPointAndASecondOneNearItWaits) {
  NpcData& d = Data();
  d.flagWord |= kRangedGrenades;
  d.rangedFlags2 = kRanged2GrenadeClaimsBlast;
  d.grenadeMinRange = -1.0f;
  d.grenadeMaxRange = -1.0f;
  d.grenadeAttackKind = -1;
  BattleConductor& conductor = BattleConductor::Get();
  // A claim covers 300 units and lasts 2 seconds. The second point is 100 from the first, so it
  // falls inside the claim for as long as that lasts.
  conductor.blastRadius = 300.0f;
  conductor.blastHoldTime = 2.0f;
  Toss& a = MakeRanged();
  zyn::Vector3 known = target->position;
  // The question has a side effect: a yes also claims the blast point, and the refusal of the
  // nearby point half a second later follows from that.
  EXPECT_TRUE(a.CanThrowGrenade(*npc, *target, nullptr, &known, false, true, true));
  zyn::Vector3 near = {target->position.x + 100.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 500;
  EXPECT_FALSE(a.CanThrowGrenade(*npc, *target, nullptr, &near, false, true, true));
  // 2500 ms after the claim the same point that was refused is accepted, and it becomes a claim in
  // turn.
  world.clock.now += 2000;  // the hold has run out
  EXPECT_TRUE(a.CanThrowGrenade(*npc, *target, nullptr, &near, false, true, true));
  d.flagWord &= ~kRangedGrenades;  // no grenades for this kind
  // Five seconds let that last claim run out as well, so the refusal that follows can come only
  // from the missing flag.
  world.clock.now += 5000;
  EXPECT_FALSE(a.CanThrowGrenade(*npc, *target, nullptr, &known, false, true, true));
  npc->grenadeOverride = 1;  // unless this NPC is allowed them
  EXPECT_TRUE(a.CanThrowGrenade(*npc, *target, nullptr, &known, false, true, true));
}

TEST_F(ActionAttackTossTest, TheLineIsTestedAtMostEvery250MsAndNeverBeyondTheRange) {
  Toss& a = MakeRanged();
  ASSERT_EQ(a.Start(), Toss::kRunning);
  SightTestCounts& counts = GetSightTestCounts();
  // The counter is shared and may already have risen during Start, so the checks compare with this
  // value and not with 0.
  const uint32_t before = counts.tests;
  world.clock.now += 300;
  EXPECT_TRUE(a.UpdateLineOfFire(*npc, *target, false));
  // 200 ms after the last test is too soon for another, and the result from before is kept. The
  // next 100 ms bring the gap to 300 and the line is tested again.
  world.clock.now += 200;
  a.UpdateLineOfFire(*npc, *target, false);
  EXPECT_EQ(counts.tests, before + 1);
  world.clock.now += 100;
  a.UpdateLineOfFire(*npc, *target, false);
  EXPECT_EQ(counts.tests, before + 2);
  // A full second has passed, so time would allow a test. The target is now beyond the range, and
  // for that reason the count stays where it was.
  target->position = {2100.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 1000;
  a.UpdateLineOfFire(*npc, *target, false);
  EXPECT_EQ(counts.tests, before + 2);
  EXPECT_NE(a.StateFlags() & Toss::kLineClear, 0);  // the flags keep their last values
}

}  // namespace
}  // namespace test
