// The attack base: the start's band, facing, planes, sight and squad tests with and without
// retry memory, the registration, the checks while the approach runs, and the release at the
// end before, during and after a strike.
#include <gtest/gtest.h>

#include <memory>

#include "game/npc/NpcSeams.h"
#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"

namespace test {
namespace {

using Effect = GOAP::AttackEffect;
using Base = Action_Attack_Base;

// Keeps the voice entries in the order they were asked for and drops cues and voice changes, so
// that a test can look at the last entry of a release.
class Barks final : public NpcSounds {
 public:
  void PlayCue(zyn::Instance&, int32_t) override {}
  void SetVoice(zyn::Instance&, uint16_t) override {}
  void PlayVoiceEntry(zyn::Instance&, uint32_t index) override { played.push_back(index); }
  std::vector<uint32_t> played;
};

/// The base with a strike the test marks by hand.
class TestAttack final : public Action_Attack_Base {
 public:
  using Action_Attack_Base::Action_Attack_Base;
  // BeginAttack picks the kind of retry memory by this type, so it has to be set between Begin and
  // BeginAttack.
  void SetType(int32_t type) { attackType = type; }
  // Adds bits and clears none, so marks made before BeginAttack are there when it decides, and
  // marks made after it join those the start has set.
  void Mark(uint8_t bits) { attackState |= bits; }
  void SetDriftLimit(float limit) { targetDriftLimit = limit; }
};

// The fixture sets the four other barks it names to kNpcNoBark, which leaves this index to point
// to the interrupted strike.
constexpr uint32_t kInterruptedBark = 7;
constexpr uint32_t kAttackerActionIndex = 4;

// An NPC at the origin with its target 100 along x. The tests mostly use a band of 50 to 150, so
// an unchanged fixture gives a start that succeeds and each test spoils just what it is about.
class ActionAttackBaseTest : public ::testing::Test {
 public:
  ActionAttackBaseTest() {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    target = &world.AddInstance(20, {100, 0, 0, 0});
    Upright(*npc->instance);
    Upright(*target);
    npc->hasMover = true;
    // In seconds. The failed starts below expect it as 3000 ms on the world clock.
    world.data.Data().meleeAttack.attackFailDelay = 3.0f;
    // Also in seconds: the approach test goes one past it with 2001 ms.
    Word<float>(kNpcMaxUnseenTimeOffset) = 2.0f;
    for (uint32_t offset : {kNpcBarkMoveToAttackRangeOffset, kNpcBarkAttackUnseenPlayerOffset,
                            kNpcBarkTargetUnreachableOffset, kNpcBarkAttackPointReservedOffset})
      Word<int32_t>(offset) = kNpcNoBark;
    Word<int32_t>(kNpcBarkStrikeInterruptedOffset) = static_cast<int32_t>(kInterruptedBark);
    controller.npc = npc;
    agent->SetOwner(&controller);
    // The effect is written into params, which Begin hands to the plan. Changes to params
    // therefore belong before Begin; afterwards a test goes through Live().
    Effect& effect = GOAP::AttackEffectOf(params);
    effect.subject = target->handle;
    effect.chosenTarget = target->handle;
    effect.range = 150.0f;
  }
  ~ActionAttackBaseTest() override {
    // The release still works on the NPC and the fakes, so the action ends before the transform
    // table is built anew and before the members go.
    action.reset();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  template <typename T>
  T& Word(uint32_t offset) {
    // Reaches a data field by its byte offset from the start of the NPC data. T has to match the
    // type stored there and the offset has to suit its alignment, as nothing here checks either.
    return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(&world.data.Data()) + offset);
  }
  // Builds a plan of one step and puts a new attack on it. The assignment constructs the new
  // attack before it destroys the previous one, so a test that looks at what a release leaves
  // behind calls action.reset() itself first. References from an earlier Begin are dead after this
  // call.
  TestAttack& Begin() {
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    action = std::make_unique<TestAttack>(plan, 0, kAttackerActionIndex);
    return *action;
  }
  // The effect inside the plan, for changing the subject or target of an attack that already
  // exists.
  Effect& Live() { return GOAP::AttackEffectOf(plan.DefaultParams()); }

