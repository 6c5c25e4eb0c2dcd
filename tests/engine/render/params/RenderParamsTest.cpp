// The per-view render parameters' defaults, the level-of-detail factor's start, the colour
// packing and the four-lane point transform.
#include "engine/render/params/RenderParams.h"

#include <gtest/gtest.h>

#include "engine/render/models/LodFactor.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {
namespace {

TEST(RenderParamsTest, DefaultsAreThoseOfAFreshView) {
  const RenderParams params;
  EXPECT_EQ(params.nearDistance, 5.0f);
  EXPECT_EQ(params.farDistance, 316455.0f);
  EXPECT_EQ(params.fieldOfView, 0.0f);
  EXPECT_EQ(params.aspect, 1.0f);
  EXPECT_EQ(params.viewScale, 1.0f);
  EXPECT_EQ(params.camera.m[0][0], 1.0f);
  EXPECT_EQ(params.camera.m[3][3], 1.0f);
  EXPECT_EQ(params.camera.m[3][0], 0.0f);
  EXPECT_EQ(params.secondMatrix.m[2][2], 1.0f);
  EXPECT_EQ(params.userClipPlaneEnabled, 0u);
  EXPECT_EQ(params.userClipPlane.z, 1.0f);
  EXPECT_EQ(params.userClipPlane.w, 0.0f);
}

TEST(RenderParamsTest, TheLodFactorStartsAtOne) {
  EXPECT_EQ(LodFactor, 1.0f);
  EXPECT_EQ(DefaultLodFactor, 1.0f);
}

TEST(RenderParamsTest, ColoursPackWithAlphaOnTopAndUnpackFromTheLowByte) {
  struct Case {
    float r, g, b, a;
    uint32_t word;
  };
  const Case cases[] = {{1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u}, {0.0f, 0.0f, 1.0f, 0.0f, 0x000000FFu},
                        {0.999f, 0.2f, 0.4f, 0.6f, 0x99FE3366u}};  // truncated, not rounded
  for (const Case& c : cases) EXPECT_EQ(PackColorARGB(c.r, c.g, c.b, c.a), c.word);
  const Vector4 unpacked = UnpackColorARGB(0x80FF4000u);
  EXPECT_EQ(unpacked.x, 0.0f);  // the low byte first: blue lands in the first component
  EXPECT_FLOAT_EQ(unpacked.y, 64 * 0.003921569f);
  EXPECT_FLOAT_EQ(unpacked.z, 1.0f);
  EXPECT_FLOAT_EQ(unpacked.w, 128 * 0.003921569f);
}

TEST(RenderParamsTest, ThePointTransformUsesThePointsOwnW) {
  Matrix m;
  m.SetIdentity();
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
