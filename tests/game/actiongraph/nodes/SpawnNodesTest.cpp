// Sound and projectile-state nodes: a play reports done whatever it played (slot -1 plays
// nothing), a stop only once the graph's object exists, and a projectile choice beyond the
// three states does nothing.

#include <gtest/gtest.h>

#include <vector>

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