  NpcWorld world;
  FakeAttackWorld fake;
  Barks barks;
  // Members are destroyed in reverse order. The fakes stand above their services and the action
  // stands last, so an attack still alive at the end is released while both services are installed
  // and the fakes exist.
  zyn::ScopedService<NpcAttackWorld> useFake{NpcAttackWorldSlot(), fake};
  zyn::ScopedService<NpcSounds> useBarks{NpcSoundsSlot(), barks};
  NpcComponent* npc = nullptr;
  zyn::Instance* target = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlan plan;
  std::unique_ptr<TestAttack> action;
};

// The target's 100 lies between 50 and 150. Two marks are told apart: attackActionActive holds
// from construction to destruction, while attacking comes with the successful start.
TEST_F(ActionAttackBaseTest, AStartWithinTheBandRegistersOnceAndMarksTheNpcAttacking) {
  TestAttack& attack = Begin();
  EXPECT_TRUE(npc->attackActionActive);
  ASSERT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning);
  EXPECT_NE(attack.InteractionState() & Base::kRegistered, 0);
  EXPECT_NE(attack.AttackState() & Base::kSlotTaken, 0);
  EXPECT_TRUE(npc->attack.attacking);
  EXPECT_FALSE(npc->attack.attackReleased);
  EXPECT_EQ(fake.begun, 1);
  EXPECT_EQ(fake.registered, 1);
  // The approach's event follows a direct BeginAttack, so the same attack meets the registration
  // twice. The count stays at one because kRegistered is already set.
  EXPECT_EQ(attack.OnEvent(0), Base::kRunning);
  EXPECT_EQ(fake.begun, 1) << "registered once";
  EXPECT_EQ(fake.broadcasts, 1) << "only the approach's own event broadcasts the attack";
  action.reset();
  EXPECT_FALSE(npc->attackActionActive);
  EXPECT_EQ(fake.ended, 1);
}

// Runs every case once as a melee attack and once as another type. A remembered failure goes to
// the NPC's melee retry time for the first and to a fact of the agent for the second; an
// unremembered one must leave both untouched.
TEST_F(ActionAttackBaseTest, FailedStartsAreRememberedOnlyForBandPlanesAndSight) {
  struct Case {
    const char* what;
    // Runs before Begin, so that a change to params reaches the plan. The lambdas capture nothing,
    // which is what lets them be stored as plain function pointers.
    void (*change)(ActionAttackBaseTest&);
    float maxElevation;
    bool remembered;
  };
  const Case cases[] = {
      {"too near", [](ActionAttackBaseTest& t) { t.target->position = {40, 0, 0, 0}; }, 0.0f, true},
      {"too far", [](ActionAttackBaseTest& t) { t.target->position = {170, 0, 0, 0}; }, 0.0f, true},
      {"another plane", [](ActionAttackBaseTest& t) {
         // The target stays 100 away and within the band. Its axes are the world's in cyclic
         // order, so the orientation alone is what spoils the start.
         zyn::TransformComponent::Of(t.target)->RootMatrix()->Build({0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0},
                                                                      t.target->position);
       }, 0.0f, true},
      {"unseen and unreachable", [](ActionAttackBaseTest& t) {
         t.fake.sees = false;
         t.fake.connects = false;
       }, 0.0f, true},
      {"too steep ahead", [](ActionAttackBaseTest& t) { t.target->position = {60, 0, 140, 0}; }, 20.0f, false},
      {"a stand point with no path", [](ActionAttackBaseTest& t) {
         // 130 is still within the band's 150, so distance cannot be the reason for this failure.
         t.target->position = {130, 0, 0, 0};  // beyond the mover radius 25 + 75
         t.fake.reachCheck = true;
         t.fake.connects = false;
       }, 0.0f, false},
      {"squad-coordinated after leaving the squad",
       [](ActionAttackBaseTest& t) { GOAP::AttackEffectOf(t.params).attackEffectFlags |= Effect::kSquadCoordinated; },
       0.0f, false},
  };
  for (const Case& c : cases) {
    for (const int32_t type : {Base::kMeleeType, 3}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(type);
      // Copies of the whole fake and the params, since a case may change either. They are put back
      // by assignment into the same objects, which keeps the installed service pointing at the
      // right fake.
      const FakeAttackWorld saved = fake;
      const GoapActionParams savedParams = params;
      c.change(*this);
      // Both memories are emptied before each run. Otherwise a retry time or fact left by the run
      // before would be counted as this one's.
      npc->attack.meleeRetryTime = 0;
      agent->ExpireFacts(world.clock.now);
      agent->RecallRemaining(world.clock.now, -1, params, false);  // drops the expired facts
      ASSERT_EQ(agent->FactCount(), 0u);
      TestAttack& attack = Begin();
      attack.SetType(type);
      EXPECT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, c.maxElevation), Base::kFailed);
      // The 3 seconds of attackFailDelay, exact to the millisecond because the test's clock does
      // not move between the start and this line.
      const bool meleeMemory = npc->attack.meleeRetryTime == world.clock.now + 3000;
      const bool planMemory = agent->FactCount() == 1;
      EXPECT_EQ(meleeMemory, c.remembered && type == Base::kMeleeType);
      EXPECT_EQ(planMemory, c.remembered && type != Base::kMeleeType);
      // The attack is released before the fake is restored, so whatever the release counts is
      // discarded with the case's changes.
      action.reset();
      fake = saved;
      params = savedParams;
      target->position = {100, 0, 0, 0};
      // Rebuilds the orientation too, which the case with another plane has turned; resetting the
      // position alone would leave it tilted for the next run.
      Upright(*target);
    }
  }
}

// 200 up over 60 aside is about 73 degrees, far over the limit of 20, yet the start succeeds: the
// limit counts for a target ahead, as in the steep case above. The band ends at 250 here, so that
// the straight line of about 209 fits as well.
TEST_F(ActionAttackBaseTest, ATargetFarToTheSidePassesTheElevationTest) {
  target->position = {0, 60, 200, 0};  // 90 degrees to the side and steep
  Upright(*target);
  EXPECT_EQ(Begin().BeginAttack(50.0f, 250.0f, nullptr, 20.0f), Base::kRunning);
}

