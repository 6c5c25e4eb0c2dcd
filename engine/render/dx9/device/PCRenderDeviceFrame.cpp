// The Direct3D 9 device's frame routine: at the end of each frame the scenes the frame
// queued are drawn inside one Direct3D scene, after the frame-time constants and the light
// table (after the frame's pre-draw list), each after its shadow maps (directional cascades
// fitted to its view) and the newest shader warm-up request; in borderless full screen the
// frame is then copied onto the back buffer, and every sampler and the target are unbound. A lost device or a refused frame draws
// nothing; the frame event is set as soon as the frame's data has been taken over.
// The views' submitted lights join their scenes' light views, and the frame's queued terrain draws
// become drawables before the scenes draw.
#include <cstdint>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainDrawRequest.h"
#include "engine/render/lights/CascadeBounds.h"
#include "engine/render/lights/CommonRenderLight.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

namespace {
/// Registers of (milliseconds modulo 1,000,000 x 0.001, the frame's seconds, 0, 0).
constexpr uint32_t kFrameTimePixelRegister = 25;
constexpr uint32_t kFrameTimeVertexRegister = 23;
constexpr uint32_t kFrameTimeWrap = 1000000;
constexpr float kSecondsPerMillisecond = 0.001f;
constexpr uint32_t kSamplerCount = 16;

/// The half perimeter the shadow budget compares views by; 0 without a target.
uint32_t HalfPerimeterOf(const IRenderSurface* target) {
  if (target == nullptr || target->GetWidth() <= 0 || target->GetHeight() <= 0) return 0;
  return static_cast<uint32_t>(target->GetWidth() + target->GetHeight()) / 2;
}
}  // namespace

void PCRenderDevice::RenderSceneShadowMaps(const PCScene& scene) {
  CascadeView cascades{};
  const bool hasCascades = CommonRenderLight::GetCascadeView(&scene, &cascades);
  shadowTiles_->SetCascadeView(hasCascades ? &cascades : nullptr);
  const PCRenderContext* context = GetCurrentContext();
  const uint32_t viewSize = HalfPerimeterOf(scene.GetColorTarget());
  const uint32_t mainSize = context != nullptr ? HalfPerimeterOf(context->GetDefaultTargets().screen) : viewSize;
  const Matrix& camera = *scene.GetCameraMatrix();
  lightManager_->SetDrawnView(scene.GetLightView());
  lightManager_->RenderShadowMaps(viewSize, mainSize, Vector4{camera.m[3][0], camera.m[3][1], camera.m[3][2], 1.0f});
  lightManager_->SetDrawnView(nullptr);
  shadowTiles_->SetCascadeView(nullptr);
}

void PCRenderDevice::SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA,
                                       uintptr_t wordB, uint32_t limit, uint32_t mirrorFlags) {
  CommonRenderDevice::SetViewSubmission(enable, array, count, wordA, wordB, limit, mirrorFlags);
  const auto* scene = dynamic_cast<const PCScene*>(GetCurrentScene());
  // Only the scene's own view takes them: one opened inside it since is not the scene's.
  if (scene == nullptr || scene->GetLightView() == nullptr || scene->GetLightView() != lightManager_->GetCurrentView()) {
    return;
  }
  const auto admit = [this](IRenderLight* const* lights, uint32_t n) {
    if (lights == nullptr) return;
    std::vector<PCRenderLight*> own;
    own.reserve(n);
    for (uint32_t i = 0; i < n; ++i) own.push_back(dynamic_cast<PCRenderLight*>(lights[i]));
    lightManager_->AddViewLights(own.data(), n);
  };
  admit(static_cast<IRenderLight* const*>(array), count);
  admit(reinterpret_cast<IRenderLight* const*>(wordA), static_cast<uint32_t>(wordB));
}

void PCRenderDevice::QueueTerrainDraw(PCTerrainDrawRequest* request, uint32_t droppedLights) {
  request->next = terrainDraws_;
  terrainDraws_ = request;
  counts_.terrainLightsDropped += droppedLights;
}

void PCRenderDevice::BuildQueuedTerrainDraws() {
  const PCTerrainDrawRequest* head = terrainDraws_;
  terrainDraws_ = nullptr;
  counts_.terrainDrawables += BuildTerrainDrawRequests(*this, head).drawables;
}

bool PCRenderDevice::QueuePreDraw(IRenderDrawable* drawable) {
  if (drawable == nullptr || !IsInFrame() || preDraw_.arena == nullptr) return false;
  return preDraw_.Append(drawable);
}

int32_t PCRenderDevice::RenderFrame(bool skipped) {
  SetDrawingFrame(true);
  frameEvent_.Signal();
  PCDeviceManager* manager = GetManager();
  platform::d3d::Device9* d3d = manager->GetDevice();
  PCStateManager* states = manager->GetStateManager();
  if (!skipped && manager->GetStatus() == 0 && d3d != nullptr && states != nullptr && d3d->BeginScene() >= 0) {
    const float frameTime[4] = {
        static_cast<float>(GetTotalMilliseconds() % kFrameTimeWrap) * kSecondsPerMillisecond, GetFrameSeconds(), 0.0f,
        0.0f};
    DrawPreDrawList(preDraw_);
    states->SetPixelShaderConstants(kFrameTimePixelRegister, frameTime, 1);
    states->SetVertexShaderConstants(kFrameTimeVertexRegister, frameTime, 1);
    lightManager_->UploadLightTable();
    for (const PassNode* node = frameScenes_.head; node != nullptr; node = node->next) {
      if (const auto* scene = dynamic_cast<const PCScene*>(node->drawable)) RenderSceneShadowMaps(*scene);
      ServeShaderWarmUp();
      node->drawable->Draw(0, nullptr);
      ++counts_.scenesDrawn;
    }
    if (PCRenderContext* context = GetCurrentContext(); context != nullptr) CopyFrameToBackBuffer(*context);
    for (uint32_t sampler = 0; sampler < kSamplerCount; ++sampler) states->SetTexture(sampler, nullptr, 0, 0.0f);
    states->SetRenderTargets(nullptr, nullptr, nullptr, nullptr, 0);
    states->ApplyViewport(false);
    d3d->EndScene();
    ++counts_.framesDrawn;
  }
  // The next frame's start refuses a frame once the device has stayed lost too long.
  if (PCRenderContext* context = GetCurrentContext(); context != nullptr) {
    context->SetLostFrames(manager->GetStatus() == kD3D9StatusLost ? context->GetLostFrames() + 1 : 0);
  }
  SetDrawingFrame(false);
  return -1;
}

}  // namespace zyn
