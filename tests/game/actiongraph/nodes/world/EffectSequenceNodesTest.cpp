// Effect-sequence node: a play clears the instance's effects and plays the sequence a frame
// step at a time from the frame reached last, then tells its end once; a stop and a new play
// start again from frame 0; the graph's values go with a play only under their flags; the
// sequence the graph carries is handed on with the bytes up to the end of the graph; without
// a sequence or an instance nothing plays.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "engine/instance/InstanceArray.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace effect_sequence_nodes {

using zyn::AGValue;

constexpr uint32_t kTorchId = 310;
constexpr uint32_t kMissingId = 311;
constexpr uint32_t kSparksId = 77;
constexpr int32_t kStep = 2;
constexpr int32_t kSparksEnd = 6;

// One play of a sequence as the effect player was asked for it.
struct Played {
  int32_t from, to, first, second;
  bool overridden;
  zyn::EffectOverrides overrides;
};

// An effect player that knows one sequence (which ends at frame 6) and keeps every call.
class ScriptedEffects final : public zyn::InstanceEffects {
 public:
  void SetIntensity(zyn::Instance&, float) override {}
  void ClearEffects(zyn::Instance&) override { ++clears; }
  zyn::EffectSequence FindEffectSequence(uint32_t resourceId) override {
    return resourceId == kSparksId ? zyn::EffectSequence{sparks, sizeof sparks} : zyn::EffectSequence{};
  }
  bool PlayEffectSequence(zyn::Instance&, const zyn::EffectSequence& sequence, int32_t from, int32_t to, int32_t first,
                          int32_t second, const zyn::EffectOverrides* overrides) override {
    played.push_back({from, to, first, second, overrides != nullptr, overrides != nullptr ? *overrides : zyn::EffectOverrides{}});
    sequences.push_back(sequence);
    return to >= kSparksEnd;
  }
  int32_t EffectFrameStep() override { return kStep; }
  void SetFireEmitterScale(zyn::Instance&, uint32_t, float) override {}

  std::vector<std::pair<int32_t, int32_t>> Spans() const {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const Played& p : played) spans.emplace_back(p.from, p.to);
    return spans;
  }

  uint8_t sparks[12] = {};
  int clears = 0;
  std::vector<Played> played;
  std::vector<zyn::EffectSequence> sequences;
};

using Spans = std::vector<std::pair<int32_t, int32_t>>;

class EffectSequenceNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  EffectSequenceNodesTest() { world.Add(kTorchId); }
  static Record Sparks(bool atOnce, uint32_t target = kTorchId) {
    return Record().U32(0, target).I32(44, 5).I32(48, 6).U8(52, atOnce ? 1 : 0)
        .U32(56, kSparksId).Size(64);
  }
  void Fire(std::vector<uint32_t> inputs) {
    for (uint32_t input : inputs) Write(input, AGValue::Signal());
    Drain();
  }

  test::InstanceWorld world;
  ScriptedEffects effects;
  zyn::ScopedService<zyn::InstanceEffects> useEffects{zyn::InstanceEffectsSlot(), effects};
};

TEST_F(EffectSequenceNodesTest, APlayClearsTheEffectsThenStepsFromTheLastFrameAndTellsTheEndOnce) {
  ASSERT_NE(Build(118, Sparks(false), 9, 1), nullptr);
  Fire({7});
  EXPECT_EQ(effects.clears, 1);
  EXPECT_TRUE(effects.played.empty()) << "the sequence starts on the next frame";
  Frames(5);
  EXPECT_EQ(effects.Spans(), (Spans{{0, 2}, {2, 4}, {4, 6}}));
  EXPECT_EQ(effects.played[0].first, 6) << "the sixth input goes first";
  EXPECT_EQ(effects.played[0].second, 5);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  Fire({7});
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0})) << "an ended sequence plays again";
}

TEST_F(EffectSequenceNodesTest, AStopAndANewPlayStartAgainFromFrameZero) {
  ASSERT_NE(Build(118, Sparks(true), 9, 1), nullptr);
  Fire({7});
  EXPECT_EQ(effects.Spans(), (Spans{{0, 2}})) << "played at once";
  Fire({7});
  EXPECT_EQ(effects.clears, 1) << "a play while playing is ignored";
  Frame();
  Fire({8, 7});
  Frame();
  EXPECT_EQ(effects.Spans(), (Spans{{0, 2}, {2, 4}, {0, 2}, {2, 4}}));
  EXPECT_EQ(effects.clears, 2);
  Fire({8});
  Frames(3);
  EXPECT_EQ(effects.played.size(), 4u) << "stopped";
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(EffectSequenceNodesTest, TheGraphsValuesGoWithAPlayOnlyUnderTheirFlags) {
  // The value in the data counts from the start; the second vector alone is not handed on.
  ASSERT_NE(Build(118, Sparks(true), 9, 1), nullptr);
  Write(2, AGValue::Vector(1.0f, 2.0f, 3.0f));
  Fire({7});
  ASSERT_EQ(effects.played.size(), 1u);
  EXPECT_FALSE(effects.played[0].overridden);

  Rebuild(118, Sparks(true).I32(40, 9), 9, 1);
  Write(1, AGValue::Vector(7.0f, 8.0f, 9.0f));
  Fire({7});
  ASSERT_EQ(effects.played.size(), 2u);
  const Played& p = effects.played[1];
  ASSERT_TRUE(p.overridden);
  EXPECT_EQ(p.overrides.flags, zyn::EffectOverrides::kValue | zyn::EffectOverrides::kFirstVector);
  EXPECT_EQ(p.overrides.value, 9u);
  EXPECT_EQ(p.overrides.first.y, 8.0f);
}

TEST_F(EffectSequenceNodesTest, TheCarriedSequenceRunsToTheEndOfTheGraph) {
  ASSERT_NE(Build(118, Sparks(true).U32(56, 0).Floats(60, {1.0f, 2.0f}), 9, 1), nullptr);
  Fire({7});
  ASSERT_EQ(effects.sequences.size(), 1u);
  const zyn::EffectSequence& carried = effects.sequences[0];
  ASSERT_FALSE(carried.Empty());
  ASSERT_GE(carried.size, 2 * sizeof(float));
  float first = 0.0f;
  std::memcpy(&first, carried.bytes, sizeof first);
  EXPECT_EQ(first, 1.0f);
}

TEST_F(EffectSequenceNodesTest, WithoutASequenceOrAnInstanceNothingPlays) {
  struct Case {
    const char* what;
    Record record;
  };
  const std::vector<Case> cases = {
      {"an id no sequence has", Sparks(true).U32(56, 55)},
      {"no carried sequence", Sparks(true).U32(56, 0)},
      {"a missing instance", Sparks(true, kMissingId)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(118, c.record, 9, 1);
    Fire({7});
    Frames(2);
    EXPECT_EQ(effects.clears, 0);
    EXPECT_TRUE(effects.played.empty());
    EXPECT_TRUE(Outputs().empty());
  }
}

TEST_F(EffectSequenceNodesTest, AnInstanceGoneMidwayEndsThePlayWithoutItsEnd) {
  ASSERT_NE(Build(118, Sparks(false), 9, 1), nullptr);
  Fire({7});
  Frame();
  zyn::Instance* torch = zyn::FindInstanceByIntroID(kTorchId);
  zyn::EraseUniqueId(*torch);
  zyn::FreeInstanceSlot(torch->handle.slotIndex);
  Frames(3);
  EXPECT_EQ(effects.played.size(), 1u);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace effect_sequence_nodes
}  // namespace nodetest
