// The reflection pass of the render front: the scene seen by the mirrored camera of the
// view's registered plane, drawn into a small target that global texture 0 then carries.

#include <limits>

#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderHost.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

constexpr uint32_t kReflectionTextureSlot = 0;
/// Per-frame targets sized in pixels, with the device's default formats.
constexpr uint32_t kReflectionTargetFlags = 25;
constexpr uint32_t kReflectionSceneFlags = 128;
constexpr int32_t kReflectionDrawMaskSet = 1;
constexpr uint32_t kReflectionBindPasses = 0xFFFFFFFFu;
constexpr float kBeforeTheSurfaces = -std::numeric_limits<float>::max();
/// Hair quality and the super-sampling modes that leave the reflection in another target.
constexpr int32_t kHairQualityWithCopy = 1;
constexpr int32_t kLastPlainAntiAliasMode = 1;

bool ReflectionNeedsCopy() {
  if (RenderMode != kRenderModeD3D11) return false;
  IPCDeviceManager* manager = GetDeviceManager();
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  return settings != nullptr && settings->hairQuality == kHairQualityWithCopy &&
         settings->antiAliasingMode > kLastPlainAntiAliasMode;
}

}  // namespace

void GameRenderFront::RenderReflection(CommonRenderDevice& device, GameRenderView& view) {
  ReflectionPlaneState& reflection = reflection_;
  DeviceRenderStates& states = device.GetRenderStates();
  if (reflection.planeCount == 0) {
    states.SetGlobalTexture(kReflectionTextureSlot, nullptr);
    return;
  }
  reflection.rendering = 1;
  GameViewParams params = view.params;
  params.viewMatrix = reflection.mirroredCamera;
  params.previousViewMatrix = reflection.mirroredCamera;
  params.clipPlane = reflection.plane;
  params.clipPlaneOn = 1;
  params.clearAlphaOff = 0;
  const auto side = static_cast<uint32_t>(reflection.TargetSide());
  IRenderSurface* depth = device.CreateDepthBuffer(side, side, kReflectionTargetFlags, 0);
  IRenderSurface* colour = device.CreateRenderTarget(side, side, kReflectionTargetFlags, 0);
  const int32_t previousMaskSet = drawMaskSet_;
  if (colour != nullptr && BeginParamsScene(device, params, kReflectionSceneFlags, colour, depth)) {
    SetSceneDrawMasks(kReflectionDrawMaskSet);
    ++totals_.reflectionPasses;
    totals_.reflectiveSurfaces += static_cast<uint64_t>(reflection.planeCount);
    ScreenRenderMgr::SetReflectionPassActive(true);
    if (view.screenEffects != nullptr) view.screenEffects->Update(0.0f, view.camera, view.cameraSettings);
    GetGameRenderHost().DrawReflectedWorld(view.cameraSettings, reflection.surfaceIds, reflection.planeCount);
    if (view.screenEffects != nullptr) view.screenEffects->Render(0.0f, view.camera, view.cameraSettings);
    if (ReflectionNeedsCopy())
      QueueCopyRenderTarget(colour, device.GetSceneColorTarget(), ScreenRenderMgr::GetColourPassMask(), kInQueueOrder);
    device.EndScene();
    // The drawing side clears the global textures as it starts the frame: the view's scene
    // binds the reflection at its own point, ahead of the surfaces that read it.
    QueueBindGlobalTexture(kReflectionTextureSlot, colour->GetRenderTexture(), kReflectionBindPasses, kBeforeTheSurfaces);
    // The view's own scene goes on with its own masks.
    SetSceneDrawMasks(previousMaskSet);
  } else {
    states.SetGlobalTexture(kReflectionTextureSlot, nullptr);
  }
  ScreenRenderMgr::SetReflectionPassActive(false);
  reflection.planeCount = 0;
  reflection.rendering = 0;
}

}  // namespace zyn
