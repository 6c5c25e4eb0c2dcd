// The ranged attack's precondition: where it sends the NPC to shoot from (a kept flank point,
// a band round a far target, a retreat from a near one) and the gates that refuse it.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ranged/RangedApproach.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/actions/ranged/RangedAttackFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Works with a band of 300 to 1500, hence 1200 wide, and an approach range twice the outer edge.
class RangedPreconditionTest : public RangedAttackFixture {
 public:
  // Runs after the base constructor, so these values replace its 0 to 2000 band while fire mode
  // and the switched-off limits stay.
  RangedPreconditionTest() {
    Data().minRange = 300.0f;
    Data().maxRange = 1500.0f;
    Data().approachRange = 3000.0f;
    // Negative means that no shortfall is too large to back off from.
    Data().maxBackOff = -1.0f;
    Data().flankOffsetMax = 200.0f;
  }
  bool Ranged(float* cost = nullptr) { return Precondition(GOAP::kActionAttackToss, cost); }
  // The NPC stands at the origin, so x is also its distance from the target.
  void PlaceTarget(float x) { target->position = {x, 0, 0, 0}; }
};

TEST_F(RangedPreconditionTest, AKeptFlankPointIsTakenAsAFlankingMoveUntilItExpires) {
  PlaceTarget(1000.0f);
  world.clock.now = 5000;
  // About 640 from the target (400 along x, 500 along y), so it lies inside the band and only the
  // expiry decides.
  npc->flankPoint = {600, 500, 0, 0};
  npc->flankPointExpiry = 6000;
  ASSERT_TRUE(Ranged());
  const Move& req = ApproachOf();
  EXPECT_EQ(req.position.x, 600.0f);
  EXPECT_EQ(req.position.y, 500.0f);
  EXPECT_EQ(req.maxDistance, 75.0f);
  EXPECT_TRUE(req.Has(Move::kFixedPosition));
  EXPECT_TRUE(req.Has3(Move::kFlanking));
  EXPECT_TRUE(req.Has2(Move::kRun));
  EXPECT_FALSE(req.Has2(Move::kSightAtEnd));
  EXPECT_NE(GOAP::AttackEffectOf(params).attackEffectFlags & GOAP::AttackEffect::kFlankingMove, 0);

  // The expiry is exclusive: a point kept until 6000 is already gone when the clock reads 6000.
  world.clock.now = 6000;  // expired: the band round the target instead
  ASSERT_TRUE(Ranged());
  EXPECT_FALSE(ApproachOf().Has3(Move::kFlanking));
  // Both calls work on the same params, so a flag left standing from the first one would show
  // here.
  EXPECT_EQ(GOAP::AttackEffectOf(params).attackEffectFlags & GOAP::AttackEffect::kFlankingMove, 0);
}

TEST_F(RangedPreconditionTest, AFlankPointTooNearTheTargetIsNoAttackPosition) {
  PlaceTarget(1000.0f);
  world.clock.now = 5000;
  npc->flankPoint = {900, 0, 0, 0};  // 100 from the target, inside the least range of 300
  npc->flankPointExpiry = 6000;
  // A rejected flank point does not refuse the attack; the precondition falls back to the band
  // round the target.
  ASSERT_TRUE(Ranged());
  EXPECT_FALSE(ApproachOf().Has3(Move::kFlanking));
}

