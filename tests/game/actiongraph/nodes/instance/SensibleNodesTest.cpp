// Sensible node: the first value reads 160 and the second 2 without override or setting, a
// written second value reads back until input 11 drops it, and the fixed value is set and
// cleared.

#include <gtest/gtest.h>

#include <vector>

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace sensible_nodes {

using zyn::AGValue;

constexpr uint32_t kCrateId = 170;

class SensibleNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  SensibleNodesTest() {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
    zyn::Instance& crate = world.Add(kCrateId);
    sensible = zyn::SensibleComponentArray().Add(crate.handle.slotIndex, crate.handle.uniqueId);
  }
  ~SensibleNodesTest() override { zyn::SensibleComponentArray().RemoveAll(); }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  float Last(uint32_t output) const { return On(output).back().AsFloat(); }

  test::InstanceWorld world;
  zyn::SensibleComponent* sensible = nullptr;
};

TEST_F(SensibleNodesTest, ValuesReadTheirDefaultsOverridesAndResets) {
  ASSERT_NE(sensible, nullptr);
  ASSERT_NE(Build(166, Record().U32(0, kCrateId).Size(20), 12, 4), nullptr);
  Fire(3);
  Fire(5);
  EXPECT_EQ((std::vector<float>{Last(1), Last(2)}), (std::vector<float>{160.0f, 2.0f}));
  Write(4, AGValue::Float(5.0f));
  Drain();
  Fire(5);
  EXPECT_FLOAT_EQ(Last(2), 5.0f);
  Fire(11);
  EXPECT_FLOAT_EQ(Last(2), 2.0f) << "the override dropped, the default is in force";
  EXPECT_FLOAT_EQ(Last(0), 2.0f);
  Write(6, AGValue::Float(0.5f));
  Drain();
  EXPECT_EQ(sensible->optionalValueValid, 1);
  Fire(7);
  EXPECT_EQ(sensible->optionalValueValid, 0);
  EXPECT_FLOAT_EQ(Last(0), 0.0f);
}

}  // namespace sensible_nodes
}  // namespace nodetest
