// What the render-state drawables change reaches the Direct3D 11 state manager and the
// drawing scene at their point of the pass: supersampling is the scene drawing into the
// device's super-sampled (alternate) targets, the bloom's destination alpha the scene
// protecting its alpha channel.
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {

void PCDX11RenderDevice::ApplyRenderStates(uint32_t changes) {
  PCDX11StateManager* states = GetManager() != nullptr ? GetManager()->GetStateManager() : nullptr;
  if (states == nullptr) return;
  const DeviceRenderStates& kept = GetRenderStates();
  if ((changes & RenderStateChange::kBlendSourceAlpha) != 0)
    states->SetAlphaOverride(kept.lockBlendSourceAlpha, kept.forcedAlphaSourceFactor);
  if ((changes & RenderStateChange::kOffscreenAlphaAdditive) != 0) states->SetAdditiveOverride(kept.offscreenAlphaAdditive);
  if (PCDX11Scene* scene = GetDrawingScene()) {
    if ((changes & RenderStateChange::kSupersampling) != 0) scene->UseAlternateTargets(kept.supersampling);
    if ((changes & RenderStateChange::kDestinationAlpha) != 0) scene->SetProtectAlpha(kept.useDestinationAlphaForBloom);
  }
  if ((changes & RenderStateChange::kBlend) != 0) {
    // The kept word is what the drawables left after their own lock; it replaces the state
    // manager's, whose lock then follows theirs.
    states->LockBlendState(false);
    states->SetBlendMode(kept.blendWord, kept.alphaReference, kept.blendFactorColour);
    states->LockBlendState(kept.blendLocked);
  }
  if ((changes & RenderStateChange::kColourWrite) != 0) {
    states->SetAllowedColorWriteMask(kept.forcedColourWriteMask);
    states->SetColorWriteMask(kept.colourWriteMask);
  }
  // The kept record already honours the stencil lock.
  if ((changes & RenderStateChange::kStencil) != 0) states->SetStencilRecord(kept.stencil);
  if ((changes & RenderStateChange::kClipPlanes) != 0) states->SetClipPlaneEnabled(kept.clipPlaneEnable != 0);
  if ((changes & RenderStateChange::kDepthBias) != 0) {
    states->LockDepthBias(false);
    states->SetDepthBias(kept.depthBias);
    states->LockDepthBias(kept.depthBiasLocked);
  }
  // A held depth state replaces the drawables' own until it is let go.
  if ((changes & RenderStateChange::kDepthState) != 0) {
    states->LockDepthState(false);
    if (kept.depthLocked) {
      states->SetDepthState(static_cast<int32_t>(kept.depthComparison), kept.depthWrite);
      states->LockDepthState(true);
    }
  }
  // Materials read the global slots as they bind: those already bound must bind again.
  if ((changes & (RenderStateChange::kCachedState | RenderStateChange::kGlobalTextures)) != 0)
    InvalidateMaterialBinding();
}

}  // namespace zyn
