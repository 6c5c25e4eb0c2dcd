// How a moving NPC paces itself: walk or run by distance, the slow-down ramp, sprint bursts
// granted by the conductor's pool, the post-attack boost; its slide back onto the mover and
// the goal variables its animation reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/actions/GoalVariables.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Steps one NPC's pace with chosen distances and reads back the walk flag, the speed factor and
// the sprint flag; the last two tests cover the slide onto the mover and the goal distance
// variable. The lines below replace the tuning with round numbers, and the sprint and pause
// lengths have equal minimum and maximum, so chance has no part in them. Distances are passed
// squared, and a negative one stands for no destination. State carries over from one step to the
// next within a test, and a test moves time by adding milliseconds to the world's clock.
constexpr const char* kMoveLines =
    "npc run-distance 800\n"
    "npc sprint-speed-reference 200\n"
    "npc sprint-factor 2\n"
    "npc sprint-min 3\n"
    "npc sprint-max 3\n"
    "npc sprint-pause-min 4\n"
    "npc sprint-pause-max 4\n"
    "npc sprint-outer-distance 1000\n"
    "npc sprint-inner-distance 400\n"
    "npc slide-speed 30\n"
    "npc hurry-speed-factor 1.5\n";

class NpcMoveSpeedTest : public ::testing::Test {
 protected:
  // The tuning lines go in with the world, before the NPC is spawned. The NPC then gets a fake
  // mover and mover settings by hand; the raw pointer is valid as long as the NPC keeps that
  // mover.
  NpcMoveSpeedTest() : world(std::string(kSentryLines) + kMoveLines) {
    npc = world.Spawn(100, {0.0f, 0.0f, 0.0f, 0.0f});
    npc->hasMover = true;
    auto owned = std::make_unique<FakeMover>();
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  }
  // The conductor is one shared object that outlives the fixture, so a pool left filled would
  // still grant sprints in the tests that run afterwards.
  ~NpcMoveSpeedTest() override { BattleConductor::Get().SetSprintPool(0, 0.0f); }
  /// A step with the requirement's defaults (no slow-down) at squared distance `distSq`.
  void Step(float distSq, float speedScale = 1.0f) {
    // The sixth argument turns the slow-down on. It is off here, so the approach scale and the two
    // edges, 650 and 150, do not bend the factor.
    npc->UpdateMoveSpeed(distSq, speedScale, false, false, false, false, 1.0f, 650.0f, 150.0f, 1.0f);
  }
  float Factor() const { return npc->locomotion.speedFactors[0]; }
  void AllowSprints() { npc->npcData = &Sprinting(); }
  // The flag is set on a copy of the NPC's data, so the record the NPC was spawned with keeps its
  // value. AllowSprints then points the NPC at the copy.
  const NpcData& Sprinting() {
    sprinting = *npc->npcData;
    sprinting.hitFlags |= NpcData::kSprintBursts;
    return sprinting;
  }

  NpcData sprinting{};  // outlives the world's NPCs, which may read it
  NpcWorld world;
  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
};

TEST_F(NpcMoveSpeedTest, TheNpcRunsFarOrWithoutADestinationAndWalksNear) {
  struct Case {
    float distSq;
    bool forceRun, noDistanceRun, walks;
  };
  // The run distance of 800 itself still counts as far. At 500 the NPC walks unless the run is
  // forced, and with no destination it runs unless running by distance is switched off.
  const Case cases[] = {
      {-1.0f, false, false, false},        // no destination counts as far
      {900.0f * 900.0f, false, false, false},
      {800.0f * 800.0f, false, false, false},  // at the run distance
      {500.0f * 500.0f, false, false, true},
      {500.0f * 500.0f, true, false, false},
      {-1.0f, false, true, true},
  };
  for (const Case& c : cases) {
    npc->UpdateMoveSpeed(c.distSq, 1.0f, false, c.forceRun, c.noDistanceRun, false, 1.0f, 650.0f, 150.0f, 1.0f);
    EXPECT_EQ(npc->commands.walkMode, c.walks) << c.distSq << " " << c.forceRun << c.noDistanceRun;
  }
  // The same step without a destination ran in the first row above, so the point to face is what
  // makes the NPC walk here.
  npc->commands.facingPoint = true;
  Step(-1.0f);
  EXPECT_TRUE(npc->commands.walkMode) << "never runs while facing a point";
}

