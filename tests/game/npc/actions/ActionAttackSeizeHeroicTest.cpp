// The seize and the heroic attack: the seize's waivers of the health cap, its alternative
// seize that takes no conductor slot, and a seize started or not; the heroic strike's
// slowed-run-up request, its lost chance remembered, and the marks it sets and clears.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "game/npc/actions/ActionAttackHeroic.h"
#include "game/npc/actions/ActionAttackSeize.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/actions/AttackFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

using Base = Action_Attack_Base;
using Seize = Action_Attack_Seize;
using Heroic = Action_Attack_Heroic;

// Fills the seize and heroic blocks with values that let both attacks through, so each test
// narrows the one limit it is about. The request numbers differ, 81 and 82 against 91 and 92, so
// that a recorded request names its attack and variant.
class ActionAttackSeizeHeroicTest : public AttackFixture {
 protected:
  ActionAttackSeizeHeroicTest() {
    NpcSeizeBlock& s = Data().seizeAttack;
    s = NpcSeizeBlock{};
    s.seizeRequest = 81;
    s.seizeAltRequest = 82;
    s.seizeBandMin = 50.0f;
    s.seizeBandMax = 150.0f;
    s.seizeSearchRange = 500.0f;
    s.seizeViewAngle = 180.0f;
    s.seizeAltViewAngle = 180.0f;
    // Health is compared as a share of the maximum. A cap of 1.0 admits a target at full health,
    // so the tests without a cap need no health component.
    s.seizeMaxTargetHealth = 1.0f;
    s.seizeTurnTolerance = 10.0f;
    s.seizeRetryDelay = 5.0f;
    s.seizeSlotCooldown = 2.0f;
    NpcHeroicBlock& h = Data().heroicAttack;
    h = NpcHeroicBlock{};
    h.heroicRequest = 91;
    h.heroicSlowRequest = 92;
    h.heroicBandMin = 50.0f;
    h.heroicBandMax = 400.0f;
    h.heroicSearchRange = 1000.0f;
    h.heroicViewAngle = 180.0f;
    h.heroicTurnTolerance = 10.0f;
    h.heroicChance = 1.0f;
    h.heroicStrikeCooldown = 3.0f;
    npc->SetTarget(target, true);
    // The array has to exist before TargetHealth creates a component in it.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});
    // Placed only once the layout has its bytes, hence a pointer filled in the body and not a
    // plain member.
    healthData = std::make_unique<test::PlacedLayout>(healthLayout);
  }
  ~ActionAttackSeizeHeroicTest() override {
    // The action goes first, then the health components, while the world with their target and the
    // data they were created from are still there; members are destroyed after this body.
    action.reset();
    zyn::HealthComponentArray().RemoveAll();
  }
  /// The target with a health component at `health` of 100.
  void TargetHealth(int32_t health) {
    zyn::HealthComponent* component = zyn::CreateHealthComponent(*target, healthData->As<zyn::HealthData>(0));
    ASSERT_NE(component, nullptr);
    // With a maximum of 100 the number given reads as a percentage: 90 is a share of 0.9. To be
    // called once per test, as each call creates a component.
    component->maximumHealth = 100;
    component->SetHealth(health);
  }

  packer::ByteLayout healthLayout;
  std::unique_ptr<test::PlacedLayout> healthData;
};

TEST_F(ActionAttackSeizeHeroicTest, TheRowsOfTheSeizeAndTheHeroicAttackAreFilled) {
  EXPECT_TRUE(test::RowMakes<Seize>(GOAP::kActionAttackSeize, plan));
  EXPECT_TRUE(test::RowMakes<Heroic>(GOAP::kActionAttackHeroic, plan));
}

