// Reticule node: each input's reticule state in the instance's game-flag record, activation
// taking precedence, and silence for an instance without a record.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace reticule_nodes {

using zyn::AGValue;

constexpr uint32_t kBowId = 200;
constexpr uint32_t kBareId = 201;

class ReticuleNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ReticuleNodesTest() {
    bow = &world.Add(kBowId);
    zyn::CreateGameFlagComponent(*bow);
    world.Add(kBareId);
  }
  ~ReticuleNodesTest() override { zyn::DestroyGameFlagComponent(*bow); }

  test::InstanceWorld world;
  zyn::Instance* bow = nullptr;
};

TEST_F(ReticuleNodesTest, EachInputSetsItsState) {
  struct Case {
    std::vector<uint32_t> inputs;
    uint32_t alternate;
    int32_t state;
  };
  const Case cases[] = {
      {{0}, 0, 1}, {{0}, 1, 2}, {{1}, 0, 0}, {{2}, 1, -1}, {{0, 1, 2}, 0, 1}, {{1, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.inputs));
    bow->gameFlags->index = 7;
    Rebuild(190, Record().U32(0, kBowId).U32(4, c.alternate), 4, 0);
    for (uint32_t input : c.inputs) Write(input, AGValue::Signal());
    Drain();
    EXPECT_EQ(bow->gameFlags->index, c.state);
  }
}

TEST_F(ReticuleNodesTest, AnInstanceWithoutAGameFlagRecordIsLeftAlone) {
  ASSERT_NE(Build(190, Record().U32(0, kBareId).U32(4, 0), 4, 0), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // Naming the bow afterwards reaches its record.
  Write(3, AGValue::Unsigned(kBowId));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(bow->gameFlags->index, 0);
}

}  // namespace reticule_nodes
}  // namespace nodetest