TEST_F(ActionAttackBaseTest, ASquadSlotOrTheFallbackGrantsACoordinatedAttack) {
  GOAP::AttackEffectOf(params).attackEffectFlags |= Effect::kSquadCoordinated;
  // Any live instance will do as the squad. Without one the coordinated attack would fail for
  // having left its squad and the slot would not be tested.
  npc->squadHandle = world.AddInstance(30, {}).handle;
  {
    TestAttack& attack = Begin();
    EXPECT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kFailed) << "refused, no fallback";
  }
  fake.engageAlone = true;
  fake.standaloneMove = true;
  {
    TestAttack& attack = Begin();
    // Permission for the fallback belongs to the attack and must be there before the start. The
    // first attack lacked it and was refused.
    attack.Mark(Base::kFallbackAllowed);
    ASSERT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning);
    // A fallback sets the granted bit as well, so kSquadSlotGranted alone does not tell who
    // granted the slot; kFallbackSlot does.
    EXPECT_EQ(attack.AttackState() & (Base::kSquadSlotGranted | Base::kFallbackSlot),
              Base::kSquadSlotGranted | Base::kFallbackSlot);
  }
  // The fallback answers stay switched on, but this attack is not marked for them, so the slot
  // comes from the squad and the fallback bit stays clear.
  fake.squadSlot = true;
  {
    TestAttack& attack = Begin();
    ASSERT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning);
    EXPECT_EQ(attack.AttackState() & (Base::kSquadSlotGranted | Base::kFallbackSlot), Base::kSquadSlotGranted);
  }
}

// The outcome is read from the state bits when the attack is destroyed: kStrikeDone reports a
// strike, kStrikeRunning reports none and barks, and neither bit means a quiet end without a
// strike.
TEST_F(ActionAttackBaseTest, TheReleaseSaysWhetherItStruckAndBarksAnInterruptedStrike) {
  struct Case {
    const char* what;
    uint8_t state;
    bool struck;
    bool bark;
  };
  const Case cases[] = {
      {"before the first strike", 0, false, false},
      {"while the strike runs", Base::kStrikeRunning, false, true},
      {"after a strike", Base::kStrikeDone, true, false},
  };
  for (const Case& c : cases) {
    barks.played.clear();
    TestAttack& attack = Begin();
    ASSERT_EQ(attack.BeginAttack(50.0f, 150.0f, nullptr, 0.0f), Base::kRunning) << c.what;
    attack.Mark(c.state);
    action.reset();
    EXPECT_EQ(fake.releasedStruck, c.struck) << c.what;
    // The last entry is compared because the start may bark as well; the empty check guards
    // back().
    EXPECT_EQ(!barks.played.empty() && barks.played.back() == kInterruptedBark, c.bark) << c.what;
    EXPECT_FALSE(npc->attack.attacking) << c.what;
  }
}

TEST_F(ActionAttackBaseTest, WhileTheApproachRunsTheUnseenLimitDropsTheTargetUnlessFarAboveOrBelow) {
  {
    // The data's 2.0 seconds are a limit of 2000 ms, so 2001 is just past it.
    TestAttack& attack = Begin();
    ASSERT_EQ(attack.OnEvent(0), Base::kRunning);
    EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kRunning);
    fake.unseenMs = 2001;
    EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kFailed);
    npc->attack.attacking = true;  // a strike under way is not interrupted
    EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kRunning);
    npc->attack.attacking = false;
  }
  // unseenMs is still 2001, which failed the attack above. With the target 151 up the first event
  // sets kNoUnseenLimit, and the same update goes on running.
  target->position = {100, 0, 151, 0};
  TestAttack& attack = Begin();
  ASSERT_EQ(attack.OnEvent(0), Base::kRunning);
  EXPECT_NE(attack.AttackState() & Base::kNoUnseenLimit, 0);
  EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kRunning);
}

TEST_F(ActionAttackBaseTest, AFixedApproachFailsOnceTheTargetDriftsBeyondTheLimit) {
  TestAttack& attack = Begin();
  attack.SetDriftLimit(200.0f);
  // The approach is the step's first child requirement. Drift is measured from the position stored
  // there to where the target is now: 100 is under the limit of 200, 250 is over it.
  GOAP::MoveRequirement& approach = GOAP::MoveRequirementOf(plan.StepAt(0)->childParams[0]);
  approach.position = {0, 0, 0, 0};
  EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kRunning);
  target->position = {250, 0, 0, 0};
  // The drift is already too large here, but the index names another requirement, so it is not
  // measured.
  EXPECT_EQ(attack.UpdateMotion(0.033f, 1), Base::kRunning) << "not the approach requirement";
  EXPECT_EQ(attack.UpdateMotion(0.033f, 0), Base::kFailed);
  // A zero handle stands for a target that no longer exists.
  Live().chosenTarget = {0, 0};
  EXPECT_EQ(attack.OnEvent(0), Base::kFailed) << "a lost target";
}

}  // namespace
}  // namespace test
