// The melee attack: its precondition (the alternative subject, the retry time's cooldown
// moves), the combo with its limit and follow-ups, the pre-strike, the turn that fails on a
// side change, the yield to the seize, and two refused requests in a row.
#include <gtest/gtest.h>

#include "game/npc/actions/ActionAttackMelee.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/actions/AttackFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

using Base = Action_Attack_Base;
using Melee = Action_Attack_Melee;
using Move = GOAP::MoveRequirement;

// The request numbers differ so that the recorded list shows which move was played and in what
// order; the follow-ups use 510, 511 and 512.
constexpr int32_t kPlainRequest = 500;
constexpr int32_t kCooldownRequest = 700;
constexpr int32_t kPreStrikeRequest = 900;

// A move that fits a target 50 to 150 away and up to 45 degrees off the facing. The other angles
// are wide enough to stay out of the way, so distance and facing decide whether it fits.
NpcMeleeMove MakeMove(uint32_t flags, int32_t request) {
  NpcMeleeMove m{};
  m.moveFlags = flags;
  m.request = request;
  m.minDistance = 50.0f;
  m.maxDistance = 150.0f;
  m.maxFacing = 45.0f;
  m.minElevation = -60.0f;
  m.maxElevation = 60.0f;
  m.maxSideAngle = 180.0f;
  m.rushReach = 1.0f;
  return m;
}

// Static storage: the table's references are 32-bit words.
NpcMeleeMove gMoves[2];
// Shared by all tests like the moves, so the constructor fills both again; a test that hangs
// follow-ups on a move would otherwise leave them to the next one.
NpcMeleeFollowUp gFollowUps[3];

// Gives the NPC a plain move at index 0 and a cooldown move at index 1. Setting the move count to
// 1 therefore takes away the cooldown move and leaves the plain one as the sole choice.
class ActionAttackMeleeTest : public AttackFixture {
 protected:
  ActionAttackMeleeTest() {
    gMoves[0] = MakeMove(0, kPlainRequest);
    gMoves[1] = MakeMove(NpcMeleeMove::kCooldown, kCooldownRequest);
    for (int32_t i = 0; i < 3; ++i) gFollowUps[i] = {0, kPlainRequest + 10 + i, 50.0f, 150.0f};
    NpcMeleeBlock& melee = Data().meleeAttack;
    // Clears the block before filling it, so that flags, retry delay and pre-strike are zero
    // unless a test sets them.
    melee = NpcMeleeBlock{};
    melee.meleeMoveCount = 2;
    melee.meleeMoves = gMoves;
    melee.meleeComboLimit = 3;
    melee.meleeBudgetExtra = -1.0f;
    melee.meleePointSearchRange = 1000.0f;
  }
  /// Runs Update until it returns something else than running, at most `frames` times,
  /// completing every strike that runs.
  int32_t RunCombo(Melee& melee, int32_t frames) {
    // The update comes first and the report after it, so a completion is noticed by the following
    // update. A result of running after the last frame means that the combo did not end within the
    // frames given.
    for (int32_t i = 0; i < frames; ++i) {
      const int32_t r = melee.Update(0.033f);
      if (r != Base::kRunning) return r;
      Report(NpcRequestSlot::kCompleted);
    }
    return Base::kRunning;
  }
};

TEST_F(ActionAttackMeleeTest, TheRowsOfTheCloseCombatKindsAreFilled) {
  // Checks that these rows are filled, because a row without functions could not judge or build
  // its action. The melee row is also run to see that it makes the right class.
  for (int32_t kind : {GOAP::kActionAttackCharge, GOAP::kActionAttackMelee, GOAP::kActionAttackFlyBy,
                       GOAP::kActionAttackJump}) {
    EXPECT_NE(GOAP::ActionKindTable[kind].precondition, nullptr) << kind;
    EXPECT_NE(GOAP::ActionKindTable[kind].create, nullptr) << kind;
  }
  EXPECT_TRUE(test::RowMakes<Melee>(GOAP::kActionAttackMelee, plan));
}