TEST_F(NpcMoveSpeedTest, TheSlowDownRampsFromTheCallersFactorToTheApproachScale) {
  struct Case {
    float distance, outer, inner, factor;
  };
  // Between the edges the factor is interpolated: at 400 the NPC is (400 - 150) / (650 - 150) =
  // 0.5 of the way out, which gives 0.5 + 0.5 x (1.0 - 0.5) = 0.75. With equal edges that division
  // would be by zero, so the rows at 350 and 500 pin down what happens at and around an edge.
  const Case cases[] = {
      {700.0f, 650.0f, 150.0f, 1.0f},   // outside: the caller's factor
      {400.0f, 650.0f, 150.0f, 0.75f},  // half way from 1.0 to 0.5
      {150.0f, 650.0f, 150.0f, 0.5f},
      {100.0f, 650.0f, 150.0f, 0.5f},
      {350.0f, 400.0f, 400.0f, 0.5f},   // equal edges: no ramp, the approach scale within them
      {500.0f, 500.0f, 400.0f, 1.0f},   // at the outer edge itself no ramp starts
  };
  for (const Case& c : cases) {
    npc->UpdateMoveSpeed(c.distance * c.distance, 1.0f, false, false, false, true, 0.5f, c.outer, c.inner, 1.0f);
    EXPECT_FLOAT_EQ(Factor(), c.factor) << c.distance << " " << c.outer << " " << c.inner;
  }
  // The boost began 2000 ms ago. The squared distance of 100 is only 10 units, well inside the
  // inner edge, so the factor is the approach scale times the boost: 0.5 x 1.5 = 0.75.
  npc->boostStamp = world.clock.now - 2000;
  npc->UpdateMoveSpeed(100.0f, 1.0f, false, false, false, true, 0.5f, 650.0f, 150.0f, 1.5f);
  EXPECT_FLOAT_EQ(Factor(), 0.75f) << "the approach boost once the boost test holds";
  npc->commands.speedOverride = NpcCommandState::kOverrideRun;
  // Without the override these arguments would give the approach scale of 0.5, as they did in the
  // table.
  npc->UpdateMoveSpeed(100.0f, 1.0f, false, false, false, true, 0.5f, 650.0f, 150.0f, 1.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f) << "an override pins the factor";
}

