// The single-request attacks (charge, fly-by, jump) and what the attack base gives back:
// the charge against the alternative subject, its turn, request and plan memory; the fly-by's
// side, kept once chosen; the jump's flight onto its subject, never past it, and its landing
// when the subject is lost; the look target and combat movement of a start, the interaction
// point's release, and the melee weapon drawn at construction.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/npc/actions/ActionAttackCharge.h"
#include "game/npc/actions/ActionAttackFlyBy.h"
#include "game/npc/actions/ActionAttackJump.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/actions/AttackFixture.h"

namespace test {
namespace {

using Base = Action_Attack_Base;

/// The base with the strike bits the test sets by hand.
class MarkedAttack final : public Action_Attack_Base {
 public:
  using Action_Attack_Base::Action_Attack_Base;
  // Adds to the bits already there, so a test can pretend that a strike is done or a slot granted
  // without a subclass that does it.
  void Mark(uint8_t bits) { attackState |= bits; }
};

// Sets up the charge, fly-by and jump side by side. Their request numbers lie in separate tens,
// 41, 61 and 62, 71 to 73, so the recorded list tells which attack and which phase sent each one.
class ActionAttackStrikesTest : public AttackFixture {
 protected:
  ActionAttackStrikesTest() {
    NpcChargeBlock& c = Data().chargeAttack;
    c.chargeRequest = 41;
    c.chargeBandMin = 50.0f;
    c.chargeBandMax = 400.0f;
    c.chargeMaxStartDistance = 1000.0f;
    c.chargeMaxAngle = 90.0f;
    c.chargeViewAngle = 180.0f;
    c.chargeRetryDelay = 4.0f;
    NpcFlyByBlock& f = Data().flyByAttack;
    f.flyByRequest = 61;
    f.flyByOtherSideRequest = 62;
    f.flyByBandMin = 50.0f;
    f.flyByBandMax = 400.0f;
    f.flyByTurnTolerance = 15.0f;
    f.flyByViewAngle = 180.0f;
    f.flyByRetryDelay = 1.5f;
    NpcJumpBlock& j = Data().jumpAttack;
    j.jumpLaunchRequest = 71;
    j.jumpFlightRequest = 72;
    j.jumpLandRequest = 73;
    j.jumpBandMin = 50.0f;
    j.jumpBandMax = 400.0f;
    j.jumpTurnTolerance = 10.0f;
    j.jumpViewAngle = 180.0f;
    j.jumpFlightSpeed = 600.0f;  // 20 a frame at 30 Hz
    // Flight gives way to landing near the subject: within 10, which is half of what a frame
    // covers at this speed.
    j.jumpLandDistance = 10.0f;
  }
};

TEST_F(ActionAttackStrikesTest, AChargeOnTheAlternativeSubjectCostsTenTimesButMeasuresTheSubject) {
  // At 300 the alternative is within the band of 50 to 400 and the start distance of 1000, so it
  // can take over once the subject is forbidden.
  zyn::Instance& other = world.AddInstance(30, {300, 0, 0, 0});
  Upright(other);
  GOAP::AttackEffectOf(params).alternativeSubject = other.handle;
  fake.forbidden = target;
  float cost = 0.0f;
  ASSERT_TRUE(Precondition(GOAP::kActionAttackCharge, &cost));
  EXPECT_EQ(GOAP::AttackEffectOf(params).chosenTarget, other.handle);
  EXPECT_FLOAT_EQ(cost, 10.0f);
  Data().chargeAttack.chargeMaxStartDistance = 90.0f;  // the subject is 100 away, the alternative 300
  EXPECT_FALSE(Precondition(GOAP::kActionAttackCharge));
  // Put back to the passing value, so that the next refusal comes from the alternative being the
  // subject.
  Data().chargeAttack.chargeMaxStartDistance = 1000.0f;
  GOAP::AttackEffectOf(params).alternativeSubject = target->handle;
  EXPECT_FALSE(Precondition(GOAP::kActionAttackCharge)) << "the alternative may not be the subject itself";
  // The subject may be attacked again, which leaves the missing request as the reason for the last
  // refusal.
  fake.forbidden = nullptr;
  Data().chargeAttack.chargeRequest = 0;
  EXPECT_FALSE(Precondition(GOAP::kActionAttackCharge)) << "no charge request";
}

TEST_F(ActionAttackStrikesTest, AChargeStartsItsRequestOnceFacingAndIsRememberedWhateverTheOutcome) {
  {
    Action_Attack_Charge& charge = Make<Action_Attack_Charge>();
    ASSERT_EQ(charge.Start(), Base::kRunning);
    // The target is straight ahead, so no turning is needed and the first update already sends the
    // request and marks the NPC as charging.
    EXPECT_EQ(charge.Update(0.033f), Base::kRunning);
    EXPECT_TRUE(charge.ChargeStarted());
    EXPECT_TRUE(npc->attack.charging);
    EXPECT_EQ(strike.requests, (std::vector<int32_t>{41}));
    // Steering begins with the update after the request, hence one tracking call after two
    // updates.
    EXPECT_EQ(charge.Update(0.033f), Base::kRunning);
    EXPECT_EQ(strike.tracked, 1) << "the melee system steers the running charge";
    Report(NpcRequestSlot::kCompleted);
    EXPECT_EQ(charge.Update(0.033f), Base::kDone);
    // Ends the attack before the checks, as the charging mark is expected to be gone and the
    // plan's memory to be in place once it is released.
    action.reset();
  }
  ASSERT_EQ(strike.finishes.size(), 1u);
  EXPECT_EQ(strike.finishes[0].kind, NpcStrikeWorld::kChargeKind);
  EXPECT_EQ(agent->FactCount(), 1u) << "the plan avoids the charge for its retry delay";
  EXPECT_FALSE(npc->attack.charging);

  strike.finishes.clear();
  Action_Attack_Charge& failed = Make<Action_Attack_Charge>();
  ASSERT_EQ(failed.Start(), Base::kRunning);
  // This charge was started but not updated, so no request was sent and the release must add no
  // finish.
  action.reset();
  EXPECT_TRUE(strike.finishes.empty()) << "the finish bookkeeping only after a completed charge";
}

TEST_F(ActionAttackStrikesTest, AFlyByKeepsTheSideItChoseAndPlaysOneRequestWithoutSpacing) {
  struct Case {
    const char* what;
    float spacing;
    zyn::Vector3 targetAt;
    // Zero marks the cases that choose a side; their request follows from that side further down.
    // The case with a number here ends after checking that no side was chosen.
    int32_t request;
  };
  const Case cases[] = {
      {"no spacing: one request", 0.0f, {100, 100, 0, 0}, 61},
      {"the target on one side", 50.0f, {100, 20, 0, 0}, 0},
      {"the target on the other side", 50.0f, {100, -20, 0, 0}, 0},
  };
  int32_t sides[2] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    strike.requests.clear();
    // The spacing decides between the two ways: at 0 the side stays 0, at 50 the first update has
    // to choose one.
    Data().flyByAttack.flyBySideSpacing = c.spacing;
    target->position = c.targetAt;
    Upright(*target);
    Action_Attack_FlyBy& pass = Make<Action_Attack_FlyBy>();
    ASSERT_EQ(pass.Start(), Base::kRunning);
    pass.Update(0.033f);
    if (c.request != 0) {
      EXPECT_EQ(pass.PassSide(), 0);
      continue;
    }
    const int8_t side = pass.PassSide();
    ASSERT_NE(side, 0);
    // Counts the signs instead of naming them. One of each at the end proves that mirrored targets
    // give opposite sides, without fixing which is which.
    sides[side > 0 ? 0 : 1] += 1;
    // Mirrors the target, from 20 to -20 or the other way round. An attack that chose anew in each
    // update would now switch sides.
    target->position = {c.targetAt.x, -c.targetAt.y, 0, 0};  // the target crosses over
    pass.Update(0.033f);
    EXPECT_EQ(pass.PassSide(), side) << "kept for the rest of the attack";
    ASSERT_FALSE(strike.requests.empty());
    // The sign of the side picks the animation: a negative side plays 62, the other 61.
    EXPECT_EQ(strike.requests.back(), side < 0 ? 62 : 61);
  }
  EXPECT_EQ(sides[0], 1);
  EXPECT_EQ(sides[1], 1);
}

// Left at the fixture's values, where the target is in the band and ahead. The retry of 1.5 comes
// from flyByRetryDelay.
TEST_F(ActionAttackStrikesTest, AFlyByReportsItsPassToTheFinishBookkeeping) {
  Action_Attack_FlyBy& pass = Make<Action_Attack_FlyBy>();
  ASSERT_EQ(pass.Start(), Base::kRunning);
  EXPECT_EQ(pass.Update(0.033f), Base::kRunning);
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(pass.Update(0.033f), Base::kDone);
  ASSERT_EQ(strike.finishes.size(), 1u);
  EXPECT_EQ(strike.finishes[0].kind, NpcStrikeWorld::kFlyByKind);
  EXPECT_FLOAT_EQ(strike.finishes[0].retry, 1.5f);
}

TEST_F(ActionAttackStrikesTest, AJumpFliesOntoItsSubjectAtItsSpeedAndNeverPastIt) {
  target->position = {150, 0, 0, 0};
  Action_Attack_Jump& jump = Make<Action_Attack_Jump>();
  ASSERT_EQ(jump.Start(), Base::kRunning);
  EXPECT_EQ(jump.Update(1.0f / 30.0f), Base::kRunning);
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{71}));
  // The launch must be complete before the NPC leaves the ground. The update that sees this both
  // enters the flight and moves the first frame of it, which is why x is 20 right after it.
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(jump.Update(1.0f / 30.0f), Base::kRunning);
  EXPECT_EQ(jump.Phase(), Action_Attack_Jump::kFlight);
  EXPECT_EQ(strike.requests.back(), 72);
  EXPECT_NEAR(npc->instance->position.x, 20.0f, 0.01f) << "a frame's flight at 600 a second";
  // From 20 there are 130 left to the subject at 150, at most seven frames of 20, so ten are
  // enough. The cap keeps a flight that does not land from hanging the test.
  for (int32_t frame = 0; frame < 10 && jump.Phase() == Action_Attack_Jump::kFlight; ++frame) {
    jump.Update(1.0f / 30.0f);
    EXPECT_LE(npc->instance->position.x, 150.0f) << "never past the subject";
  }
  EXPECT_EQ(jump.Phase(), Action_Attack_Jump::kLanding);
  EXPECT_EQ(strike.requests.back(), 73);
  Report(NpcRequestSlot::kCompleted);
  // Landing has a request of its own, and the jump is not done until that is complete as well.
  EXPECT_EQ(jump.Update(1.0f / 30.0f), Base::kDone);
  ASSERT_EQ(strike.finishes.size(), 1u);
  EXPECT_EQ(strike.finishes[0].kind, NpcStrikeWorld::kJumpKind);
}

