// Her state controls drive her real layered player through its layers: a state's command plays
// a request row, its blend inputs, mirror bit and weight are the layer's own, a motion target it
// sets lasts until the next request plays, and an owner without the layer (or without a layered
// player) has none.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "game/player/services/LayeredStateAnimLayer.h"
#include "game/player/statecontrol/PlayerStateControlOwner.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace layered_state_anim_layer_test {

// The clips, the skeleton and the layered instance are all built with this one bone count.
constexpr uint32_t kBones = 2;
constexpr uint16_t kIdle = 7110, kStep = 7111;
// These are positions in the request list built by Rows(), so they must follow its order.
constexpr int16_t kIdleRow = 0, kStepRow = 1;

// Two request rows over two animations: the idle loops and is also the set's default, the step
// plays once. The differing clips let a test tell from the layer which one is playing.
packer::AnimSetSource Rows() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}, {kStep, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayLoop),
                     packer::AnimRequestSource::Row({kStep}, zyn::kAnimPlayOnce)};
  return source;
}

// A hero with a real layered player over the two rows. The instance is created in the constructor
// body, once the rig, clips, set and skeleton it is made from exist.
struct LayeredHero {
  LayeredHero()
      : idle(test::RampClip(kIdle, kBones, 4, 1.0f)), step(test::RampClip(kStep, kBones, 6, 1.0f, true)), set(Rows()),
        chain(kBones) {
    animation = zyn::CreateLayeredInstance(*rig.hero, *set.Set(), chain.segments.data(), kBones);
    // A failed creation is recorded but does not stop the test; the tests' own ASSERT_NE on
    // StateLayer() does that before Layer() dereferences `animation`.
    EXPECT_NE(animation, nullptr);
  }
  // The destructor body runs before the members are destroyed, so the instances are cleared while
  // the set, clips and skeleton are still alive.
  ~LayeredHero() { zyn::ClearLayeredInstances(); }
  zyn::AnimLayer& Layer() { return *animation->GetLayer(0); }
  // The view the state controls get of the layer; the tests write through it and read the result
  // from Layer(), or the reverse.
  zyn::StateAnimLayer* StateLayer() { return zyn::PlayerStateControlOwner().Layer(*rig.hero, 0); }

  test_activities::ActivityRig rig;
  test::LoadedClip idle, step;
  test::PlacedSet set;
  test::ChainSkeleton chain;
  zyn::AnimComponent* animation = nullptr;
};

TEST(LayeredStateAnimLayer, AStateCommandPlaysItsRowOnHerLayer) {
  LayeredHero h;
  zyn::StateAnimLayer* layer = h.StateLayer();
  ASSERT_NE(layer, nullptr);
  layer->ExecuteCommand(zyn::kAnimCommandPlayRow, kStepRow, nullptr);
  EXPECT_EQ(h.Layer().currentRow, kStepRow);
  EXPECT_EQ(layer->CurrentAnimIndex(), kStepRow);
  EXPECT_FLOAT_EQ(layer->Length(), 600.0f) << "six frames in hundredths of a frame";
  // The set has rows 0 and 1 only; asking for row 9 leaves the step playing instead of stopping
  // it.
  layer->ExecuteCommand(zyn::kAnimCommandPlayRow, 9, nullptr);
  EXPECT_EQ(h.Layer().currentRow, kStepRow) << "a row the set does not hold plays nothing";
  layer->ReturnToDefault(0.5f);
  EXPECT_EQ(h.Layer().channels[0].clip, h.idle.Clip()) << "back to the set's default animation";
}

TEST(LayeredStateAnimLayer, ItsInputsMirrorAndWeightAreTheLayers) {
  LayeredHero h;
  zyn::StateAnimLayer* layer = h.StateLayer();
  ASSERT_NE(layer, nullptr);
  struct Case {
    uint32_t which;
    float zyn::AnimLayer::*field;
  };
  // Inputs are numbered from 1, and each gets its own value (0.25, 0.5, 0.75), so a swapped pair
  // of fields would show.
  const Case cases[] = {{1, &zyn::AnimLayer::blendX}, {2, &zyn::AnimLayer::blendY}, {3, &zyn::AnimLayer::blendZ}};
  for (const Case& c : cases) {
    layer->SetParameter(c.which, 0.25f * static_cast<float>(c.which));
    EXPECT_FLOAT_EQ(h.Layer().*c.field, 0.25f * static_cast<float>(c.which)) << c.which;
    EXPECT_FLOAT_EQ(layer->Parameter(c.which), 0.25f * static_cast<float>(c.which)) << c.which;
  }
  // An input number past the third is ignored on writing and reads back as 0, not as the 9 just
  // passed.
  layer->SetParameter(4, 9.0f);
  EXPECT_FLOAT_EQ(layer->Parameter(4), 0.0f) << "the layer has three inputs";
  layer->SetFlag20(true);
  // The flag is checked on both sides: the bit in the layer itself and the value read back through
  // the interface.
  EXPECT_NE(h.Layer().flags & zyn::kLayerMirrorRequested, 0);
  EXPECT_TRUE(layer->Flag20());
  layer->SetFlag20(false);
  EXPECT_FALSE(layer->Flag20());
  // The new weight is visible at once as the layer's target; the test does not look at the current
  // weight.
  layer->SetTargetWeight(0.5f, 0.1f);
  EXPECT_FLOAT_EQ(h.Layer().weightTarget, 0.5f);
}

TEST(LayeredStateAnimLayer, AMotionTargetLastsUntilTheNextRequestPlays) {
  LayeredHero h;
  zyn::StateAnimLayer* layer = h.StateLayer();
  ASSERT_NE(layer, nullptr);
  const zyn::Vector3 at = {1.0f, 2.0f, 3.0f, 0.0f};
  layer->SetMotionTargetPosition(at, 300.0f);
  EXPECT_TRUE(layer->HasActiveMotion());
  EXPECT_FLOAT_EQ(layer->MotionTargetPosition().z, 3.0f);
  // Playing a row ends the motion target and also resets its position, so z reads 0 afterwards
  // instead of the old 3.
  layer->ExecuteCommand(zyn::kAnimCommandPlayRow, kStepRow, nullptr);
  EXPECT_FALSE(layer->HasActiveMotion());
  EXPECT_FLOAT_EQ(layer->MotionTargetPosition().z, 0.0f);
}

TEST(LayeredStateAnimLayer, AnOwnerWithoutTheLayerHasNone) {
  LayeredHero h;
  EXPECT_EQ(zyn::PlayerStateControlOwner().Layer(*h.rig.hero, 1), nullptr) << "her set plays one layer";
  // kLayers is used here as an index and must give null, just like layer 1, which this set does
  // not play.
  EXPECT_EQ(zyn::PlayerStateControlOwner().Layer(*h.rig.hero, zyn::LayeredStateAnimLayer::kLayers), nullptr);
  // The destructor clears again at the end of the test, so clearing with no instances left has to
  // work.
  zyn::ClearLayeredInstances();
  EXPECT_EQ(zyn::PlayerStateControlOwner().Layer(*h.rig.hero, 0), nullptr) << "no layered player";
}

}  // namespace layered_state_anim_layer_test
