/*
 * Computes the opacity constant, depth bias and cull mode purely from the arguments, without
 * touching any device state.
 */
#include "engine/render/dx9/materials/PCMaterialPassState.h"

namespace zyn {

Vector4 MaterialOpacityConstant(float opacity) {
  if (opacity > 0.0f) return Vector4{opacity, 1.0f, opacity - 1.0f, 0.0f};
  // Zero comes here along with the negatives; -0.25 gives (0.25, -1, 0.25, 0).
  return Vector4{-opacity, -1.0f, -opacity, 0.0f};
}

float MaterialDepthBias(uint32_t instanceFlags, float opacity) {
  // The instance flag wins over the opacity's sign.
  if ((instanceFlags & kMaterialInstanceDepthBias) != 0) return kMaterialInstanceBias;
  return opacity < 0.0f ? kMaterialNegativeOpacityBias : 0.0f;
}

MaterialCull MaterialCullMode(uint32_t materialFlags, uint32_t instanceFlags, MaterialCullPass pass,
                              bool twoSidedStencil) {
  if (pass != MaterialCullPass::Opaque && twoSidedStencil) return MaterialCull::None;
  const bool oneSided = (materialFlags & kMaterialFlagTwoSided) == 0 && (instanceFlags & kMaterialInstanceTwoSided) == 0;
  // Two-sided by two draws keeps culling on; pass 10's stencil-aware choice does not count it.
  const bool twoDraws = (materialFlags & kMaterialFlagTwoDraws) != 0 && pass != MaterialCullPass::Pass10WithStencil;
  // With no instance flags, material flags 0x880 give Back for Opaque but None for
  // Pass10WithStencil; 0x2880 turns that Back into Front.
  if (!oneSided && !twoDraws) return MaterialCull::None;
  return (materialFlags & kMaterialFlagCullFront) != 0 ? MaterialCull::Front : MaterialCull::Back;
}

}  // namespace zyn