TEST_F(ActionAttackStrikesTest, AJumpWhoseSubjectIsLostInFlightLandsInTheSameFrame) {
  // Far enough that one frame of flight leaves about 280 to go, so the landing below can only come
  // from losing the subject.
  target->position = {300, 0, 0, 0};
  Action_Attack_Jump& jump = Make<Action_Attack_Jump>();
  ASSERT_EQ(jump.Start(), Base::kRunning);
  jump.Update(1.0f / 30.0f);
  Report(NpcRequestSlot::kCompleted);
  jump.Update(1.0f / 30.0f);
  ASSERT_EQ(jump.Phase(), Action_Attack_Jump::kFlight);
  // The jump flies at the subject and not at chosenTarget, so this is the handle to clear, in the
  // plan that the running attack reads.
  Live().subject = {0, 0};
  EXPECT_EQ(jump.Update(1.0f / 30.0f), Base::kRunning);
  EXPECT_EQ(jump.Phase(), Action_Attack_Jump::kLanding);
  // 73 is already in the list after the one update that noticed the loss; no frame passes without
  // a request.
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{71, 72, 73}));
}

TEST_F(ActionAttackStrikesTest, TheStartLooksAtTheTargetAndTheReleaseGivesThePointBack) {
  fake.interaction = true;
  strike.entryFlags = kAttackEntryTriggerOnEnd;
  strike.pointCooldown = 3.0f;
  {
    MarkedAttack& attack = Make<MarkedAttack>();
    ASSERT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning);
    EXPECT_EQ(strike.lookTarget, target);
    EXPECT_EQ(strike.combatMovement, 1);
    // The checks after the release mean something only if a point was really reserved, so the test
    // stops here otherwise.
    ASSERT_NE(attack.InteractionState() & Base::kInteractionReserved, 0);
    // The strike is pretended. Assignments are applied for an attack that struck, and the second
    // attack leaves this out to show the difference.
    attack.Mark(Base::kStrikeDone);
    action.reset();
  }
  EXPECT_EQ(strike.triggered, 1) << "the entry triggers its action at the end";
  EXPECT_FLOAT_EQ(strike.startedCooldown, 3.0f);
  EXPECT_EQ(fake.unreserved, 1);
  EXPECT_EQ(strike.assignmentsApplied, 1) << "after a strike";
  // Back to zero, so that the last check sees the second attack's release alone.
  strike.assignmentsApplied = 0;
  MarkedAttack& unstruck = Make<MarkedAttack>();
  ASSERT_EQ(unstruck.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning);
  action.reset();
  EXPECT_EQ(strike.assignmentsApplied, 0);
}

