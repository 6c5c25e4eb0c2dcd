// The cascade slices of a directional light: the axes across the light, the nearest slice
// spanning its splits, farther ones reaching back towards the viewer, and fewer cascades
// taking the highest numbers.

#include <gtest/gtest.h>

#include "engine/render/lights/CascadeBounds.h"

namespace zyn {
namespace {

CascadeView LookingDownZ(uint32_t count) {
  CascadeView view{};
  view.camera.SetIdentity();
  view.projectionX = 1.0f;
  view.projectionY = 2.0f;
  const float splits[kCascadeSplits] = {1.0f, 10.0f, 20.0f, 40.0f, 80.0f};
  for (uint32_t i = 0; i < kCascadeSplits; ++i) view.splits[i] = splits[i];
  view.count = count;
  return view;
}

TEST(CascadeBoundsTest, SlicesSpanTheirSplitsAndFartherOnesReachBack) {
  Vector4 bounds[kCascadeBoundsCount] = {};
  const Vector4 down = {0.0f, -1.0f, 0.0f, 0.0f};
  ComputeCascadeSlices(LookingDownZ(4), down, bounds);
  EXPECT_FLOAT_EQ(bounds[0].x, -1.0f) << "across the light and the view";
  EXPECT_FLOAT_EQ(bounds[1].z, 1.0f) << "the second axis runs with the view";
  struct Case {
    uint32_t cascade;
    float from, to, halfWidth;
  };
  // Widening: the smaller of 0.65 of the slice's depth and its far split over the smaller
  // projection scale (1).
  const Case cases[] = {{0, 1.0f, 10.0f, 10.0f}, {1, 3.5f, 20.0f, 20.0f}, {2, 7.0f, 40.0f, 40.0f},
                        {3, 14.0f, 80.0f, 80.0f}};
  for (const Case& c : cases) {
    const Vector4& rect = bounds[2 + c.cascade];
    EXPECT_FLOAT_EQ(rect.x, -c.halfWidth) << c.cascade;
    EXPECT_FLOAT_EQ(rect.y, c.halfWidth) << c.cascade;
    EXPECT_FLOAT_EQ(rect.z, c.from) << c.cascade;
    EXPECT_FLOAT_EQ(rect.w, c.to) << c.cascade;
  }
}

TEST(CascadeBoundsTest, TwoCascadesAreNumberedTwoAndThreeAndALightAlongTheViewKeepsItsAxes) {
  Vector4 bounds[kCascadeBoundsCount] = {};
  const Vector4 untouched = {7.0f, 7.0f, 7.0f, 7.0f};
  bounds[2] = bounds[3] = untouched;
  const Vector4 alongView = {0.0f, 0.0f, 1.0f, 0.0f};
  ComputeCascadeSlices(LookingDownZ(2), alongView, bounds);
  EXPECT_FLOAT_EQ(bounds[0].x, 1.0f) << "the camera's right axis";
  EXPECT_FLOAT_EQ(bounds[2].x, 7.0f) << "cascades 0 and 1 are not used";
  EXPECT_FLOAT_EQ(bounds[4].y, 10.0f) << "cascade 2 is the nearest: x out to 10 at d = 10";
  EXPECT_FLOAT_EQ(bounds[5].y, 20.0f);
}

}  // namespace
}  // namespace zyn
