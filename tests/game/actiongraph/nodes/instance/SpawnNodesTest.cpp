// Spawn, sound and projectile-state nodes: a spawn of a listed entry at the given position
// reports what came out (nothing without a spawn component, beyond the list or when nothing
// came out); a play reports done whatever it played (slot -1 plays nothing), a stop only once
// the graph's object exists, and a projectile choice beyond the three states does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace spawn_nodes {

using zyn::AGValue;

constexpr uint32_t kOwnerId = 80;

class SpawnNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  void Act(uint32_t input = 0) {
    Write(input, AGValue::Signal());
    Drain();
  }
  test::InstanceWorld world;
};

/// A spawn list of two entries; each spawn is logged with its position and brings out the
/// instance `bringsOut` (none: nothing came out).
class RecordingSpawnList final : public zyn::SpawnEntries {
 public:
  uint32_t EntryCount(const zyn::Instance&, bool shared) override { return shared ? 0 : 2; }
  void SpawnEntry(zyn::Instance&, uint32_t, bool) override {}
  zyn::Instance* SpawnFromEntry(zyn::Instance&, uint32_t entry, const zyn::Vector3& at) override {
    log.push_back(std::to_string(entry) + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                  std::to_string(static_cast<int>(at.y)) + "," + std::to_string(static_cast<int>(at.z)));
    return bringsOut;
  }
  std::vector<std::string> log;
  zyn::Instance* bringsOut = nullptr;
};

TEST_F(SpawnNodesTest, AListedEntrySpawnsAtThePositionAndReportsWhatCameOut) {
  constexpr uint32_t kNestId = 81;
  constexpr uint32_t kChickId = 82;
  RecordingSpawnList list;
  zyn::ScopedService<zyn::SpawnEntries> use(zyn::SpawnEntriesSlot(), list);
  zyn::Instance& nest = world.Add(kNestId);
  list.bringsOut = &world.Add(kChickId);
  const Record record = Record().U32(0, kNestId).U32(4, 1).F32(8, 1).F32(12, 2).F32(16, 3);
  ASSERT_NE(Build(488, record, 4, 1), nullptr);
  Act(3);
  EXPECT_TRUE(list.log.empty()) << "no spawn component";
  EXPECT_TRUE(sent.empty());

  static const uint32_t spawnRecord = 1;
  ASSERT_NE(zyn::CreateSpawnComponent(nest, &spawnRecord), nullptr);
  Act(3);
  EXPECT_EQ(list.log, (std::vector<std::string>{"1 at 1,2,3"}));
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].words[0], kChickId);

  Write(2, AGValue::Vector(7.0f, 8.0f, 9.0f));
  Act(3);
  EXPECT_EQ(list.log.back(), "1 at 7,8,9");
  Write(1, AGValue::Unsigned(2));
  Act(3);
  EXPECT_EQ(list.log.size(), 2u) << "an entry beyond the list";
  Write(1, AGValue::Unsigned(0));
  list.bringsOut = nullptr;
  Clear();
  Act(3);
  EXPECT_EQ(list.log.back(), "0 at 7,8,9");
  EXPECT_TRUE(sent.empty()) << "nothing came out";
  zyn::SpawnComponentArray().Remove(nest.handle.slotIndex);
}

TEST_F(SpawnNodesTest, APlayReportsDoneWhileAStopNeedsTheGraphsObject) {
  Build(468, Record().I32(0, -1), 2, 1);  // no object, slot -1
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(469, Record().I32(0, 2).U32(4, 1), 3, 1);
  Act();
  EXPECT_TRUE(Outputs().empty());

  // With the object (which has no sounds) both report done.
  world.Add(kOwnerId);
  ownerId = kOwnerId;
  for (int16_t type : {468, 469}) {
    Rebuild(type, Record().I32(0, 2).U32(4, 1), type == 468 ? 2 : 3, 1);
    Act();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << type;
    Act(1);  // the slot alone is no trigger
    EXPECT_EQ(On(0).size(), 1u) << type;
  }
}

TEST_F(SpawnNodesTest, AProjectileStateNeedsAProjectileAndAKnownChoice) {
  world.Add(kOwnerId);
  for (uint32_t choice : {0u, 3u}) {
    Rebuild(472, Record().U32(0, kOwnerId).U32(4, choice), 2, 1);
    Act(1);
    EXPECT_TRUE(Outputs().empty()) << choice;  // no projectile component
  }
}

}  // namespace spawn_nodes
}  // namespace nodetest
