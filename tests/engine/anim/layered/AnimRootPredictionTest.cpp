// Root-motion prediction: a row's motion from its start up to a time.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimRootPrediction.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace anim_root_prediction_test {

using namespace zyn;

constexpr uint32_t kBones = 2;

// A root that moves 1 along x and 2 along y a key over five keys; the root track starts from
// the origin, so at time 100 k it stands on key k - 1.
struct PredictionFixture : ::testing::Test {
  PredictionFixture() : walk(test::RampClip(92, kBones, 5, 1.0f, true, 2.0f)), placed(Source()) {}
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

}  // namespace anim_root_prediction_test
