// The battle conductor's spawn nodes over a unit with two spawn points: every point busy
// spawns nothing, a free one spawns the description there, a wave of three is sent over three
// activations and reported as its NPCs die, and a spawn type index past the alternatives
// spawns nothing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventSystem.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace nodetest {
namespace conductor_spawn_nodes {

using zyn::AGValue;

constexpr int16_t kSpawn = 3, kSpawnUsingSpawnPoint = 4;
constexpr uint16_t kSentry = 64;
constexpr int32_t kUnit = 12;

/// A spawn description of one entry: `count` of the sentry.
std::vector<int32_t> Description(int32_t count) { return {1, kSentry | (count << 16), 0, 0}; }

class ConductorSpawnNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ConductorSpawnNodesTest() {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
  }
  void Spawn() {
    Write(0, AGValue::Signal());
    Drain();
  }
  std::vector<uint32_t> UnsignedOn(uint32_t output) const {
    std::vector<uint32_t> values;
    for (const AGValue& value : On(output)) values.push_back(value.words[0]);
    return values;
  }
  static zyn::UseRecord& Point(int32_t index) { return *zyn::GetUnitUseRecord(index, kUnit); }

  test::NpcWorld world;
  zyn::ObjectData heardData;
  test::WorldSpawnBirths births{world};
  test::ScriptedSpawnViews views;
  test::ScriptedPopulationShell shell;
  ::test::AiUnit unit{kUnit, "use-record 1000 0 0 0 0\nuse-record 1500 0 0 0 0\n"};
  ::test::ResidentObject sentry{::test::ObjectOf(kSentry)};
};

TEST_F(ConductorSpawnNodesTest, EverySpawnPointBusySpawnsNothingAndAFreeOneSpawnsThere) {
  const Record record =
      Record().I32(4, 6).U32(8, 2).Words(12, {kUnit, 0, kUnit, 1}).Words(16, Description(1)).Size(28);
  Build(kSpawnUsingSpawnPoint, record, 2, 1);
  Point(0).flags |= zyn::UseRecord::kDisabled;
  Point(1).flags |= zyn::UseRecord::kDisabled;
  Spawn();
  EXPECT_TRUE(births.births.empty());
  EXPECT_TRUE(sent.empty());

  Point(1).flags &= static_cast<uint8_t>(~zyn::UseRecord::kDisabled);
  Spawn();
  ASSERT_EQ(births.births.size(), 1u);
  EXPECT_FLOAT_EQ(births.births[0].position.x, 1500.0f) << "at the one free point";
  ASSERT_EQ(On(0).size(), 1u);
  const NpcComponent* npc = GetInstanceNpcComponent(zyn::FindInstanceByIntroID(On(0)[0].words[0]));
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->spawnGroupId, 6) << "the node's group";
}

TEST_F(ConductorSpawnNodesTest, AWaveOfThreeIsSentOverThreeActivationsAndItsDeathsReported) {
  const Record record = Record().U32(32, 1).Words(36, {kUnit, 0}).Words(48, Description(3)).I32(8, -1).I32(12, -1)
                            .I32(16, -1).Size(60);
  Build(kSpawn, record, 6, 5);
  Spawn();
  ASSERT_EQ(births.births.size(), 3u);
  const std::vector<uint32_t> spawned = UnsignedOn(0);
  ASSERT_EQ(spawned.size(), 3u) << "the first on the input, the others deferred";
  Clear();
  zyn::Instance* first = zyn::FindInstanceByIntroID(spawned[0]);
  heardData.flags = zyn::ObjectData::kAnyInstanceListeners;  // its object lets any-instance listeners hear it
  first->objectData = &heardData;
  const zyn::NpcStatusPayload killed = {1, 0, first->handle, {0, 0}};
  zyn::GetEventManager()->Send(zyn::kNpcStatusEvent, first, sizeof killed, &killed, 0);
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "killed, on the next frame";
  Clear();
  Frame();
  EXPECT_TRUE(sent.empty());
}

TEST_F(ConductorSpawnNodesTest, ASpawnTypeIndexPastTheAlternativesSpawnsNothing) {
  // One alternative, whose pointer is null: index 0 falls back to the default type.
  const Record record = Record().U32(32, 1).Words(36, {kUnit, 0}).U32(40, 1).Words(44, {0})
                            .Words(48, Description(1)).I32(8, -1).I32(12, 1).I32(16, -1).Size(60);
  Build(kSpawn, record, 6, 5);
  Spawn();
  EXPECT_TRUE(births.births.empty());
  EXPECT_TRUE(sent.empty());
  Write(3, AGValue::Int(0));
  Spawn();
  EXPECT_EQ(births.births.size(), 1u);
  EXPECT_EQ(On(0).size(), 1u);
}

}  // namespace conductor_spawn_nodes
}  // namespace nodetest