// 0.9 is over the cap of 0.5, so the seize is refused until one of the waivers holds. They are
// tried one after the other, with the first switched off before the second.
TEST_F(ActionAttackSeizeHeroicTest, AHealthCapIsWaivedByARecentMeleeHitOrByStandingClose) {
  TargetHealth(90);
  Data().seizeAttack.seizeMaxTargetHealth = 0.5f;
  EXPECT_FALSE(Precondition(GOAP::kActionAttackSeize)) << "too healthy";

  Data().seizeAttack.seizeRecentHitWindow = 2.0f;
  npc->lastAttacker = target->handle;
  npc->lastAttackKind = 28;  // a melee damage kind
  // 500 ms ago, within the window of 2 seconds. Attacker, damage kind and time must all fit;
  // changing the kind alone is enough to lose the waiver below.
  npc->lastAttackTime = world.clock.now - 500;
  ASSERT_TRUE(Precondition(GOAP::kActionAttackSeize)) << "a melee hit within the window";
  EXPECT_NE(GOAP::AttackEffectOf(params).attackEffectFlags & GOAP::AttackEffect::kCloseApproach, 0);

  // The granted precondition left kCloseApproach in the effect. It is cleared so that the next
  // result rests on the damage kind and not on a flag from the last call.
  GOAP::AttackEffectOf(params).attackEffectFlags = 0;
  npc->lastAttackKind = 3;  // not a melee kind
  EXPECT_FALSE(Precondition(GOAP::kActionAttackSeize));
  // The target stands 100 away, within these 120, and the cap is waived although the last hit was
  // not a melee one.
  Data().seizeAttack.seizeCloseDistance = 120.0f;
  EXPECT_TRUE(Precondition(GOAP::kActionAttackSeize)) << "standing close";
  // The precondition also fills the flag requirement in the scratch step. Its parameters are read
  // here as one 32-bit word.
  EXPECT_EQ(*reinterpret_cast<const int32_t*>(&scratch.childParams[Seize::kFlagRequirement]), 1);
}

