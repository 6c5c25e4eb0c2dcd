/*
 * Applies the state that comes before a pass's shaders, using the MaterialStateCache to skip
 * repeated work. BeginMaterialPassKind empties the cache when the kind changes, and
 * ApplyMaterialOpacity compares each draw with the opacity left there. The cull and stencil step
 * does not use the cache.
 */
#include "engine/render/dx9/materials/PCMaterialPassSetup.h"

#include <bit>

#include "platform/d3d/States9.h"

namespace zyn {

namespace {

/// Word 1 of a stencil key: bit 0 turns two-sided stencil on.
constexpr uint32_t kStencilTwoSidedWord = 1;
constexpr uint32_t kStencilTwoSidedBit = 1;

}  // namespace

bool BeginMaterialPassKind(MaterialStateCache& cache, uint32_t kind) {
  if (cache.kind == kind) return false;
  cache.Reset();
  // Stored after the reset, so whatever Reset leaves in this field is replaced.
  cache.kind = kind;
  return true;
}

void ApplyMaterialOpacity(PCStateManager& states, MaterialStateCache& cache, const MaterialOpacityState& draw) {
  if (draw.opacity != cache.opacity) {
    const Vector4 constant = MaterialOpacityConstant(draw.opacity);
    states.SetPixelShaderConstant(kMaterialOpacityRegister, constant.x, constant.y, constant.z, constant.w);
    cache.opacity = draw.opacity;
  }
  // Either lock is enough to leave the bias alone; the depth bounds below are set regardless.
  if (!states.lockDepth && !states.lockDepthBias) {
    const float bias = MaterialDepthBias(draw.instanceFlags, draw.opacity);
    // Render states take 32-bit words, so the float's bit pattern is passed rather than a
    // converted number.
    states.SetRenderState(platform::d3d::kRenderState9DepthBias, std::bit_cast<uint32_t>(bias));
  }
  states.SetDepthBounds(draw.depthBoundsMin, draw.depthBoundsMax);
}

void ApplyMaterialCullAndStencil(PCStateManager& states, uint32_t materialFlags, uint32_t instanceFlags,
                                 MaterialCullPass pass, const StencilKey& stencil, bool mirrored) {
  const bool twoSidedStencil = (stencil[kStencilTwoSidedWord] & kStencilTwoSidedBit) != 0;
  const MaterialCull cull = MaterialCullMode(materialFlags, instanceFlags, pass, twoSidedStencil);
  states.SetCullMode(static_cast<uint32_t>(cull), mirrored);
  states.SetStencilState(stencil);
}

}  // namespace zyn
