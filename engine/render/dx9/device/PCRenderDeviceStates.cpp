// What the render-state drawables change reaches the Direct3D 9 state manager and the
// material stages at their point of the pass; the clip-plane switch allows clipping by the
// scene's plane, the bloom's destination alpha reserves the scene's alpha channel, and a depth
// bias in steps of a 24-bit buffer becomes the render state's fraction of the depth range.
#include <bit>
#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

/// One step of a 24-bit depth buffer as a fraction of the depth range (2^-23, as the Direct3D
/// 11 rasterizer counts its bias steps on such a buffer).
constexpr float kDepthBiasStep = 1.0f / 8388608.0f;

}  // namespace

void PCRenderDevice::ApplyRenderStates(uint32_t changes) {
  PCStateManager* states = GetManager() != nullptr ? GetManager()->GetStateManager() : nullptr;
  if (states == nullptr) return;
  const DeviceRenderStates& kept = GetRenderStates();
  if ((changes & RenderStateChange::kBlendSourceAlpha) != 0) {
    states->blendOverride = kept.lockBlendSourceAlpha;
    states->blendOverrideAlphaSource = kept.forcedAlphaSourceFactor;
  }
  if ((changes & RenderStateChange::kOffscreenAlphaAdditive) != 0) states->blendOverrideAdditive = kept.offscreenAlphaAdditive;
  // The scene's alpha channel holds the bloom mask: its drawables write colour only.
  if ((changes & RenderStateChange::kDestinationAlpha) != 0) GetPassScene().SetAlphaReserved(kept.useDestinationAlphaForBloom);
  // The kept states are what the drawables left after their own locks: they replace the
  // state manager's, whose locks then follow theirs.
  if ((changes & RenderStateChange::kBlend) != 0) {
    states->lockBlend = false;
    states->SetBlendState(kept.blendWord, kept.alphaReference, kept.blendFactorColour);
    states->lockBlend = kept.blendLocked;
  }
  if ((changes & RenderStateChange::kStencil) != 0) {
    states->lockStencil = false;
    const StencilRecord& record = kept.stencil;
    states->SetStencilState({record.words[0], record.words[1], record.words[2], record.words[3]});
    states->lockStencil = kept.stencilLocked;
  }
  if ((changes & RenderStateChange::kColourWrite) != 0) {
    states->SetAllowedColourWriteMask(kept.forcedColourWriteMask);
    states->SetColourWriteMask(kept.colourWriteMask);
  }
  if ((changes & RenderStateChange::kClipPlanes) != 0) {
    states->SetClippingAllowed(kept.clipPlaneEnable != 0);
    states->ApplyClipPlaneEnable();
  }
  if ((changes & RenderStateChange::kDepthBias) != 0) {
    states->lockDepthBias = false;
    const float bias = static_cast<float>(kept.depthBias) * kDepthBiasStep;
    states->SetRenderState(platform::d3d::kRenderState9DepthBias, std::bit_cast<uint32_t>(bias));
    states->lockDepthBias = kept.depthBiasLocked;
  }
  // A held depth state replaces the drawables' own until it is let go.
  if ((changes & RenderStateChange::kDepthState) != 0) {
    states->lockDepth = false;
    if (kept.depthLocked) {
      states->SetDepthState(kept.depthComparison, kept.depthWrite ? 1u : 0u);
      states->lockDepth = true;
    }
  }
  if ((changes & RenderStateChange::kMipBias) != 0 && materials_ != nullptr)
    materials_->GetStageStates().SetGlobalMipBias(kept.materialTextureMipBias);
  if ((changes & RenderStateChange::kCachedState) != 0) states->ForgetCachedState();
  // Materials read the global slots as they bind their scene textures: the next draw binds
  // them again.
  if ((changes & RenderStateChange::kGlobalTextures) != 0 && materials_ != nullptr) materials_->ResetCache();
}

}  // namespace zyn