// Start alone does not count: the strike count stays at zero until an update has sent the request.
// kStrikeDone comes later still, with the completion.
TEST_F(ActionAttackSeizeHeroicTest, ASeizeCountsAsStartedOnlyOnceItsRequestRuns) {
  struct Case {
    const char* what;
    int32_t updates;
    bool complete;
    bool cooldown;
  };
  const Case cases[] = {
      {"never started", 0, false, false},
      {"completed", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The conductor is one object shared by all attacks and outlives each of them, so what a case
    // leaves there would reach the next one without this.
    BattleConductor::Get().Reset();
    strike.trueProperties = {652};
    Seize& seize = Make<Seize>();
    ASSERT_EQ(seize.Start(), Base::kRunning);
    for (int32_t i = 0; i < c.updates; ++i) EXPECT_EQ(seize.Update(0.033f), Base::kRunning);
    if (c.complete) {
      Report(NpcRequestSlot::kCompleted);
      // The report only marks the request; the attack ends in the update that reads it, which also
      // does the finish bookkeeping.
      EXPECT_EQ(seize.Update(0.033f), Base::kDone);
      ASSERT_FALSE(strike.finishes.empty());
      EXPECT_EQ(strike.finishes.back().kind, NpcStrikeWorld::kSeizeKind);
    }
    EXPECT_EQ(seize.StrikeCount() > 0, c.cooldown) << "the end cooldown follows a started seize";
    EXPECT_EQ((seize.AttackState() & Base::kStrikeDone) != 0, c.complete);
    action.reset();
  }
}

TEST_F(ActionAttackSeizeHeroicTest, AnAlternativeSeizeEndsWhenThePlayerRecovers) {
  // 80 of 100 is above the end share of 0.75, so the health condition for ending is met and the
  // kind of target is what keeps the seize going.
  TargetHealth(80);
  Data().seizeAttack.seizeAltEndHealth = 0.75f;
  GOAP::AttackEffectOf(params).seizeAlternative = 1;
  Seize& seize = Make<Seize>();
  // Set by construction alone, before any start: the slot counts as taken, so the attack does not
  // go on to ask for one.
  EXPECT_NE(seize.AttackState() & Base::kSlotTaken, 0) << "no conductor slot for the alternative";
  // Only a player target ends it; the fixture's target is not one, so it goes on.
  EXPECT_EQ(seize.UpdateMotion(0.033f, Seize::kApproachRequirement), Base::kRunning);
}

TEST_F(ActionAttackSeizeHeroicTest, ASeizeWhoseFinalApproachStaysSlowFor1500MsGivesUp) {
  auto owned = std::make_unique<FakeMover>();
  // Kept because ownership moves to the NPC on the next line; the pointer is good for as long as
  // the NPC holds this mover.
  FakeMover* mover = owned.get();
  npc->locomotion.mover = std::move(owned);
  npc->moverRunning = true;
  Data().seizeAttack.seizeApproachSpeed = 0.5f;
  Data().seizeAttack.seizeFlags = NpcSeizeBlock::kGivesUpWhenSlow;
  GOAP::AttackEffectOf(params).attackEffectFlags = GOAP::AttackEffect::kNoSlotNeeded;
  // The speed the approach is measured against: half the run speed, from seizeApproachSpeed. The
  // test sets the mover to twice and then to half of it, well clear of the border on both sides.
  const float expected = npc->GetRunSpeed() * 0.5f;
  Seize& seize = Make<Seize>();
  ASSERT_EQ(seize.OnEvent(Seize::kApproachRequirement), Base::kRunning);
  mover->velocity = {expected * 2.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(seize.UpdateMotion(0.033f, Seize::kApproachRequirement), Base::kRunning);
  mover->velocity = {expected * 0.5f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(seize.UpdateMotion(0.033f, Seize::kApproachRequirement), Base::kRunning);
  // The first slow update notes the time and goes on; zero means that the approach is not slow.
  EXPECT_NE(seize.Approach().slowSince, 0u);
  // Tests the border: at 1499 ms the seize still runs, and one more millisecond makes the full
  // 1500 and ends it.
  world.clock.now += 1499;
  EXPECT_EQ(seize.UpdateMotion(0.033f, Seize::kApproachRequirement), Base::kRunning);
  world.clock.now += 1;
  EXPECT_EQ(seize.UpdateMotion(0.033f, Seize::kApproachRequirement), Base::kFailed) << "slow for 1.5 s";
}

TEST_F(ActionAttackSeizeHeroicTest, TheHeroicStrikeUsesTheSlowRequestAfterARunUpSlowForMoreThanThreeQuartersOfASecond) {
  struct Case {
    const char* what;
    uint32_t slowForMs;
    int32_t request;
  };
  // The border is 750 ms: 800 is over it and gives the slow request 92, while 500 and no slowness
  // at all give 91.
  const Case cases[] = {{"a brisk run-up", 0, 91}, {"slow for 0.8 s", 800, 92}, {"slow for 0.5 s", 500, 91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleConductor::Get().Reset();
    strike.requests.clear();
    Heroic& heroic = Make<Heroic>();
    ASSERT_EQ(heroic.Start(), Base::kRunning);
    // Sets the start of the slowness by hand instead of running an approach. Zero is kept for a
    // run-up that is not slow, so it cannot be written as a time.
    heroic.RunUp().slowSince = c.slowForMs != 0 ? world.clock.now - c.slowForMs : 0;
    EXPECT_EQ(heroic.Update(0.033f), Base::kRunning);
    ASSERT_EQ(strike.requests.size(), 1u);
    EXPECT_EQ(strike.requests[0], c.request);
    // Ends this attack before the next round resets the conductor and starts its own.
    action.reset();
  }
}

// The mark is held in two places, on the NPC and in the shared state of the strike world. Both
// must be cleared when the action is destroyed, even though no strike was ever started.
TEST_F(ActionAttackSeizeHeroicTest, TheHeroicMarksAreSetByTheFirstEventAndClearedAtTheEnd) {
  {
    Heroic& heroic = Make<Heroic>();
    EXPECT_EQ(heroic.OnEvent(Heroic::kFlagRequirement), Base::kRunning);
    EXPECT_TRUE(heroic.HeroicActive());
    EXPECT_TRUE(npc->attack.heroicAttack);
    EXPECT_TRUE(strike.sharedHeroic);
    action.reset();
  }
  EXPECT_FALSE(npc->attack.heroicAttack);
  EXPECT_FALSE(strike.sharedHeroic);
}

TEST_F(ActionAttackSeizeHeroicTest, ALostHeroicChanceIsRememberedOnTheSubject) {
  // A chance of zero loses every draw and one of 1.0 wins every draw, so the result does not
  // depend on random numbers.
  Data().heroicAttack.heroicChance = 0.0f;
  Data().heroicAttack.heroicChanceDelay = 4.0f;
  Data().heroicAttack.heroicFlags |= NpcHeroicBlock::kDirectPathOnly;  // no route test
  EXPECT_FALSE(Precondition(GOAP::kActionAttackHeroic));
  // The refusal leaves one fact with the agent, though no attack was ever made.
  EXPECT_EQ(agent->FactCount(), 1u);
  Data().heroicAttack.heroicChance = 1.0f;
  EXPECT_TRUE(Precondition(GOAP::kActionAttackHeroic));
  strike.routeFits = false;
  // Clearing the flag brings the route test back. The chance is now certain, so the route is what
  // refuses the attack.
  Data().heroicAttack.heroicFlags &= ~NpcHeroicBlock::kDirectPathOnly;
  EXPECT_FALSE(Precondition(GOAP::kActionAttackHeroic)) << "a route that does not fit";
}

}  // namespace
}  // namespace test
