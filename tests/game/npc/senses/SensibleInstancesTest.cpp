// Instances that are no NPCs reach NPC senses through their sensible component, and NPCs judge
// them by the alliance their team component gives (the gull's prey in the benchmark level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/sensible/SensingParts.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSenseServices.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcWorld.h"

namespace sensible_instances_test {

/// The world's NPCs are of alliance 2; a team word of 5 makes an object their foe.
constexpr int32_t kFriendlyTeam = 2;
// Taken from the world helper so that the foe's team word and the world's hostile alliance cannot
// drift apart.
constexpr int32_t kHostileTeam = test::NpcWorld::kHostileAlliance;
/// Any sensible definition will do: the registration reads none of it.
constexpr uint32_t kSensibleDefinition = 1;

// Looks through the registered list by handle. NPCs and players are expected to be absent from it
// even when they carry a sensible component.
bool IsRegistered(const zyn::Instance& instance) {
  const std::vector<SenSys::SensableInstance>& registered = SenSys::GetSensableLists().registered;
  return std::any_of(registered.begin(), registered.end(),
                     [&](const SenSys::SensableInstance& entry) { return entry.handle == instance.handle; });
}

// The component arrays and the sensing service are reached through global accessors, so the
// fixture resets the arrays around each test and installs the service for the fixture's lifetime
// only.
class SensibleInstancesTest : public ::testing::Test {
 protected:
  void SetUp() override { EmptyArrays(); }
  void TearDown() override { EmptyArrays(); }
  // Constructing the arrays anew drops their components. It runs before a test, against leftovers
  // of earlier ones, and after it, so that none remain that belong to this test's world.
  static void EmptyArrays() {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
    zyn::TeamComponentArray().Construct("TeamComponentArray");
  }

  test::NpcWorld world;
  // Puts the NPC registry in the sensing slot before SetUp runs. It is the link by which creating
  // or removing a sensible component changes the senses' registered list.
  zyn::ScopedService<zyn::SensingParts> useRegistry{zyn::SensingPartsSlot(), NpcSensibleRegistry()};
};

TEST_F(SensibleInstancesTest, ASensibleObjectIsSweptUntilItsComponentGoesWhileNpcsAndPlayersKeepTheirOwnLists) {
  zyn::Instance& fawn = world.AddInstance(40, {300, 0, 0, 0});
  ASSERT_NE(zyn::CreateSensibleComponent(fawn, &kSensibleDefinition), nullptr);
  EXPECT_TRUE(IsRegistered(fawn));
  zyn::RemoveSensibleComponent(fawn);
  EXPECT_FALSE(IsRegistered(fawn)) << "its component gone, the senses forget it";

  zyn::Instance& npc = world.AddInstance(41, {0, 0, 0, 0});
  // The flag has to be there before the component is created, because creation is the moment at
  // which the instance is registered or passed over.
  npc.flags |= zyn::Instance::kNpcFlag;
  zyn::Instance& player = world.AddInstance(42, {0, 0, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  for (zyn::Instance* character : {&npc, &player}) {
    ASSERT_NE(zyn::CreateSensibleComponent(*character, &kSensibleDefinition), nullptr);
    EXPECT_FALSE(IsRegistered(*character)) << "registered by its own birth or swept from the player list";
  }
}

// The sense filter must follow hostility in three cases: no team component gives alliance 0 and no
// sensing, the NPC's own team is ignored, and the hostile team is sensed.
TEST_F(SensibleInstancesTest, AnObjectsTeamWordIsItsAllianceSoAnNpcSensesItOnlyAsAFoe) {
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  npc->revealed = true;
  zyn::Instance& fawn = world.AddInstance(40, {300, 0, 0, 0});
  EXPECT_EQ(AllianceOf(&fawn), 0);
  EXPECT_FALSE(SenSys::NpcSenseFilter(npc, &fawn, npc->instance)) << "of no alliance: nobody's foe";

  struct Case {
    int32_t team;
    bool hostile;
  };
  for (const Case c : {Case{kFriendlyTeam, false}, Case{kHostileTeam, true}}) {
    // Each pass starts without a team component, so the new team word is read from a fresh one. In
    // the first pass there is none to remove.
    zyn::RemoveTeamComponent(fawn);
    ASSERT_NE(zyn::CreateTeamComponent(fawn, &c.team), nullptr);
    EXPECT_EQ(AllianceOf(&fawn), c.team);
    EXPECT_EQ(npc->IsHostileTo(&fawn), c.hostile) << "team " << c.team;
    EXPECT_EQ(SenSys::NpcSenseFilter(npc, &fawn, npc->instance), c.hostile) << "team " << c.team;
  }
  // The NPC has no team component here, so its answer comes from the alliance in its own
  // component.
  EXPECT_EQ(AllianceOf(npc->instance), npc->alliance) << "an NPC's own alliance comes first";
}

}  // namespace sensible_instances_test