// The spare distance is added on the far side only: 1500 + 300 = 1800 still passes, while the near
// edge stays exactly at 300. Both edges are inclusive.
TEST_F(RangedPreconditionTest, AnAttackPositionLiesInTheRangeBandWithThreeHundredToSpare) {
  PlaceTarget(1000.0f);  // the NPC stands 1000 from it, beyond the largest flank offset
  struct Case {
    float goalX;
    bool markup, expected;
  };
  const Case cases[] = {
      {1000.0f - 299.0f, false, false},  // inside the least range
      {1000.0f - 300.0f, false, true},
      {1000.0f - 1800.0f, false, true},  // the range + 300
      {1000.0f - 1801.0f, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAttackPosition(*npc, {c.goalX, 0, 0, 0}, *target, c.markup), c.expected) << c.goalX;
  // The goal at -300 is 450 from this target and so within the band, which leaves the NPC's own
  // nearness (150 against an offset of 200) as the reason for the refusal.
  PlaceTarget(150.0f);  // the NPC within the flank offset of the target: only a markup goal serves
  EXPECT_FALSE(IsAttackPosition(*npc, {-300, 0, 0, 0}, *target, false));
  EXPECT_TRUE(IsAttackPosition(*npc, {-300, 0, 0, 0}, *target, true));
}

TEST_F(RangedPreconditionTest, AFarTargetIsFollowedIntoTheOuterPartOfTheBand) {
  PlaceTarget(2500.0f);
  // The radius has no single expected value, so bounds are checked over repeated calls: 0.67 and
  // 0.9 of the band's width give 1104 to 1380.
  for (int32_t i = 0; i < 20; ++i) {
    ASSERT_TRUE(Ranged());
    const Move& req = ApproachOf();
    // Without a fixed position the move stays tied to the target and can follow it.
    EXPECT_FALSE(req.Has(Move::kFixedPosition));
    EXPECT_GE(req.maxDistance, 300.0f + 0.67f * 1200.0f - 0.01f);
    EXPECT_LE(req.maxDistance, 300.0f + 0.9f * 1200.0f + 0.01f);
  }
}

TEST_F(RangedPreconditionTest, BeyondBothTheApproachRangeAndTheRangeNothingIsAttacked) {
  // Both ranges have to be exceeded: 2500 is beyond the range of 1500 but within the approach
  // range of 3000, and is still attacked.
  PlaceTarget(3100.0f);
  EXPECT_FALSE(Ranged());
}

TEST_F(RangedPreconditionTest, ANearTargetIsBackedOffFromUnlessTheShortfallExceedsTheLimit) {
  PlaceTarget(100.0f);
  ASSERT_TRUE(Ranged());
  const Move& req = ApproachOf();
  EXPECT_TRUE(req.Has(Move::kFixedPosition));
  EXPECT_EQ(req.speedScale, 2.0f);
  // The shortfall (200) is less than the radius + 10, so the NPC ends 210 farther off.
  EXPECT_NEAR(zyn::Distance(req.position, target->position), 100.0f + 210.0f, 0.5f);

  // The shortfall is 300 - 100 = 200, more than this limit, so the same placement that passed
  // above is now refused.
  Data().maxBackOff = 150.0f;
  EXPECT_FALSE(Ranged());
}

TEST_F(RangedPreconditionTest, OnlyUnreachableTargetsWithItsFlagAndTheMoverGone) {
  PlaceTarget(1000.0f);
  // Added with |= so that fire mode stays on; the band alone would let a target at 1000 pass.
  Data().flagWord |= kRangedOnlyUnreachable;
  EXPECT_FALSE(Ranged());  // no mover: the target counts as reachable
}

TEST_F(RangedPreconditionTest, ARefusedAttackKindTakesTheAlternativeSubjectAtTenTimesTheCost) {
  PlaceTarget(1000.0f);
  // About 922 from the NPC, inside the band, so range gives no reason to refuse it as the
  // substitute.
  zyn::Instance& other = world.AddInstance(21, {900, 200, 0, 0});
  fake.forbidden = target;
  // The precondition reads the substitute from the effect and writes its choice back beside it, so
  // this has to be set before the call.
  GOAP::AttackEffectOf(params).alternativeSubject = other.handle;
  float cost = 0.0f;
  ASSERT_TRUE(Ranged(&cost));
  EXPECT_EQ(cost, 10.0f);
  EXPECT_TRUE(GOAP::AttackEffectOf(params).chosenTarget == other.handle);
  // A substitute that is the refused target itself counts as none.
  GOAP::AttackEffectOf(params).alternativeSubject = target->handle;  // no other subject: refused
  EXPECT_FALSE(Ranged());
}

TEST_F(RangedPreconditionTest, ATargetWhoseAttackInteractionTakesNoThrowsIsNotAttacked) {
  PlaceTarget(1000.0f);
  // Shows that the placement passes by itself, so the refusal below comes from the spared target
  // alone.
  ASSERT_TRUE(Ranged());
  carrying.spared = target;
  EXPECT_FALSE(Ranged());
  carrying.spared = nullptr;
}

TEST_F(RangedPreconditionTest, WithAssaultAllowedTheApproachEngagesAtNineTenthsOfItsRadius) {
  PlaceTarget(2500.0f);
  Data().assaultOptions = NpcData::kAssaultAllowed;
  Data().assaultNearDistance = 400.0f;
  Data().assaultNearSpeedScale = 0.5f;
  ASSERT_TRUE(Ranged());
  const Move& req = ApproachOf();
  EXPECT_TRUE(req.Has3(Move::kEngageOnSight));
  // Measured against the request's own radius because that varies; a radius of 1200 would give
  // 1080.
  EXPECT_NEAR(req.engageDistance, 0.9f * req.maxDistance, 0.01f);
  EXPECT_EQ(req.nearTargetDistance, 400.0f);
  EXPECT_EQ(req.nearTargetSpeedScale, 0.5f);
}

TEST_F(RangedPreconditionTest, TheHealthGateIsOffAtZeroAndTheShotLimitWhenNegative) {
  PlaceTarget(1000.0f);
  struct Case {
    int32_t limit, shots;
    bool expected;
  };
  // The limit is the count at which attacks stop: with 3, two shots pass and the third reached
  // refuses. A limit of 0 therefore refuses at no shots, and -1 lets 50 pass.
  const Case cases[] = {{-1, 50, true}, {3, 2, true}, {3, 3, false}, {0, 0, false}};
  Data().rangedMinHealth = 0.0f;
  for (const Case& c : cases) {
    Data().shooterShotLimit = c.limit;
    npc->shotCount = c.shots;
    EXPECT_EQ(Ranged(), c.expected) << c.limit << " " << c.shots;
  }
}

TEST_F(RangedPreconditionTest, AnNpcStandingInFireNeverStaysWhereItIs) {
  // Lowered from 300 so that the target at 140 lies inside the band and gives no cause to back
  // off.
  Data().minRange = 100.0f;
  for (const float x : {140.0f, 600.0f}) {
    PlaceTarget(x);
    npc->inFire = false;
    ASSERT_TRUE(Ranged());
    // Worked out before the second call, which writes a new approach into the same request.
    const bool stays = zyn::Distance(ApproachOf().position, npc->instance->position) < 1.0f;
    npc->inFire = true;
    const bool usable = Ranged();
    // In fire two outcomes are accepted: a position more than 1 away, or a refusal. At 600 a
    // refusal fails the test, since the other branch allows it up to 150 only.
    if (usable) EXPECT_GT(zyn::Distance(ApproachOf().position, npc->instance->position), 1.0f) << x;
    else EXPECT_LE(x, 150.0f) << "only a target within 150 refuses without a side step";
    EXPECT_TRUE(stays) << "out of fire it stays, seeing its target from no cover";
  }
  npc->inFire = false;
}

TEST_F(RangedPreconditionTest, TossModeWalksToTheNearestCarriableCharacterInFrontWithinTheBand) {
  PlaceTarget(1000.0f);
  // Clearing the fire mode flag is what puts the NPC in toss mode.
  Data().flagWord &= ~NpcData::kRangedFireMode;
  Data().battleClassId = 102;  // the thrower's kind carries
  Data().tossMinRange = 200.0f;
  Data().tossMaxRange = 1500.0f;
  Data().carrySearchRange = 600.0f;
  Data().carryMinDistance = 40.0f;
  Data().carryRange = 90.0f;
  NpcData carriedData = Data();
  carriedData.battleClassId = 100;  // the kind that can be carried
  // 300 from the thrower, within the search range of 600, and 700 from the target, within the toss
  // band of 200 to 1500.
  NpcComponent* ahead = world.Spawn(30, {300, 0, 0, 0});
  NpcComponent* nearer = world.Spawn(31, {-150, 0, 0, 0});  // nearer, but behind the thrower
  ahead->npcData = &carriedData;
  nearer->npcData = &carriedData;
  ASSERT_TRUE(Ranged());
  const Move& req = ApproachOf();
  EXPECT_TRUE(req.targetInstance == ahead->instance->handle);
  EXPECT_TRUE(GOAP::AttackEffectOf(params).tossObject == ahead->instance->handle);
  // The walk takes its distances from the carry settings, as it ends at the character and not at
  // the target.
  EXPECT_EQ(req.minDistance, 40.0f);
  EXPECT_EQ(req.maxDistance, 90.0f);

  ahead->instance->position = {950, 0, 0, 0};  // too near the target to be thrown at it
  EXPECT_FALSE(Ranged());
  ahead->dead = true;  // and no other carriable one in front
  EXPECT_FALSE(Ranged());
  ahead->dead = false;
  // Both NPCs point at a local copy of the definition that ends with this function, while they
  // live on in the world until the fixture goes; they must be given lasting data first.
  ahead->npcData = npc->npcData;
  nearer->npcData = npc->npcData;
}

}  // namespace
}  // namespace test
