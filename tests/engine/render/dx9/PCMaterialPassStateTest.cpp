// The opacity constant, depth bias and cull mode every material pass sets.
#include "engine/render/dx9/materials/PCMaterialPassState.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Checks the values computed from opacity and flags directly, with no device or cache involved. In
// the table x is the magnitude of the opacity and y its sign, with zero counted as negative. The z
// values fit opacity - 1 above zero (0.5 gives -0.5) and the negated opacity otherwise (-0.5 gives
// 0.5).
TEST(PCMaterialPassStateTest, OpacityConstantAndDepthBias) {
  struct Case {
    float opacity;
    uint32_t flags;
    Vector4 constant;
    float bias;
  };
  // Zero opacity gets y = -1 but no bias, so the bias needs an opacity strictly below zero. In the
  // last row both causes apply and the instance flag wins.
  const Case cases[] = {
      {1.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}, 0.0f},
      {0.5f, 0, {0.5f, 1.0f, -0.5f, 0.0f}, 0.0f},
      {-0.5f, 0, {0.5f, -1.0f, 0.5f, 0.0f}, kMaterialNegativeOpacityBias},
      {0.0f, 0, {0.0f, -1.0f, 0.0f, 0.0f}, 0.0f},
      {-0.5f, kMaterialInstanceDepthBias, {0.5f, -1.0f, 0.5f, 0.0f}, kMaterialInstanceBias},
  };
  for (const Case& c : cases) {
    const Vector4 constant = MaterialOpacityConstant(c.opacity);
    EXPECT_FLOAT_EQ(constant.x, c.constant.x) << c.opacity;
    EXPECT_FLOAT_EQ(constant.y, c.constant.y) << c.opacity;
    EXPECT_FLOAT_EQ(constant.z, c.constant.z) << c.opacity;
    EXPECT_FLOAT_EQ(constant.w, c.constant.w) << c.opacity;
    EXPECT_FLOAT_EQ(MaterialDepthBias(c.flags, c.opacity), c.bias) << c.opacity;
  }
}

TEST(PCMaterialPassStateTest, CullModesByFlagsPassAndStencil) {
  using P = MaterialCullPass;
  using C = MaterialCull;
  struct Case {
    uint32_t material;
    uint32_t instance;
    P pass;
    bool twoSidedStencil;
    C cull;
  };
  // Two-sided on the material or the instance turns culling off. Adding the two-draws flag brings
  // back-face culling back, except in Pass10WithStencil, where the result stays None.
  const Case cases[] = {
      {0, 0, P::Opaque, false, C::Back},
      {kMaterialFlagCullFront, 0, P::Opaque, false, C::Front},
      {kMaterialFlagTwoSided, 0, P::Opaque, false, C::None},
      {0, kMaterialInstanceTwoSided, P::Opaque, false, C::None},
      {kMaterialFlagTwoSided | kMaterialFlagTwoDraws, 0, P::Opaque, false, C::Back},
      {0, 0, P::Opaque, true, C::Back},  // passes 1 and 10 do not look at the stencil
      {0, 0, P::WithStencil, true, C::None},
      {0, 0, P::WithStencil, false, C::Back},
      {kMaterialFlagTwoSided | kMaterialFlagTwoDraws, 0, P::WithStencil, false, C::Back},
      {kMaterialFlagTwoSided | kMaterialFlagTwoDraws, 0, P::Pass10WithStencil, false, C::None},
      {kMaterialFlagCullFront, 0, P::Pass10WithStencil, false, C::Front},
  };
  for (const Case& c : cases) {
    // Mirroring is not an input here: the result names a face, and the winding is chosen when the
    // cull is applied to the device.
    EXPECT_EQ(MaterialCullMode(c.material, c.instance, c.pass, c.twoSidedStencil), c.cull)
        << c.material << " " << c.instance << " " << static_cast<int>(c.pass);
  }
}

}  // namespace
}  // namespace zyn