// A subject that may not be attacked sends the precondition to the alternative. The choice is
// written to chosenTarget, while the subject stays as it was.
TEST_F(ActionAttackMeleeTest, ThePreconditionWritesTheApproachAndFallsBackOnTheAlternativeSubject) {
  float cost = 0.0f;
  ASSERT_TRUE(Precondition(GOAP::kActionAttackMelee, &cost));
  EXPECT_EQ(GOAP::AttackEffectOf(params).chosenTarget, target->handle);
  const Move& approach = ApproachOf();
  EXPECT_TRUE(approach.Has2(Move::kStopMidBand) && approach.Has2(Move::kRepulsorOff) && approach.Has2(Move::kSightAtEnd));
  EXPECT_TRUE(approach.Has2(Move::kNoDistanceRun)) << "no run flag in the data";
  EXPECT_FLOAT_EQ(cost, 1.0f);

  zyn::Instance& other = world.AddInstance(30, {110, 0, 0, 0});
  Upright(other);
  // Forbids just the first target, so the alternative is the only one left to attack. At 110 it is
  // within the moves' band.
  fake.forbidden = target;
  GOAP::AttackEffectOf(params).alternativeSubject = other.handle;
  ASSERT_TRUE(Precondition(GOAP::kActionAttackMelee, &cost));
  EXPECT_EQ(GOAP::AttackEffectOf(params).chosenTarget, other.handle);
  EXPECT_FLOAT_EQ(cost, 10.0f) << "ten times the cost";
  GOAP::AttackEffectOf(params).alternativeSubject = {0, 0};
  EXPECT_FALSE(Precondition(GOAP::kActionAttackMelee)) << "no live alternative";

  // The subject is allowed again, which leaves the disabled flag as the reason for the refusal.
  fake.forbidden = nullptr;
  npc->attack.meleeDisabled = true;
  EXPECT_FALSE(Precondition(GOAP::kActionAttackMelee));
}

// Two rules meet here. While the retry time lies ahead, a free attacker slot does not help and the
// NPC must engage alone; and engaging alone needs a cooldown move even without a retry time, as
// the last case shows.
TEST_F(ActionAttackMeleeTest, OnTheRetryTimeOnlyAnNpcEngagingAloneWithACooldownMoveAttacks) {
  struct Case {
    const char* what;
    bool onRetryTime;
    bool engagesAlone;
    uint32_t moveCount;  // 1: no cooldown move
    bool usable;
  };
  const Case cases[] = {
      {"a slot, no retry time", false, false, 2, true},
      {"retry time, engaging alone with a cooldown move", true, true, 2, true},
      {"retry time with a slot", true, false, 2, false},
      {"engaging alone without a cooldown move", false, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Data().meleeAttack.meleeMoveCount = c.moveCount;
    npc->attack.meleeRetryTime = c.onRetryTime ? world.clock.now + 5000 : 0;
    // Room for an attacker and engaging alone are set as opposites, so that one way into the
    // attack is open per case and the result can be put down to it.
    fake.attackerRoom = !c.engagesAlone;
    fake.engageAlone = c.engagesAlone;
    EXPECT_EQ(Precondition(GOAP::kActionAttackMelee), c.usable);
  }
}

TEST_F(ActionAttackMeleeTest, TheComboEndsAtItsLimitWithTheFinishBookkeeping) {
  // With the plain move as the only choice, the expected list of requests does not depend on how a
  // move is picked.
  Data().meleeAttack.meleeMoveCount = 1;
  Data().meleeAttack.meleeRetryDelay = 2.0f;
  Melee& melee = Make<Melee>();
  ASSERT_EQ(melee.Start(), Base::kRunning);
  EXPECT_EQ(RunCombo(melee, 10), Base::kDone);
  EXPECT_EQ(melee.StrikeCount(), 3);
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{kPlainRequest, kPlainRequest, kPlainRequest}));
  // The bookkeeping runs once for the whole combo, not once per strike, and carries the data's
  // retry delay.
  ASSERT_EQ(strike.finishes.size(), 1u);
  EXPECT_EQ(strike.finishes[0].kind, NpcStrikeWorld::kMeleeKind);
  EXPECT_FLOAT_EQ(strike.finishes[0].retry, 2.0f);
  EXPECT_NE(melee.AttackState() & Base::kStrikeDone, 0);
}

// A limit of 1 would stop after the plain strike. As the move has three follow-ups, the combo
// plays on through them: 500, then 510, 511 and 512, four strikes in all.
TEST_F(ActionAttackMeleeTest, AFollowUpStillToComeRaisesTheComboLimit) {
  Data().meleeAttack.meleeMoveCount = 1;
  Data().meleeAttack.meleeComboLimit = 1;
  gMoves[0].followUpCount = 3;
  gMoves[0].followUps = gFollowUps;
  Melee& melee = Make<Melee>();
  ASSERT_EQ(melee.Start(), Base::kRunning);
  EXPECT_EQ(RunCombo(melee, 12), Base::kDone);
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{kPlainRequest, kPlainRequest + 10, kPlainRequest + 11,
                                                   kPlainRequest + 12}));
  EXPECT_EQ(npc->attack.currentMeleeMove, 0) << "kept for the next attack";
}

