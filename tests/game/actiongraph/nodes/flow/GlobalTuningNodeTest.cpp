// The global tuning node over a record whose default is 1.5: an override set with its value
// and cleared back to the default, each answered with the value in force, and a kind other
// than 0 that does nothing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "game/actiongraph/GlobalTuning.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace global_tuning_node {

using zyn::AGValue;

constexpr int16_t kOverride = 517;

class GlobalTuningNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  GlobalTuningNodeTest() { tuning.Record().defaultValue = 1.5f; }
  ~GlobalTuningNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  zyn::LeastGlobalTuning tuning;
  zyn::ScopedService<zyn::GlobalTuning> useTuning{zyn::GlobalTuningSlot(), tuning};
};

TEST_F(GlobalTuningNodeTest, AnOverrideIsSetAndClearedWithTheValueInForceSent) {
  ASSERT_NE(Build(kOverride, Record().U32(0, 0).F32(4, 0.25f), 3, 2), nullptr);
  Act(1);
  EXPECT_EQ(tuning.Record().overrideActive, 1);
  EXPECT_EQ(tuning.Record().overrideValue, 0.25f);
  Write(0, AGValue::Float(0.75f));
  Act(1);
  EXPECT_EQ(tuning.Record().overrideValue, 0.75f);
  Act(2);
  EXPECT_EQ(tuning.Record().overrideActive, 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0, 1, 0, 1, 0}));
  std::vector<float> sent;
  for (const AGValue& value : On(1)) sent.push_back(value.AsFloat());
  EXPECT_EQ(sent, (std::vector<float>{0.25f, 0.75f, 1.5f})) << "the override, then the default again";
}

TEST_F(GlobalTuningNodeTest, OnlyKindZeroActs) {
  ASSERT_NE(Build(kOverride, Record().U32(0, 1).F32(4, 0.25f), 3, 2), nullptr);
  Act(1);
  Act(2);
  EXPECT_EQ(tuning.Record().overrideActive, 0);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace global_tuning_node
}  // namespace nodetest
