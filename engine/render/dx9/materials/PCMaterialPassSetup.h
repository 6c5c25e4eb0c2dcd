#pragma once
// The state every material pass sets before its shaders: starting a pass kind (which empties
// the material state cache), the opacity constant with its depth bias and depth bounds, and
// the cull mode followed by the stencil state. All of it goes through the state manager, so
// a value already on the device is not set again.
//
//   if (zyn::BeginMaterialPassKind(cache, 1)) states.SetStencilState(defaultStencil);
//   zyn::ApplyMaterialOpacity(states, cache, {instance.opacity * factor, instance.flags, 0.0f, 1.0f});

#include <cstdint>

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/materials/MaterialStateCache.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"

namespace zyn {

/// The pixel register that receives the opacity constant.
constexpr uint32_t kMaterialOpacityRegister = 1;

/// What one draw's opacity step needs.
struct MaterialOpacityState {
  float opacity;  ///< the instance's opacity times the caller's factor
  uint32_t instanceFlags;
  float depthBoundsMin;
  float depthBoundsMax;
};

/// Starts pass kind `kind`: when the cache holds another kind it is reset and takes this one
/// (true), else nothing changes (false).
bool BeginMaterialPassKind(MaterialStateCache& cache, uint32_t kind);
/// Uploads the opacity constant when the opacity differs from the cached one; sets the depth
/// bias (left alone while the state manager's depth lock is on) and the depth bounds.
void ApplyMaterialOpacity(PCStateManager& states, MaterialStateCache& cache, const MaterialOpacityState& draw);
/// Sets the cull mode the flags, pass and stencil state give, then the stencil state.
void ApplyMaterialCullAndStencil(PCStateManager& states, uint32_t materialFlags, uint32_t instanceFlags,
                                 MaterialCullPass pass, const StencilKey& stencil, bool mirrored);

}  // namespace zyn
