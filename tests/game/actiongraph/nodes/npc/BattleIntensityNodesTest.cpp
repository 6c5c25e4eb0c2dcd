// The battle-intensity nodes: the tuning each written input sets (the radius kept squared), the
// average set for every player, an addition for an instance without an entry, and the
// intensities read back.
#include <gtest/gtest.h>

#include "engine/core/events/ActionGraphValue.h"
#include "game/npc/BattleConductor.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

constexpr int16_t kSetIntensity = 21, kAddIntensity = 22, kSetCurrentIntensity = 23, kGetIntensity = 24;

class BattleIntensityNodesTest : public ::testing::Test {
 protected:
  // The conductor is one object shared with other tests, so it is reset on both sides: the
  // defaults checked below hold on entry, and no changed tuning is left behind.
  BattleIntensityNodesTest() { BattleConductor::Get().Reset(); }
  ~BattleIntensityNodesTest() override { BattleConductor::Get().Reset(); }
  NodeHarness h;
  BattleConductor& conductor = BattleConductor::Get();
};

TEST_F(BattleIntensityNodesTest, EachWrittenInputSetsItsTuningAndTheNodeFires) {
  // Only inputs 2 and 4 are written, with no signal, and that is enough to fire. The radius 80 is
  // kept as 80 * 80 = 6400. None of the record's own numbers reaches the tuning: the threshold
  // stays at 100 and the scale at 1.
  ASSERT_NE(h.Build(kSetIntensity, Record().U32(0, 60).U32(4, 15).F32(8, 40.0f).F32(12, 2.0f).F32(16, 5.0f), 5, 1),
            nullptr);
  h.Write(2, zyn::AGValue::Float(80.0f));
  h.Write(4, zyn::AGValue::Float(3.5f));
  h.Drain();
  const ConductorIntensitySettings& tuning = conductor.intensitySettings;
  EXPECT_FLOAT_EQ(tuning.killRadiusSquared, 6400.0f) << "the radius is kept squared";
  EXPECT_FLOAT_EQ(tuning.decay, 3.5f);
  EXPECT_EQ(tuning.threshold, 100) << "an input not written leaves its tuning";
  EXPECT_FLOAT_EQ(tuning.scale, 1.0f);
  ASSERT_FALSE(h.sent.empty());
  EXPECT_EQ(h.sent.back().output, 0u);
}

TEST_F(BattleIntensityNodesTest, TheAverageIsSetAddedToAndReadBack) {
  ASSERT_NE(h.Build(kSetCurrentIntensity, Record().I32(0, 0), 2, 1), nullptr);
  h.Write(1, zyn::AGValue::Int(40));
  h.Write(0, zyn::AGValue::Signal());
  h.Drain();
  EXPECT_EQ(h.sent.size(), 1u) << "set, it fires";

  h.Rebuild(kAddIntensity, Record().U32(0, 987654).I32(4, 0), 3, 1);
  h.Write(0, zyn::AGValue::Signal());
  h.Drain();
  EXPECT_TRUE(h.sent.empty()) << "an amount of 0 adds nothing and does not fire";
  // The written 25 takes the place of the record's amount of 0, so the same node now fires
  // although the instance id still has no entry.
  h.Write(2, zyn::AGValue::Int(25));
  h.Write(0, zyn::AGValue::Signal());
  h.Drain();
  EXPECT_EQ(h.sent.size(), 1u) << "an instance without an entry gains nothing, but the node fires";

  h.Rebuild(kGetIntensity, Record().U32(0, 987654), 2, 2);
  h.Write(0, zyn::AGValue::Signal());
  h.Drain();
  ASSERT_EQ(h.sent.size(), 1u) << "no player: only the average";
  // Output 1 carries the average. Its value is compared with what the conductor itself reports.
  EXPECT_EQ(h.sent[0].output, 1u);
  EXPECT_EQ(h.sent[0].value.AsInt(), conductor.GetAverageIntensity());
}

}  // namespace
}  // namespace nodetest
