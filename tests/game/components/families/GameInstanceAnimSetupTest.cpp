// The standard layers of the keyframe player a birth gives an object without graph: the values
// each layer starts with, by its place and by the animation flags' table bit.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimLayerCommands.h"
#include "game/components/families/GameInstanceAnimSetup.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace zyn {
namespace game_instance_anim_setup_test {

uint32_t AnyHandler(AnimLayer&, uint32_t, uint32_t word, const void*, uintptr_t) { return word; }

// A set of six one-range bone tables: table n weighs bones 0 to n.
packer::AnimSetSource SixTables() {
  packer::AnimSetSource source;
  for (int16_t n = 0; n < 6; ++n) source.weightTables.push_back({{1.0f, 0, n}});
  return source;
}

TEST(GameInstanceAnimSetupTest, EachLayerTakesTheSetSkeletonOwnHandlingAndItsPlacesValues) {
  struct Layer {
    float weight;
    AnimLayerKind kind;
    int32_t table;  // -1: none
  };
  struct Case {
    uint32_t flags;
    Layer layers[6];
  };
  constexpr AnimLayerKind kReplace = kLayerReplace, kOver = kLayerBlendOver, kAdd = kLayerAdditive;
  const Case cases[] = {
      // Without the table bit layers 2 and 3 add; with it they blend over tables 4 and 2. The
      // sixth layer keeps its construction values (full weight, replacing, no table).
      {0x1000, {{1, kReplace, -1}, {0, kOver, 1}, {0, kAdd, -1}, {0, kAdd, -1}, {0, kAdd, -1}, {1, kReplace, -1}}},
      {0x8, {{1, kReplace, -1}, {0, kOver, 1}, {0, kOver, 4}, {0, kOver, 2}, {0, kAdd, -1}, {1, kReplace, -1}}},
      {0x808, {{1, kReplace, -1}, {0, kOver, 1}, {0, kOver, 4}, {0, kOver, 2}, {0, kAdd, -1}, {1, kReplace, -1}}},
  };
  ::test::PlacedSet placed(SixTables());
  for (const Case& c : cases) {
    ::test::LayeredRig rig(4, 6);
    ::test::ChainSkeleton other(4);
    const AnimLayerSkeleton skeleton{other.skeleton, {}, {}};
    for (uint32_t i = 0; i < 6; ++i) {
      SetLayerCommandHandler(rig.Layer(i), &AnyHandler, 7);
      rig.Layer(i).weightRate = 0.5f;
      rig.Layer(i).weightTarget = 0.5f;
    }
    SetUpKeyframeLayers(rig.component, placed.Set(), &skeleton, c.flags);
    for (uint32_t i = 0; i < 6; ++i) {
      const AnimLayer& layer = rig.Layer(i);
      const Layer& want = c.layers[i];
      EXPECT_EQ(layer.set, placed.Set()) << c.flags << " layer " << i;
      EXPECT_EQ(layer.skeleton, &skeleton) << c.flags << " layer " << i;
      EXPECT_EQ(layer.commandHandler.function, nullptr) << "the player's own handling, layer " << i;
      EXPECT_EQ(layer.weight, want.weight) << c.flags << " layer " << i;
      EXPECT_EQ(layer.kind, want.kind) << c.flags << " layer " << i;
      const BoneWeightRange* table = want.table < 0 ? nullptr : WeightTableAt(placed.Set(), want.table);
      EXPECT_EQ(layer.boneWeights, table) << c.flags << " layer " << i;
      if (i >= 1 && i <= 4) {
        EXPECT_EQ(layer.weightTarget, 0.0f) << "silent layer " << i;
        EXPECT_EQ(layer.weightRate, 0.0f) << "silent layer " << i;
      } else if (i == 0) {
        EXPECT_EQ(layer.weightTarget, 1.0f);
        EXPECT_EQ(layer.weightRate, 0.0f);
      }
    }
  }
}

}  // namespace game_instance_anim_setup_test
}  // namespace zyn
