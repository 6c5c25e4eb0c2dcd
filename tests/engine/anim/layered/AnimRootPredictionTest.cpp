// Root-motion predictions: a layer's motion over the next stretch of its animation, in the
// root's frame and turned into the world, and a row's motion from its start up to a time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimRootPrediction.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace anim_root_prediction_test {

using namespace zyn;

constexpr uint32_t kBones = 2;

// A root that moves 1 along x and 2 along y a key over five keys; the root track starts from
// the origin, so at time 100 k it stands on key k - 1.
struct PredictionFixture : ::testing::Test {
  PredictionFixture() : walk(test::RampClip(92, kBones, 5, 1.0f, true, 2.0f)), placed(Source()), rig(kBones, 1, &hooks) {
    hooks.set = placed.Set();
  }
  static packer::AnimSetSource Source() {
    packer::AnimSetSource source;
    source.requests = {packer::AnimRequestSource::Row({92}, kAnimPlayOnce)};
    source.requests.push_back(packer::AnimRequestSource::Row({92}, kAnimPlayOnce));
    source.requests.back().form.flags = kAnimRequestMirrored;
    source.animations = {{92, -1}};
    return source;
  }
  test::LoadedClip walk;
  test::PlacedSet placed;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig;
};

TEST_F(PredictionFixture, ARowCoversItsMotionUpToATimeClampedToItsLength) {
  struct Case {
    int32_t row;
    float time;
    Vector3 expected;
  };
  const Case cases[] = {{0, 200.0f, {1, 2, 0, 0}}, {0, 1000.0f, {4, 8, 0, 0}}, {0, -5.0f, {}},
                        {1, 200.0f, {-1, 2, 0, 0}}, {7, 200.0f, {}}, {-1, 200.0f, {}}};
  for (const Case& c : cases) {
    const Vector3 t = RowRootTranslationUpTo(placed.Set(), c.row, c.time);
    EXPECT_NEAR(t.x, c.expected.x, 1e-4f) << c.row << " " << c.time;
    EXPECT_NEAR(t.y, c.expected.y, 1e-4f) << c.row << " " << c.time;
    EXPECT_NEAR(t.z, c.expected.z, 1e-4f) << c.row << " " << c.time;
  }
}

TEST_F(PredictionFixture, ALayerPredictsFromItsCurrentTimeInTheRootsFrameAndTheWorlds) {
  AnimLayer& layer = rig.Layer();
  Vector3 world, local;
  EXPECT_FALSE(PredictAnimRootOffset(layer, 100.0f, &world, &local)) << "nothing playing";
  layer.GetChannel(0)->Start(walk.Clip(), 0, 100.0f, placed.Set(), nullptr);
  EXPECT_FALSE(PredictAnimRootOffset(layer, 0.0f, &world, &local)) << "no time ahead";
  ASSERT_TRUE(PredictAnimRootOffset(layer, 200.0f, &world, &local));
  EXPECT_NEAR(local.x, 2.0f, 1e-4f);
  EXPECT_NEAR(local.y, 4.0f, 1e-4f);
  // A quarter turn of the instance turns the world result.
  hooks.rotation = {0.0f, 0.0f, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f)};
  ASSERT_TRUE(PredictAnimRootOffset(layer, 500.0f, &world, &local));
  EXPECT_NEAR(local.x, 3.0f, 1e-4f) << "clamped to the animation's end";
  EXPECT_NEAR(world.x, -6.0f, 1e-3f);
  EXPECT_NEAR(world.y, 3.0f, 1e-3f);
  layer.flags |= kLayerMirrorActive;
  ASSERT_TRUE(PredictAnimRootOffset(layer, 100.0f, &world, &local));
  EXPECT_NEAR(local.x, -1.0f, 1e-4f) << "a mirrored layer negates x";
}

}  // namespace anim_root_prediction_test
