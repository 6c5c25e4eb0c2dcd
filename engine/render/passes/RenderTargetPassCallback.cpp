/*
 * Binds a pass's colour and depth targets on the running back end and afterwards publishes the
 * target's texture in the scene's state words. Both steps reach the back end through the same
 * lookup and do without it when there is none.
 */
#include "engine/render/passes/RenderTargetPassCallback.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {

namespace {
// The binding of the back end that runs; null when none is chosen.
RenderTargetBinding* RunningTargetBinding() {
  if (RenderMode != kRenderModeD3D11 && RenderMode != kRenderModeD3D9) return nullptr;
  return g_renderDevice != nullptr ? &g_renderDevice->GetTargetBinding() : nullptr;
}
}  // namespace

void IRenderTargetPassCallback::BindTarget(const CommonScene* scene, IRenderSurface* colorTarget,
                                           IRenderSurface* depthBuffer, bool record) {
  if (record && scene != nullptr && scene->GetDepth() < kNestingSlots) {
    // Colour targets fill the first eight slots and depth buffers the next eight: a scene at depth
    // 2 uses slots 2 and 10.
    slots_[scene->GetDepth()] = colorTarget;
    slots_[scene->GetDepth() + kNestingSlots] = depthBuffer;
  }
  if (RenderTargetBinding* binding = RunningTargetBinding()) binding->BindTargets(colorTarget, depthBuffer);
}

void IRenderTargetPassCallback::PublishSceneTexture(CommonScene* scene, IRenderSurface* target, uint32_t wordIndex) {
  if (target == nullptr || scene == nullptr || wordIndex >= RenderStateBlock::kStateWordCount) return;
  scene->GetStateBlock()->stateWords[wordIndex] = reinterpret_cast<uintptr_t>(target->GetRenderTexture());
  // The state word changed without the back end's knowledge, so a cached material binding could
  // still hold the previous texture.
  if (RenderTargetBinding* binding = RunningTargetBinding()) binding->InvalidateMaterialBinding();
}

}  // namespace zyn