// Three things must hold for the engagement: the recheck is for the approach requirement, the
// squad's target is the attacked one, and the NPC has a formation point. The cases below the first
// take away one at a time.
TEST_F(ActionAttackStrikesTest, ACoordinatedApproachKeepsTheSquadsEngagementOnlyForItsTargetFromAFormationPoint) {
  GOAP::AttackEffectOf(params).attackEffectFlags |= GOAP::AttackEffect::kSquadCoordinated;
  npc->squadHandle = world.AddInstance(30, {}).handle;
  zyn::Instance& other = world.AddInstance(40, {300, 0, 0, 0});
  struct Case {
    const char* what;
    zyn::Instance* squadTarget;
    bool formationPoint;
    int32_t requirement;
    bool engages;
  };
  const Case cases[] = {
      {"the squad's target from its formation point", target, true, 0, true},
      {"another squad target", &other, true, 0, false},
      {"no squad target", nullptr, true, 0, false},
      {"no formation point", target, false, 0, false},
      {"not the approach requirement", target, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    strike.squadTarget = c.squadTarget;
    strike.formationPoint = c.formationPoint;
    fake.squadEngaged = 0;
    MarkedAttack& attack = Make<MarkedAttack>();
    // BeginAttack is not called here, so the granted slot is marked by hand.
    attack.Mark(Base::kSquadSlotGranted);
    // The result is running in every case. Missing a condition costs the squad's engagement and
    // not the attack; leaving the squad, at the end, is what fails it.
    EXPECT_EQ(attack.RecheckAttackSlot(c.requirement, 500.0f, true), Base::kRunning);
    EXPECT_EQ(fake.squadEngaged, c.engages ? 1 : 0);
  }
  npc->squadHandle = {0, 0};
  MarkedAttack& alone = Make<MarkedAttack>();
  EXPECT_EQ(alone.RecheckAttackSlot(0, 500.0f, true), Base::kFailed) << "left its squad";
}

TEST_F(ActionAttackStrikesTest, AnAttackThatUsesTheMeleeWeaponDrawsItAndHolstersTheGun) {
  zyn::Instance& gun = world.AddInstance(40, {});
  zyn::Instance& blade = world.AddInstance(41, {});
  npc->SetItemSlot(NpcComponent::kMainSlot, &gun);
  strike.hasWeaponChoice = true;
  strike.weapon = &blade;
  Data().flags |= NpcData::kAttacksUseMeleeWeapon | NpcData::kHolstersMainWeapon;
  // The returned attack is not needed, because the weapons change hands in the constructor: the
  // blade goes to the main slot and the gun it replaces to the holster.
  Make<MarkedAttack>();
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kMainSlot), &blade);
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kHolsterSlot), &gun);
  action.reset();

  // Restores the starting state, gun in hand and holster empty. Otherwise the blade from the first
  // attack would still be there and the lock would prove nothing.
  npc->SetItemSlot(NpcComponent::kMainSlot, &gun);
  npc->SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
  npc->attack.weaponSwapLock = 1;
  Make<MarkedAttack>();
  EXPECT_EQ(npc->GetItemInstance(NpcComponent::kMainSlot), &gun) << "the swap lock keeps the weapons";
  Data().flags &= ~(NpcData::kAttacksUseMeleeWeapon | NpcData::kHolstersMainWeapon);
}

}  // namespace
}  // namespace test
