// The drawing steps of a Direct3D 11 frame on the render side: the state manager's frame, the
// frame constants, the light data (with the draw records of the lights the frame's views
// listed, and the casters queued for them), then for each sub-frame its shadow atlas and its
// scenes (once per eye under stereo), and the resolve onto the back buffer.
#include <bit>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/frame/PCDX11LightDataTexture.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/IRenderScene.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {

namespace {

constexpr uint32_t kMillisecondsWrap = 1000000;
constexpr float kMillisecondsToSeconds = 0.001f;
constexpr float kFrameFirstValues[4] = {3.0f, 0.0f, 500.0f, 500.0f};
constexpr uint32_t kLightDataSlot = 15;
constexpr int32_t kDrawLeftEye = 2;
constexpr int32_t kDrawRightEye = 1;
/// The drawable types the device registers first: models, terrain, primitives.
constexpr uint16_t kModelType = 1;
constexpr uint16_t kTerrainType = 2;
constexpr uint16_t kPrimitiveType = 3;

}  // namespace

void PCDX11RenderDevice::DrawFrame() {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  states->BeginFrame();
  WriteFrameConstants();
  UploadLightData();
  framesRendered_.fetch_add(1, std::memory_order_relaxed);
  const bool stereo = states->IsStereo();
  const int32_t stereoMode = GetManager()->GetStereoMode(nullptr);
  platform::d3d::VendorLibraries& vendors = platform::d3d::GetVendorLibraries();
  for (const PCDX11SubFrame* subFrame = drawSubFrames_; subFrame != nullptr; subFrame = subFrame->next) {
    RunPreDrawList();
    DrawShadowAtlas();
    constantBufferPool_->RecycleAll();
    if (stereo) {
      states->SetFirstEye(true);
      states->MarkProjectionChanged();
      if (stereoMode == kStereoNvidia) vendors.NvStereoSetActiveEye(GetManager()->GetNvStereoHandle(), kDrawLeftEye);
      DrawSubFrameScenes(*subFrame);
      ResolveStereo(true);
      states->SetFirstEye(false);
      states->MarkProjectionChanged();
      if (stereoMode == kStereoNvidia) vendors.NvStereoSetActiveEye(GetManager()->GetNvStereoHandle(), kDrawRightEye);
    }
    DrawSubFrameScenes(*subFrame);
    SetStateWord(0, 0);
  }
  states->EndFrame();
  states->SetRenderTargets(PCDX11TargetPair{}, false);
  if (stereo) {
    ResolveStereo(false);
  } else {
    ResolveMono();
  }
  states->ClearConstantBindings();
}

void PCDX11RenderDevice::WriteFrameConstants() {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  const float time[4] = {static_cast<float>(drawTotalMilliseconds_ % kMillisecondsWrap) * kMillisecondsToSeconds,
                         drawFrameSeconds_, 0.0f, 0.0f};
  states->SetUberRegister(kUberFrame, kFrameTimeRegister, time);
  states->SetUberRegister(kUberFrame, kFrameFirstRegister, kFrameFirstValues);
}

void PCDX11RenderDevice::UploadLightData() {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  if (lightData_ == nullptr) return;  // made by the BeginFrame that opened the frame
  lightManager_->BeginFrame(GetSecondFrameArena(), drawTotalMilliseconds_, true);
  MakeFrameLightRecords();
  lightData_->Upload(lightManager_->GetFalloffTexels(), lightManager_->GetFalloffRowCount(), drawFog_.scenes,
                     drawFog_.count);
  drawFog_ = PCDX11FogScenes{};
  lightManager_->ClearFalloffDirty();
  states->GetStage(kStagePixel).SetTexture(kLightDataSlot, &lightData_->GetTexture(), kLargestFilterCode, false, false);
}