TEST_F(NpcMoveSpeedTest, ASprintNeedsThePoolSpeedAndDistanceAndEndsInsideTheInnerDistance) {
  AllowSprints();
  mover->speed = 200.0f;
  Step(-1.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "the conductor has no sprint to give";
  // One sprint stamp that takes 10 seconds to come free again. The checks that follow lift one
  // obstacle at a time, so each refusal has a single cause.
  BattleConductor::Get().SetSprintPool(1, 10.0f);
  mover->speed = 100.0f;
  Step(-1.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "too slow";
  // Exactly the reference speed is enough: the sprint further down starts at 200 with no other
  // change than the distance.
  mover->speed = 200.0f;
  Step(900.0f * 900.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "inside the outer distance";
  Step(2000.0f * 2000.0f);
  ASSERT_TRUE(npc->locomotion.sprinting);
  EXPECT_FLOAT_EQ(Factor(), 2.0f);
  // A sprint can't start inside the outer distance of 1000, but one under way goes on there. The
  // factor falls with the distance: (700 - 400) / (1000 - 400) = 0.5, so 1 + 0.5 x (2 - 1) = 1.5.
  // The clock has not moved, so it is the distance and not the sprint's length that ends it at
  // 400.
  Step(700.0f * 700.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.5f) << "ramped down half way between the outer and inner distances";
  Step(400.0f * 400.0f);
  EXPECT_FALSE(npc->locomotion.sprinting);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  Step(-1.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "the pause has not run";
  // Two waits run side by side. After 4001 ms the NPC's own pause of 4 seconds is over, but the
  // pool's 10 seconds are not; the next advance brings the total to 14001 ms and clears both.
  world.clock.now += 4001;
  Step(-1.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "the pool's only stamp is not free again yet";
  world.clock.now += 10000;
  Step(-1.0f);
  EXPECT_TRUE(npc->locomotion.sprinting);
  mover->turning = true;
  Step(-1.0f);
  EXPECT_FALSE(npc->locomotion.sprinting) << "a turning mover stops the sprint";
}

TEST_F(NpcMoveSpeedTest, ThePostAttackBoostRaisesTheFactorUntilItRunsOutOrTheMoveEnds) {
  zyn::VariableRef active(npc->instance->handle, "post_attack_run_active");
  npc->postAttackBoostStart = world.clock.now;
  npc->postAttackBoostMs = 1000;
  npc->postAttackBoostFactor = 1.0f;
  Step(-1.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f) << "a factor of 1 changes nothing";
  EXPECT_EQ(active.GetInt(), 0);
  npc->postAttackBoostFactor = 1.4f;
  // The base is 0.5 and the boost of 1.4 is larger than the gait's 1.0, so the factor is 0.5 x 1.4
  // = 0.7.
  Step(-1.0f, 0.5f);
  EXPECT_FLOAT_EQ(Factor(), 0.7f) << "the larger of gait and boost, times the base";
  EXPECT_EQ(active.GetInt(), 1);
  // Exactly the boost's length after its start, which already counts as expired.
  world.clock.now += 1000;
  Step(-1.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f) << "expired";
  // The boost is started afresh, so that its time is not what ends it. A finished move cancels it
  // by setting its length to 0.
  npc->postAttackBoostStart = world.clock.now;
  mover->reachedGoal = true;
  Step(-1.0f);
  EXPECT_EQ(npc->postAttackBoostMs, 0u) << "a finished move cancels it";
  npc->hurryUntil = world.clock.now + 100;
  Step(-1.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.5f) << "the hurry factor";
}

TEST_F(NpcMoveSpeedTest, TheSlideMovesTheNpcTowardItsMoverAtTheSlideSpeed) {
  mover->position = {500.0f, 0.0f, 40.0f, 0.0f};
  // The step is 30 x 2 = 60 along x. The mover is still 440 away, so the slide reports that it is
  // not done.
  EXPECT_FALSE(npc->PreMoveSlide(2.0f, false));
  EXPECT_FLOAT_EQ(npc->instance->position.x, 60.0f) << "30 per unit of frame time, heights ignored";
  EXPECT_FLOAT_EQ(npc->instance->position.z, 0.0f);
  // The NPC stands at 60, which leaves 35 to go. The frame time of 0 allows no movement, so the
  // answer rests on the distance alone.
  mover->position = {95.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc->PreMoveSlide(0.0f, false)) << "within 50 of the mover";
  mover->position = {130.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc->PreMoveSlide(1.0f, false)) << "the last step (30 + 50 reaches 70) lands on the mover";
  EXPECT_FLOAT_EQ(npc->instance->position.x, 130.0f);
  // Frees the fake that the fixture's mover pointer refers to, so this check has to stay the last
  // one in the test.
  npc->locomotion.mover.reset();
  EXPECT_TRUE(npc->PreMoveSlide(1.0f, true)) << "no mover, nothing to slide to";
}

TEST_F(NpcMoveSpeedTest, TheGoalVariablesFollowTheRequirementsGoalPoint) {
  zyn::VariableRef distance(npc->instance->handle, "npc_distance_to_goal");
  // The live target is 300 away and the requirement's own position 400, so the distance tells
  // which of the two was used. The target comes first unless the fixed position flag is set.
  zyn::Instance& target = world.AddInstance(200, {0.0f, -300.0f, 0.0f, 0.0f});
  GOAP::MoveRequirement requirement;
  requirement.position = {400.0f, 0.0f, 0.0f, 0.0f};
  requirement.targetInstance = target.handle;
  SetGoalVariables(*npc, requirement);
  EXPECT_FLOAT_EQ(distance.GetFloat(), 300.0f) << "the live target";
  requirement.flags |= GOAP::MoveRequirement::kFixedPosition;
  SetGoalVariables(*npc, requirement);
  EXPECT_FLOAT_EQ(distance.GetFloat(), 400.0f) << "the fixed position";
  requirement.flags = 0;
  // The position of 400 is still in the requirement, but without the flag and without a target it
  // does not count as a goal, and the distance drops to 0.
  requirement.targetInstance = {0, 0};
  SetGoalVariables(*npc, requirement);
  EXPECT_FLOAT_EQ(distance.GetFloat(), 0.0f) << "no goal point";
}

}  // namespace
}  // namespace test
