/*
 * Checks what the battle conductor answers about NPCs: the danger zones they leave, the groups
 * their sight kinds belong to, whether company stands near them and whether their state flag is
 * set. Tests build a small world, make packed settings current and then ask, either through free
 * functions or through the service slots that the melee and vision code use. The conductor, the
 * player list and the slots are shared state, so settings must be current before a question is
 * asked, and the fixtures clear the lists they touch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/neighbours/NpcGroupNeighbour.h"
#include "game/components/neighbours/VisionNeighbour.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/conductor/ConductorGroupTest.h"
#include "game/npc/conductor/ConductorMeleeAnswers.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/conductor/ConductorFixture.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace test {
namespace {

// A zone's centre is lifted by this share of its radius: radius 120 gives 39.6, so an NPC at
// height 30 gets a zone centred at 69.6.
constexpr float kZoneRaise = 0.33f;
// Pi/4, added to the NPC's heading for both zones, the one at the far point included.
constexpr float kZoneTurn = 0.7853982f;

TEST(NpcDangerZonesTest, TheFlagLeavesAZoneWhereTheNpcStandsAndOneOfTheSecondKindAtThePoint) {
  // Declared before the scoped service and so destroyed after it: the recorder has to outlive its
  // time in the slot.
  RecordingObstacles obstacles;
  zyn::ScopedService<zyn::PlannerObstacles> useObstacles{zyn::PlannerObstaclesSlot(), obstacles};
  NpcWorld world{std::string(kSentryLines) +
                 "npc danger-flags 1\nnpc danger-radius 120\nnpc danger-seconds 3\nnpc danger-obstacle-kind 5\n"};
  NpcComponent* npc = world.Spawn(10, {100, 200, 30, 0});
  ASSERT_NE(npc, nullptr);
  npc->instance->rotation = {0.0f, 0.0f, 1.0f, zyn::kEulerOrderDefault};
  // Read after the rotation is set, since the expected zone angles are relative to this heading.
  const zyn::Euler heading = zyn::GetInstanceHeadingAngles(*npc->instance);

  npc->LeaveDangerZones({400, -50, 10, 0});
  // Both entries must exist before the references below index them. The NPC's own place comes
  // first, the given point second.
  ASSERT_EQ(obstacles.placed.size(), 2u);
  const RecordingObstacles::Placement& here = obstacles.placed[0];
  const RecordingObstacles::Placement& there = obstacles.placed[1];
  EXPECT_EQ(here.centre.x, 100.0f);
  EXPECT_FLOAT_EQ(here.centre.z, 30.0f + 120.0f * kZoneRaise);
  EXPECT_EQ(here.kind, 5) << "the stored set-up";
  EXPECT_EQ(there.centre.x, 400.0f);
  EXPECT_FLOAT_EQ(there.centre.z, 10.0f + 120.0f * kZoneRaise);
  EXPECT_EQ(there.kind, NpcDangerBlock::kSecondZoneKind);
  for (const RecordingObstacles::Placement& zone : obstacles.placed) {
    EXPECT_FLOAT_EQ(zone.angles.z, heading.z + kZoneTurn);
    EXPECT_EQ(zone.halfExtents.x, 120.0f);
  }
  BattleConductor& conductor = BattleConductor::Get();
  // Three seconds are 3000 ms: at 2999 both zones must remain, at 3000 both go.
  world.clock.now += 2999;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 2u) << "whole seconds";
  world.clock.now += 1;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 0u);

  // The recorder keeps its two entries although the conductor has dropped the zones, so an
  // unchanged size of 2 means that this call placed nothing.
  world.data.Data().danger.flags = 0;
  npc->LeaveDangerZones({400, -50, 10, 0});
  EXPECT_EQ(obstacles.placed.size(), 2u) << "without the flag no zone";
}

class ConductorGroupAnswersTest : public ::testing::Test {
 protected:
  // The player list is global; it is emptied on both sides of a test so that no player record
  // carries over.
  ConductorGroupAnswersTest() { zyn::GetPlayerList().Clear(); }
  ~ConductorGroupAnswersTest() override { zyn::GetPlayerList().Clear(); }

  static packer::ConductorSettingsSource Groups() {
    packer::ConductorSettingsSource source;
    // Positive members are sight kinds, negative ones are groups. Group -7 lists nothing but group
    // -8, so kind 3 is in -7 only by way of -8.
    source.groups = {{-8, {3}}, {-6, {10}}, {-7, {-8}}};
    return source;
  }

  // The battle class is the NPC's sight kind, so this 3 has to match the member of group -8.
  NpcWorld world{std::string(kSentryLines) + "npc battle-class 3\n"};
  PackedConductorSettings settings{Groups()};
};

TEST_F(ConductorGroupAnswersTest, SightKindsBelongToTheSettingsGroupsThroughMemberGroups) {
  settings.MakeCurrent();
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  zyn::Instance& player = world.AddInstance(30, {0, 0, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& post = world.AddInstance(31, {0, 0, 0, 0});
  // The NPC has kind 3, the player kind 10, which -6 alone lists. The plain instance and the null
  // pointer have kind 0, which is in no group.
  const struct {
    const zyn::Instance* who;
    bool minus8, minus6, minus7;
  } cases[] = {{npc->instance, true, false, true}, {&player, false, true, false}, {&post, false, false, false},
               {nullptr, false, false, false}};
  for (const auto& c : cases) {
    const int32_t kind = SightKind(c.who);
    EXPECT_EQ(IsGroupMinus8(c.who), c.minus8) << "sight kind " << kind;
    EXPECT_EQ(IsGroupMinus6(c.who), c.minus6) << "sight kind " << kind;
    EXPECT_EQ(IsGroupMinus7(c.who), c.minus7) << "sight kind " << kind;
  }

  // The melee service asks with bare numbers: ConductorId turns the NPC into 3 and a plain
  // instance into 0, and the group test takes such a number instead of an instance.
  zyn::ScopedService<zyn::MeleeNpcs> useMelee{zyn::MeleeNpcsSlot(), ConductorMeleeAnswers()};
  zyn::MeleeNpcs& melee = zyn::GetMeleeNpcs();
  EXPECT_EQ(melee.ConductorId(*npc->instance), 3);
  EXPECT_EQ(melee.ConductorId(post), 0);
  EXPECT_TRUE(melee.IsInConductorGroup(3, -7));
  EXPECT_FALSE(melee.IsInConductorGroup(10, -8));
  BattleConductor::Get().Reset();  // no level settings: no groups
  EXPECT_FALSE(melee.IsInConductorGroup(3, -8));
  EXPECT_FALSE(IsGroupMinus8(npc->instance));
}

// Moves a mate of group 4 across the radius around the watched NPC while a stranger of group 5
// stays 100 away, so each answer turns on the key, the distance or the dead flag.
TEST(ConductorGroupRangeTest, AnNpcCountsAsInItsGroupWhileAnotherLiveOneOfItStandsWithinTheCrowdRadius) {
  NpcWorld world;
  packer::ConductorSettingsSource source;
  source.crowdRadius = 300.0f;
  PackedConductorSettings settings{source};
  settings.MakeCurrent();
  NpcComponent* watched = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* mate = world.Spawn(11, {300, 0, 0, 0});
  NpcComponent* stranger = world.Spawn(12, {0, 100, 0, 0});
  ASSERT_NE(watched, nullptr);
  ASSERT_NE(mate, nullptr);
  ASSERT_NE(stranger, nullptr);
  watched->spawnGroupId = 4;
  mate->spawnGroupId = 4;
  stranger->spawnGroupId = 5;
  // NpcGroupTest is given the key, while NpcGroupTestOf takes the instance's own group and reports
  // through hasNpc whether there was an NPC to take it from.
  bool hasNpc = false;
  EXPECT_TRUE(NpcGroupTestOf(*watched->instance, hasNpc)) << "its mate at exactly the radius";
  EXPECT_TRUE(hasNpc);
  mate->instance->position.x = 300.5f;
  EXPECT_FALSE(NpcGroupTest(*watched->instance, 4)) << "beyond it; the stranger is of group 5";
  EXPECT_TRUE(NpcGroupTest(*watched->instance, 0)) << "key 0: any NPC";
  EXPECT_TRUE(NpcGroupTest(*watched->instance, 5));
  // The mate stands at 300.5, so the stranger was the one NPC left in reach; once it is dead, even
  // key 0 finds nobody.
  stranger->dead = true;
  EXPECT_FALSE(NpcGroupTest(*watched->instance, 0)) << "a dead NPC is no company";
  EXPECT_FALSE(NpcGroupTest(*mate->instance, 4)) << "nor is the NPC itself";

  zyn::Instance& post = world.AddInstance(31, {0, 0, 0, 0});
  // hasNpc is still true from the earlier call, so reading false afterwards shows that the
  // function writes it here too.
  EXPECT_FALSE(NpcGroupTestOf(post, hasNpc));
  EXPECT_FALSE(hasNpc);
  // At 100 the mate is well within 300 of both the post and the watched NPC, so the last refusal
  // below comes from the new settings and not from the distance.
  mate->instance->position.x = 100.0f;
  EXPECT_TRUE(NpcGroupTest(post, 4)) << "any instance may be tested";
  PackedConductorSettings tight{packer::ConductorSettingsSource{}};
  tight.MakeCurrent();
  EXPECT_FALSE(NpcGroupTest(*watched->instance, 4)) << "no crowd radius: nobody is near";
}

/// A vision mode with its group view on; it draws nothing.
class GroupViewVision final : public zyn::VisionNeighbour {
 public:
  // NpcGroupTest is not overridden in this class, so the base class answers it, using the group
  // neighbour installed at the time.
  int32_t AddPass(zyn::Instance&, const zyn::VisionPassRequest&) override { return 1; }
  void RemovePass(zyn::Instance&, int32_t) override {}
  void SetPassStrength(zyn::Instance&, int32_t, const float*) override {}
  int32_t NormalPassKind() override { return 1; }
  int32_t EnhancedPassKind() override { return 2; }
  float Intensity() override { return 1.0f; }
  bool GroupViewOn() override { return true; }
  bool InstinctModeOn(const zyn::Instance&) override { return true; }
  float InstinctRangeFactor(const zyn::Instance&) override { return 1.0f; }
  bool TryDiscover(zyn::Instance&, zyn::Instance&) override { return false; }
  void JoinHighlightList(zyn::Instance&) override {}
  void InstinctPinged(zyn::Instance&, zyn::Instance&, uint32_t, int32_t) override {}
};

class ConductorGroupViewTest : public ::testing::Test {
 protected:
  ConductorGroupViewTest() {
    // The array has to be constructed before a test creates a health component in it, and the
    // layout has to be filled before it is placed.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});
    healthData = std::make_unique<test::PlacedLayout>(healthLayout);
  }
  // This body runs before the members are destroyed, so the health components go while the data
  // they were created with still exists.
  ~ConductorGroupViewTest() override { zyn::HealthComponentArray().RemoveAll(); }

  /// The highlight's target status after a step of the held highlight on `npc`.
  int32_t StatusOf(NpcComponent& npc) {
    // A new component for each call keeps an earlier status out of the next answer. The hold state
    // is set by hand and the step takes zero seconds, so the status depends on where the NPCs
    // stand and not on elapsed time.
    zyn::SurvivalInstinctComponent instinct;
    zyn::SurvivalInstinctBlock block{};
    block.enabled = 1;
    instinct.Init(*npc.instance, block);
    instinct.state = zyn::SurvivalInstinctComponent::kHold;
    instinct.Update(0.0f);
    return instinct.targetStatus;
  }

  NpcWorld world;
  packer::ByteLayout healthLayout;
  std::unique_ptr<test::PlacedLayout> healthData;
  GroupViewVision vision;
  // Declared after the vision and so destroyed before it: the slot is given up while the object in
  // it still exists.
  zyn::ScopedService<zyn::VisionNeighbour> useVision{zyn::VisionNeighbourSlot(), vision};
};

TEST_F(ConductorGroupViewTest, TheGroupViewMarksAnNpcAwayFromItsGroupByTheConductorsAnswer) {
  packer::ConductorSettingsSource source;
  source.crowdRadius = 300.0f;
  PackedConductorSettings settings{source};
  settings.MakeCurrent();
  NpcComponent* watched = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* mate = world.Spawn(11, {200, 0, 0, 0});
  ASSERT_NE(watched, nullptr);
  ASSERT_NE(mate, nullptr);
  watched->spawnGroupId = 4;
  mate->spawnGroupId = 4;
  ASSERT_NE(zyn::CreateHealthComponent(*watched->instance, healthData->As<zyn::HealthData>(0)), nullptr);
  using Status = zyn::SurvivalInstinctComponent::Status;

  EXPECT_EQ(StatusOf(*watched), Status::kNormal) << "the least group test knows no NPC: nothing is marked";
  // Installed only after the first check, which needs the slot's own answers. From here on the
  // conductor decides: a mate at 400 is outside the radius of 300, one at 200 is inside.
  zyn::ScopedService<zyn::NpcGroupNeighbour> useGroups{zyn::NpcGroupNeighbourSlot(), ConductorGroupAnswers()};
  mate->instance->position.x = 400.0f;
  EXPECT_EQ(StatusOf(*watched), Status::kGroupMarked) << "away from its group, it is marked";
  mate->instance->position.x = 200.0f;
  EXPECT_EQ(StatusOf(*watched), Status::kNormal) << "its mate stands within the crowd radius";
  bool hasNpc = false;
  EXPECT_TRUE(zyn::GetVisionNeighbour().NpcGroupTest(*watched->instance, hasNpc));
  EXPECT_TRUE(hasNpc);
}

class ConductorStateFlagTest : public NpcWithStates {
 protected:
  ConductorStateFlagTest() { zyn::GetPlayerList().Clear(); }
  ~ConductorStateFlagTest() override { zyn::GetPlayerList().Clear(); }
};

TEST_F(ConductorStateFlagTest, TheFlagIsTheMainStateControlsTruthAndAHangingPlayerCountsToo) {
  // Each Spawn points the fixture's npc at the new NPC, so the first is kept under its own name
  // before the second is made.
  Spawn({StateTruth(kConductorStateFlagProperty, true)});
  NpcComponent* flagged = npc;
  Spawn({StateTruth(kConductorStateFlagProperty, false)});
  EXPECT_TRUE(IsStateFlagSet(flagged->instance));
  EXPECT_FALSE(IsStateFlagSet(npc->instance));
  EXPECT_FALSE(IsStateFlagSetOrHanging(npc->instance));
  // The truth comes from the state control: after its release, the NPC that has just answered true
  // answers false.
  flagged->ReleaseStateControl();
  EXPECT_FALSE(IsStateFlagSet(flagged->instance)) << "without a state control";
  EXPECT_FALSE(IsStateFlagSet(nullptr));
  EXPECT_FALSE(IsStateFlagSetOrHanging(nullptr));

  zyn::Instance& player = rig.world.Add(7201, nullptr);
  player.flags |= zyn::Instance::kPlayerFlag;
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(player), nullptr);
  EXPECT_FALSE(IsStateFlagSet(&player)) << "a player without a state control";
  EXPECT_FALSE(IsStateFlagSetOrHanging(&player));
  // This state makes the wider question true by itself; the plain flag stays false, because the
  // player still has no state control.
  zyn::Player::Of(&player)->npcEngagementState = zyn::Player::kNpcEngagementProtected;
  EXPECT_TRUE(IsStateFlagSetOrHanging(&player));
  EXPECT_FALSE(IsStateFlagSet(&player));
}

}  // namespace
}  // namespace test