void PCDX11RenderDevice::SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA,
                                           uintptr_t wordB, uint32_t limit, uint32_t mirrorFlags) {
  CommonRenderDevice::SetViewSubmission(enable, array, count, wordA, wordB, limit, mirrorFlags);
  // The light array and the shadow-light array (its pointer and count in the two words).
  buildLights_->Add(static_cast<IRenderLight* const*>(array), count);
  buildLights_->Add(reinterpret_cast<IRenderLight* const*>(wordA), static_cast<uint32_t>(wordB));
}

bool PCDX11RenderDevice::QueueShadowCaster(PCDX11RenderLight* light, IRenderDrawable* drawable, uint32_t cascades) {
  LinearArena* arena = GetFrameArena();
  return light != nullptr && drawable != nullptr && arena != nullptr &&
         buildLights_->AddCaster(light, drawable, cascades, *arena);
}

void PCDX11RenderDevice::MakeFrameLightRecords() {
  // A frame whose views listed no lights keeps the levels its drawables set.
  if (drawLights_->count != 0 || drawLights_->refused != 0) {
    // Directional lights fit their cascades to the frame's first scene.
    IRenderScene* scene = nullptr;
    if (drawSubFrames_ != nullptr && drawSubFrames_->scenes.head != nullptr)
      scene = dynamic_cast<IRenderScene*>(drawSubFrames_->scenes.head->drawable);
    lightManager_->SetCurrentScene(scene);
    lightManager_->SetCurrentLights(drawLights_->lights, drawLights_->count, nullptr, 0, kAllCasterBits);
    lightManager_->SetCurrentScene(nullptr);
    lightManager_->CountUnrecordedLights(drawLights_->refused);
  }
  // Casters reach the lights drawn this frame; a light without a record casts nothing.
  LinearArena* arena = lightManager_->GetFrameArena();
  for (const PCDX11FrameLights::Caster* caster = drawLights_->casters; caster != nullptr && arena != nullptr;
       caster = caster->next) {
    caster->light->AddShadowCaster(caster->drawable, caster->cascades, *arena);
  }
  drawLights_->Clear();
}

bool PCDX11RenderDevice::QueuePreDraw(IRenderDrawable* drawable) {
  if (drawable == nullptr || GetFrameArena() == nullptr) return false;
  if (buildPreDraw_.arena == nullptr) buildPreDraw_.arena = GetFrameArena();
  return buildPreDraw_.Append(drawable);
}

void PCDX11RenderDevice::RunPreDrawList() {
  DrawPreDrawList(drawPreDraw_);
  drawPreDraw_ = PassBucket{};
}

void PCDX11RenderDevice::DrawSubFrameScenes(const PCDX11SubFrame& subFrame) {
  IRenderDrawable* previous = nullptr;
  for (const PassNode* node = subFrame.scenes.head; node != nullptr; node = node->next) {
    if (node->drawable == nullptr) continue;
    node->drawable->Draw(0, previous);
    previous = node->drawable;
  }
}

void PCDX11RenderDevice::CountSceneDraws(const PassDrawableLists& lists, uint32_t executedMask) {
  drawTotals_.passesRun += static_cast<uint64_t>(std::popcount(executedMask));
  for (uint32_t pass = 0; pass < PassDrawableLists::kPassCount; ++pass) {
    if ((executedMask >> pass & 1u) == 0 || !lists.HasPass(pass)) continue;
    for (const PassNode* node = lists.BucketOf(pass).head; node != nullptr; node = node->next) {
      if (node->drawable == nullptr) continue;
      ++drawTotals_.drawables;
      switch (node->drawable->type) {
        case kModelType: ++drawTotals_.models; break;
        case kTerrainType: ++drawTotals_.terrain; break;
        case kPrimitiveType: ++drawTotals_.primitives; break;
        default: break;
      }
    }
  }
}

PCDX11DrawTotals PCDX11RenderDevice::GetDrawTotals() const { return drawTotals_; }

}  // namespace zyn