// The window is 2 seconds. An attack that ended 500 ms ago is within it and the pre-strike comes
// first; one that ended 2500 ms ago is outside and the combo starts straight away.
TEST_F(ActionAttackMeleeTest, ASecondAttackWithinThePreStrikeWindowPlaysThePreStrikeFirst) {
  Data().meleeAttack.meleeMoveCount = 1;
  Data().meleeAttack.preStrikeWindow = 2.0f;
  Data().meleeAttack.preStrikeRequest = kPreStrikeRequest;
  npc->attack.hasAttacked = true;
  npc->attack.lastAttackEnd = world.clock.now - 500;
  Melee& melee = Make<Melee>();
  ASSERT_EQ(melee.Start(), Base::kRunning);
  EXPECT_EQ(melee.Update(0.033f), Base::kRunning);
  EXPECT_NE(melee.MeleeState() & Melee::kPreStrikeRunning, 0);
  // The pre-strike holds the combo back until it is reported complete; the update after that sends
  // the first real strike.
  Report(NpcRequestSlot::kCompleted);
  EXPECT_EQ(melee.Update(0.033f), Base::kRunning);
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{kPreStrikeRequest, kPlainRequest}));

  npc->attack.lastAttackEnd = world.clock.now - 2500;  // outside the window
  // Emptied so that the list shows the requests of the second attack alone.
  strike.requests.clear();
  Melee& later = Make<Melee>();
  ASSERT_EQ(later.Start(), Base::kRunning);
  EXPECT_EQ(later.Update(0.033f), Base::kRunning);
  EXPECT_EQ(strike.requests, (std::vector<int32_t>{kPlainRequest}));
}

TEST_F(ActionAttackMeleeTest, ATargetThatChangesSidesWhileTheNpcTurnsEndsTheAttack) {
  Data().meleeAttack.meleeMoveCount = 1;
  // 90 degrees is twice the 45 that the move allows, so the first update sends no request, starts
  // to turn and notes the side.
  target->position = {0, 100, 0, 0};  // 90 degrees to the side: no move fits the angle
  Melee& melee = Make<Melee>();
  ASSERT_EQ(melee.Start(), Base::kRunning);
  EXPECT_EQ(melee.Update(0.033f), Base::kRunning);
  EXPECT_NE(melee.TurnSide(), 0.0f);
  EXPECT_TRUE(strike.requests.empty());
  world.clock.now += 40;  // a fresh measure of the target
  // The same distance on the opposite side. The noted side no longer matches, and the attack fails
  // instead of turning back.
  target->position = {0, -100, 0, 0};
  EXPECT_EQ(melee.Update(0.033f), Base::kFailed);
}

TEST_F(ActionAttackMeleeTest, TheAttackYieldsToASeizeAndEndsOnTwoRefusedRequests) {
  Data().meleeAttack.meleeMoveCount = 1;
  {
    // The yield needs all three: the melee flag, the seize block's alternative flag and a target
    // that can be seized.
    Data().meleeAttack.meleeFlags = NpcMeleeBlock::kYieldToSeize;
    Data().seizeAttack.seizeFlags = NpcSeizeBlock::kAlternativeSeize;
    strike.seizable = true;
    Melee& melee = Make<Melee>();
    ASSERT_EQ(melee.Start(), Base::kRunning);
    EXPECT_EQ(melee.Update(0.033f), Base::kFailed);
  }
  // The flags stay set, so this is what keeps the second attack from yielding before its requests
  // are tried.
  strike.seizable = false;
  // Refuses the next two requests. The first refusal leaves the attack running for another try,
  // the second in a row fails it.
  strike.refuseRequests = 2;
  Melee& melee = Make<Melee>();
  ASSERT_EQ(melee.Start(), Base::kRunning);
  EXPECT_EQ(melee.Update(0.033f), Base::kRunning) << "one refusal is retried";
  EXPECT_EQ(melee.Update(0.033f), Base::kFailed);
}

}  // namespace
}  // namespace test
