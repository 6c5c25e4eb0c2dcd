/*
 * Gives screen effects two hooks into the render device: a drawable that runs other passes of the
 * current scene when its turn comes, and an entry in the device's list of used surfaces. Both do
 * nothing when there is no device.
 */
#include "game/render/screen/ScreenEffectFrame.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/passes/ExecuteRenderPassesDrawable.h"
#include "engine/render/scene/CommonScene.h"
#include "game/render/screen/QueueFrameDrawable.h"

namespace zyn {

IRenderDrawable* QueueExecutePasses(uint32_t passesToRun, uint32_t passMask, float sortKey) {
  CommonRenderDevice* device = g_renderDevice;
  // The cast also gives null for no current scene or one of another type, and then nothing is
  // queued.
  auto* scene = device != nullptr ? dynamic_cast<CommonScene*>(device->GetCurrentScene()) : nullptr;
  if (scene == nullptr) return nullptr;
  // The pass lists are taken from the scene current at queue time, not at draw time.
  return QueueFrameDrawable<ExecuteRenderPassesDrawable>(passMask, sortKey, device, device->GetHeldObjects(),
                                                         scene->GetPassLists(), passesToRun, sortKey);
}

void RegisterTargetUse(IRenderSurface* target, uint32_t /*useCode*/) {
  if (target != nullptr && g_renderDevice != nullptr) g_renderDevice->AddSurfaceUsed(target);
}

}  // namespace zyn
