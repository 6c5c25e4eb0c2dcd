// The per-view render parameters' defaults, the level-of-detail factor's start and the
// four-lane point transform.
#include "engine/render/RenderParams.h"

#include <gtest/gtest.h>

#include "engine/render/RenderMode.h"
#include "engine/render/TransformPointByMatrix.h"

namespace zyn {
namespace {

TEST(RenderParamsTest, DefaultsAreThoseOfAFreshView) {
  const RenderParams params;
  EXPECT_EQ(params.nearDistance, 5.0f);
  EXPECT_EQ(params.farDistance, 316455.0f);
  EXPECT_EQ(params.fieldOfView, 0.0f);
  EXPECT_EQ(params.aspect, 1.0f);
  EXPECT_EQ(params.viewScale, 1.0f);
  // Spot checks of an identity matrix: ones on the diagonal and no translation in row 3.
  EXPECT_EQ(params.camera.m[0][0], 1.0f);
  EXPECT_EQ(params.camera.m[3][3], 1.0f);
  EXPECT_EQ(params.camera.m[3][0], 0.0f);
  EXPECT_EQ(params.secondMatrix.m[2][2], 1.0f);
  // The plane has a usable normal along z from the start, but clipping by it is off until this
  // flag is set.
  EXPECT_EQ(params.userClipPlaneEnabled, 0u);
  EXPECT_EQ(params.userClipPlane.z, 1.0f);
  EXPECT_EQ(params.userClipPlane.w, 0.0f);
}

TEST(RenderParamsTest, TheLodFactorStartsAtOne) {
  EXPECT_EQ(LodFactor, 1.0f);
  EXPECT_EQ(DefaultLodFactor, 1.0f);
}

TEST(RenderParamsTest, ThePointTransformUsesThePointsOwnW) {
  Matrix m;
  m.SetIdentity();
  // Points are row vectors, so row 3 is scaled by w and added: x becomes 1 + 10 x 1 = 11 for the
  // point and 1 + 10 x 0 = 1 for the direction.
  m.m[3][0] = 10.0f;  // a translation only a non-zero w picks up
  const Vector4 point = TransformPointByMatrix(m, Vector4{1, 2, 3, 1});
  const Vector4 direction = TransformPointByMatrix(m, Vector4{1, 2, 3, 0});
  EXPECT_EQ(point.x, 11.0f);
  EXPECT_EQ(point.w, 1.0f);
  EXPECT_EQ(direction.x, 1.0f);
  EXPECT_EQ(direction.w, 0.0f);
}

}  // namespace
}  // namespace zyn
