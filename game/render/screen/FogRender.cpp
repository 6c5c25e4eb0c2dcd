/*
 * Queues a two-draw fog for the colour pass: a quad near the far distance stamps the stencil, then
 * a full-screen quad fogs the pixels without the stamp. Render itself only queues; each draw and
 * state change goes into the fog pass under its own sort key. The steps are therefore ordered by
 * their numbers and not by the order of the calls. The alpha, channel and stencil states set up
 * for the fog draw are put back by later steps.
 */
#include "game/render/screen/FogRender.h"

#include <cstring>

#include "engine/core/math/Vector.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"

namespace zyn {
namespace {

// The render core runs greater keys first: with a negative unit, the steps run in rising order.
constexpr float kKeyUnitPerFar = -1000000.0f;
// Each value is multiplied by a negative unit to make a key, so a lower step runs earlier. At a
// far distance of 1000 the unit is -1e9, which puts step 2 at -2e9, ahead of step 5 at -5e9.
enum FogStep : uint32_t {
  kMarkFarPlane = 2,
  kStopDestAlpha = 3,
  kWriteAllChannels = 4,
  kDrawFog = 5,
  kWriteColourOnly = 6,
  kResumeDestAlpha = 7,
  kResetStencil = 8,
  kStopSupersampling = 11,
  kPrepareTargets = 23,
};
constexpr float kPrepareKeyStepShare = 1.0f / 20.0f;
constexpr uint32_t kAllChannels = 15;
constexpr uint32_t kColourChannels = 7;
// "AntiAliasingMode" above this super-samples and needs its own reduced targets.
constexpr int32_t kLastPlainAntiAliasing = 1;
constexpr int32_t kSceneSource = 0;

// The block holds a pointer to stencilWords and not a copy, so the caller's vector has to outlive
// the block's use.
MaterialParamBlock StencilledBlock(const StencilRecord& stencil, Vector4* stencilWords) {
  MaterialParamBlock block = {};
  block.secondFloat = 1.0f;
  static_assert(sizeof(StencilRecord) == sizeof(Vector4));
  memcpy(stencilWords, &stencil, sizeof(stencil));
  block.extraVector = stencilWords;
  return block;
}

}  // namespace

void FogRender::Render(float, const CameraState&, int32_t, ScreenRenderMgr& manager, uint32_t passMask) {
  if (passMask != ScreenRenderMgr::GetColourPassMask()) return;
  const SceneCamera camera = GetCurrentSceneCamera();
  const float k = kKeyUnitPerFar * camera.farDistance;
  const auto key = [k](uint32_t step) { return static_cast<float>(step) * k; };
  ClearCurrentLights();

  IPCDeviceManager* deviceManager = GetDeviceManager();
  const bool nvidia = deviceManager != nullptr && deviceManager->IsNvidiaAdapter();
  // Near 1 and far 1000 give 999 * 0.99 - 0.02 = 988.99, or 949.03 with the NVIDIA share.
  const float depth =
      (camera.farDistance - camera.nearDistance) * (nvidia ? kNvidiaMarkShare : kMarkShare) - kMarkPullIn;
  Vector4 markWords;
  const MaterialParamBlock mark = StencilledBlock(kFogMarkStencil, &markWords);
  DrawScreenQuadAtDepth(ScreenEffectMaterial(kFogFarPlaneMarkMaterial), &mark, depth, false, kFogPassMask,
                        key(kMarkFarPlane));
  QueueSetUseDestAlphaForBloom(false, kFogPassMask, key(kStopDestAlpha));
  QueueSetColorWriteModeUnlocked(kAllChannels, kFogPassMask, key(kWriteAllChannels));

  Vector4 testWords;
  MaterialParamBlock fog = StencilledBlock(kFogTestStencil, &testWords);
  const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
  // Without a scene the position stays at the zeros the block starts with.
  if (scene != nullptr) scene->GetCameraPosition(&fog.vectors[0]);
  fog.vectors[0].w = 0.0f;
  DrawScreenQuad(ScreenEffectMaterial(kFogMaterial), &fog, 0.0f, false, kFogPassMask, key(kDrawFog));

  QueueSetColorWriteModeUnlocked(kColourChannels, kFogPassMask, key(kWriteColourOnly));
  QueueSetUseDestAlphaForBloom(true, kFogPassMask, key(kResumeDestAlpha));
  QueueSetStencilUnlocked(kDefaultStencil, kFogPassMask, key(kResetStencil));
  if (RenderMode == kRenderModeD3D11) QueueToggleSSAA(false, kFogPassMask, key(kStopSupersampling));

  const RenderDeviceSettings* settings = deviceManager != nullptr ? deviceManager->GetSettings() : nullptr;
  // The spacing handed on is a twentieth of a unit and keeps its negative sign, so it also counts
  // downwards.
  if (settings != nullptr && settings->antiAliasingMode > kLastPlainAntiAliasing)
    manager.PrepareTargets(kSceneSource, static_cast<int32_t>(kFogPassMask), key(kPrepareTargets), k * kPrepareKeyStepShare);
}

}  // namespace zyn
