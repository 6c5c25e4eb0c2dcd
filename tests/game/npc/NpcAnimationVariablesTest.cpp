/*
 * Checks what NpcComponent::UpdateAnimationVariables writes for the animation graph. The fixture
 * spawns one NPC at the origin with scripted services around it; a test sets the NPC's fields or a
 * fake's answers, calls the update and reads the result back by variable name from the NPC's
 * instance. Distances, heights and flags are chosen so that the value read tells which input the
 * update used. The NPC and its variables live through a whole test, so later steps build on what
 * earlier ones left.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcTargetPoints.h"
#include "game/npc/squads/NpcSquads.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/QuietSquads.h"

namespace {

zyn::Vector3 Point(float x, float y, float z) { return {x, y, z, 0.0f}; }

// Objects that carry an interaction, and where a blow lands on anyone.
class ScriptedTargetPoints final : public NpcObjectInteractions, public NpcMeleePoints {
 public:
  // One handle at a time can interact, so a test picks which object does by setting it.
  bool HasInteraction(const zyn::Instance& instance) override { return instance.handle == interacting; }
  zyn::Vector3 MeleePoint(const zyn::Instance& target) override {
    return Point(target.position.x, target.position.y, target.position.z + meleeHeight);
  }
  zyn::InstanceHandle interacting = {0, 0};
  float meleeHeight = 0.0f;
};

// A squad whose flag word the test sets.
class FlaggedSquads final : public ::test::QuietSquads {
 public:
  // Accepts any instance as a squad, so a bare instance can stand in for one and the flag word
  // alone decides the outcome.
  bool CarriesSquad(const zyn::Instance&) override { return true; }
  uint32_t Flags(zyn::Instance&) override { return flags; }
  uint32_t flags = 0;
};

class NpcAnimationVariablesTest : public ::testing::Test {
 protected:
  // An aim height of 150 puts the eye above the instance's position, so the angle tests can tell
  // the eye from the feet.
  NpcAnimationVariablesTest() : world(std::string(test::kSentryLines) + "npc aim-height 150\n") {}
  void SetUp() override {
    npc = world.Spawn(10, Point(0, 0, 0));
    ASSERT_NE(npc, nullptr);
  }
  zyn::VariableRef Var(const char* name) const { return zyn::VariableRef(npc->instance->handle, name); }
  // An alliance one above the NPC's own makes the spawned NPC hostile to it wherever it stands.
  NpcComponent& Enemy(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* enemy = world.Spawn(id, at);
    enemy->alliance = npc->alliance + 1;
    return *enemy;
  }

  // Member order matters. The log comes before the fakes that write to it, each fake before the
  // service that installs it, and the world after them all, so it is destroyed first, while the
  // services are still in place.
  test::StepLog log;
  test::RecordingMovement movement{log};
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  ScriptedTargetPoints points;
  zyn::ScopedService<NpcObjectInteractions> useInteractions{NpcObjectInteractionsSlot(), points};
  zyn::ScopedService<NpcMeleePoints> useMelee{NpcMeleePointsSlot(), points};
  FlaggedSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  test::NpcWorld world;
  NpcComponent* npc = nullptr;
};

// The NPC stands at the origin and each candidate point lies at its own distance, so
// distance_to_target names the point chosen: 30 for lookAtPoint, 500 for the enemy (300 and 400 as
// the sides), 50 for storedPointB and 70 for the patrol point.
TEST_F(NpcAnimationVariablesTest, TheLookPointFollowsItsOrder) {
  NpcComponent& enemy = Enemy(20, Point(300, 400, 0));
  npc->storedPointB = Point(0, 50, 0);
  npc->lookAtPoint = Point(0, 30, 0);
  movement.patrolPoint = Point(0, 70, 0);
  struct Case {
    bool useLookAt, target, investigating, following;
    float distance;
  };
  // Each row switches off the source that won the row before while leaving the lower ones on,
  // which proves the order of precedence and not just that each source works.
  const Case cases[] = {
      {true, true, true, true, 30},    {false, true, true, true, 500},  {false, false, true, true, 50},
      {false, false, false, true, 70}, {false, false, false, false, 0},  // 500 along no facing: its own spot
  };
  for (const Case& c : cases) {
    npc->useLookAtPoint = c.useLookAt;
    npc->target = c.target ? enemy.instance->handle : zyn::InstanceHandle{0, 0};
    npc->investigating = c.investigating;
    npc->followingWaypoints = c.following;
    npc->UpdateAnimationVariables();
    EXPECT_EQ(Var("distance_to_target").GetInt(), static_cast<int32_t>(c.distance)) << c.useLookAt << c.target << c.investigating;
  }
  npc->followingWaypoints = true;
  // The flag stays on but the point is gone, so following waypoints must not be taken to mean that
  // a patrol point exists.
  movement.patrolPoint.reset();
  npc->UpdateAnimationVariables();
  EXPECT_EQ(Var("distance_to_target").GetInt(), 0) << "no patrol point: straight ahead";
}

TEST_F(NpcAnimationVariablesTest, VerticalAnglesRunFromTheEyeToTheAimAndMeleePoints) {
  NpcComponent& enemy = Enemy(20, Point(300, 0, 0));
  npc->target = enemy.instance->handle;
  // The melee point is 300 up and the eye 150, so it rises 150 over a run of 300: atan(0.5) is
  // 26.565 degrees. The aim angle stays level, which shows that the two variables use different
  // points.
  points.meleeHeight = 300.0f;
  npc->UpdateAnimationVariables();
  EXPECT_NEAR(Var("npc_vertical_angle_to_target").GetFloat(), 0.0f, 1e-4f) << "eye to eye, both 150 up";
  EXPECT_NEAR(Var("npc_vertical_angle_to_melee_target").GetFloat(), 26.565051f, 1e-3f) << "150 up over 300";

  zyn::Instance& ledge = world.AddInstance(30, Point(0, 300, 450));  // no NPC: aimed at its position
  // From the eye at 150 to the ledge at 450 is 300 up over a run of 300, hence 45 degrees. Adding
  // an aim height of 150 to the ledge would give about 56.
  npc->target = ledge.handle;
  npc->UpdateAnimationVariables();
  EXPECT_NEAR(Var("npc_vertical_angle_to_target").GetFloat(), 45.0f, 1e-3f);
  // The angle must be written back to 0 when the target goes; a skipped write would leave the 45
  // from before.
  npc->target = {0, 0};
  npc->UpdateAnimationVariables();
  EXPECT_EQ(Var("npc_vertical_angle_to_target").GetFloat(), 0.0f) << "no target";
}

TEST_F(NpcAnimationVariablesTest, AHostileOrInteractiveTargetIsAcquired) {
  NpcComponent& enemy = Enemy(20, Point(300, 0, 0));
  zyn::Instance& crate = world.AddInstance(30, Point(100, 0, 0));
  struct Case {
    zyn::InstanceHandle target;
    bool interacting;
    bool attackObject, acquired;
  };
  // The enemy is acquired for being hostile and the crate for its interaction, and the crate alone
  // sets attackobject. The third row is the same crate without the interaction: neither variable
  // is set.
  const Case cases[] = {{enemy.instance->handle, true, false, true},
                        {crate.handle, true, true, true},
                        {crate.handle, false, false, false},
                        {{0, 0}, false, false, false}};
  for (const Case& c : cases) {
    npc->attackTarget = c.target;
    points.interacting = c.interacting ? c.target : zyn::InstanceHandle{0, 0};
    npc->UpdateAnimationVariables();
    EXPECT_EQ(Var("attackobject").GetBool(), c.attackObject) << c.target.uniqueId;
    EXPECT_EQ(Var("combat_target_acquired").GetBool(), c.acquired) << c.target.uniqueId;
  }
  // The crate would set attackobject, as in the second row above, so a false here can come only
  // from the enemy being preferred.
  npc->attackTarget = crate.handle;
  npc->target = enemy.instance->handle;
  npc->targetBeforeAttackTarget = true;
  points.interacting = crate.handle;
  npc->UpdateAnimationVariables();
  EXPECT_FALSE(Var("attackobject").GetBool()) << "the target comes first when asked";
}

TEST_F(NpcAnimationVariablesTest, AcquisitionIsWrittenOnlyWhenItChanges) {
  NpcComponent& enemy = Enemy(20, Point(300, 0, 0));
  npc->target = enemy.instance->handle;
  npc->UpdateAnimationVariables();
  Var("combat_target_acquired").SetBool(0);  // a graph's own write stands until the next change
  npc->UpdateAnimationVariables();
  EXPECT_FALSE(Var("combat_target_acquired").GetBool());
  // Losing the target and finding it again makes two changes; the second one writes true over the
  // false that the graph left.
  npc->target = {0, 0};
  npc->UpdateAnimationVariables();
  npc->target = enemy.instance->handle;
  npc->UpdateAnimationVariables();
  EXPECT_TRUE(Var("combat_target_acquired").GetBool());
}

TEST_F(NpcAnimationVariablesTest, GatheringComesFromTheSquadsFlags) {
  zyn::Instance& squad = world.AddInstance(40, Point(0, 0, 0));
  npc->squadHandle = squad.handle;
  struct Case {
    uint32_t flags;
    bool gathering, atPoint;
  };
  // 0x8 means gathering, and 0x10 counts only together with it: 0x18 sets both variables, while
  // 0x10 alone sets neither.
  const Case cases[] = {{0x8, true, false}, {0x18, true, true}, {0x10, false, false}, {0, false, false}};
  for (const Case& c : cases) {
    squads.flags = c.flags;
    npc->UpdateAnimationVariables();
    EXPECT_EQ(Var("npc_gathering").GetBool(), c.gathering) << c.flags;
    EXPECT_EQ(Var("npc_atgatherpoint").GetBool(), c.atPoint) << c.flags;
  }
}

TEST_F(NpcAnimationVariablesTest, TheSlopeIsMeasuredOnTheGraphOnlyWhileMoving) {
  struct Case {
    bool running, allowed;
    zyn::Vector3 ahead, behind;
    float slope;
  };
  // The first row is 30 up over 100 along, or 0.3. With a run of only 0.5 the quotient is not
  // used: a rise of 40 gives 1e8 with the sign of the rise, not 80, and a rise of 0.5 gives 0, not
  // 1.
  const Case cases[] = {
      {true, true, Point(100, 0, 30), Point(0, 0, 0), 0.3f},       // rise over run
      {true, true, Point(0, 0.5f, 40), Point(0, 0, 0), 1e8f},      // a vertical step up
      {true, true, Point(0, 0.5f, -40), Point(0, 0, 0), -1e8f},    // and down
      {true, true, Point(0, 0.5f, 0.5f), Point(0, 0, 0), 0.0f},    // nearly level, nearly no run
      {false, true, Point(100, 0, 30), Point(0, 0, 0), 0.0f},      // standing
      {true, false, Point(100, 0, 30), Point(0, 0, 0), 0.0f},      // not allowed to move
  };
  for (const Case& c : cases) {
    npc->moverRunning = c.running;
    npc->moveAllowed = c.allowed;
    movement.projections = {c.ahead, c.behind};
    npc->UpdateAnimationVariables();
    EXPECT_FLOAT_EQ(Var("npc_nav_mesh_slope").GetFloat(), c.slope) << c.ahead.y << " " << c.ahead.z;
  }
  // The last case left moveAllowed false, which alone would give 0; both flags go back on so that
  // the 0 below comes from the absent second point.
  npc->moverRunning = npc->moveAllowed = true;
  movement.projections = {Point(100, 0, 30)};
  npc->UpdateAnimationVariables();
  EXPECT_EQ(Var("npc_nav_mesh_slope").GetFloat(), 0.0f) << "a point off the graph";
}

TEST_F(NpcAnimationVariablesTest, TheDesiredSpeedIsWrittenAndSharedByTheMovingStation) {
  movement.desiredSpeed = 240.0f;
  npc->UpdateAnimationVariables();
  EXPECT_EQ(Var("npc_desired_move_speed_per_second").GetFloat(), 240.0f);
  EXPECT_TRUE(network.sharedSpeeds.empty()) << "this station masters no object";

  // The speed is shared once the station masters an object. The list then holds a single entry, so
  // the update before this one added nothing.
  network.masters = true;
  npc->UpdateAnimationVariables();
  EXPECT_EQ(network.sharedSpeeds, (std::vector<float>{240.0f}));

  // The station still masters its object and movement now reports 100, so keeping 240 shows that
  // the role alone stops the write.
  network.role = NpcNetRole::kClient;
  movement.desiredSpeed = 100.0f;
  npc->UpdateAnimationVariables();
  EXPECT_EQ(Var("npc_desired_move_speed_per_second").GetFloat(), 240.0f) << "a client leaves it to the host";
}

}  // namespace
