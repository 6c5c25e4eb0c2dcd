#include "game/render/screen/BloomRender.h"

#include <algorithm>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/ScreenQuads.h"
#include "game/render/ShaderConstants.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

// The eighth-size targets need a scene at least this large on each side.
constexpr uint32_t kSmallestScene = 8;
constexpr Vector4 kFirstComponent = {1.0f, 0.0f, 0.0f, 0.0f};
enum CompositeSlot : uint32_t { kQuarterSlot = 0, kEighthSlot = 1, kShaftSlot = 3 };

MaterialParamBlock Block(RenderTexture* texture0) {
  MaterialParamBlock block = {};
  block.textures[0] = texture0;
  block.secondFloat = 1.0f;
  return block;
}

RenderTexture* TargetTexture(IRenderSurface* surface) { return surface != nullptr ? surface->GetRenderTexture() : nullptr; }

// c0 of a threshold ramp: a slope and offset from low to high, none for an empty ramp.
Vector4 ThresholdRamp(float low, float high) {
  if (!(high > low)) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float r = 1.0f / (high - low);
  return {r, -low * r, 0.0f, 0.0f};
}

}  // namespace

void BloomRender::GatherSettings(int32_t streamUnitId) {
  const StreamUnit* unit = FindStreamUnit(streamUnitId);
  const auto* environment = unit != nullptr ? reinterpret_cast<const UnitEnvironment*>(unit->partSettings) : nullptr;
  settings_ = environment != nullptr ? ReadBloomBlock(environment->bloom) : BloomSettings{};
  RecomputeBloomFlags(settings_);
  tone_ = ComputeToneMapConstants(settings_);
}

void BloomRender::Render(float, const CameraState&, int32_t streamUnitId, ScreenRenderMgr&, uint32_t passMask) {
  if (passMask != ScreenRenderMgr::GetColourPassMask()) return;
  GatherSettings(streamUnitId);
  SetRegister7W(settings_.sharedShaderValue);
  const bool runChain = !ScreenRenderMgr::IsReflectionPassActive() && !ScreenRenderMgr::IsPostProcessDisabled() &&
                        (settings_.bloomEnabled != 0 || settings_.toneMapEnabled != 0);
  CommonRenderDevice* device = g_renderDevice;
  IRenderSurface* scene = device != nullptr ? device->GetSceneColorTarget() : nullptr;
  if (!runChain || scene == nullptr) return;
  const auto width = static_cast<uint32_t>(std::max(scene->GetWidth(), 0));
  const auto height = static_cast<uint32_t>(std::max(scene->GetHeight(), 0));
  if (width < kSmallestScene || height < kSmallestScene) return;
  brightTarget_ = bloomQuarter_ = bloomEighth_ = shaftTarget_ = nullptr;
  BrightPass(width, height, passMask);
  BloomChain(width, height, passMask);
  Composite(passMask);
}

void BloomRender::BrightPass(uint32_t width, uint32_t height, uint32_t passMask) {
  ClearCurrentLights();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float w4 = static_cast<float>(width >> 2), h4 = static_cast<float>(height >> 2);
  const float* bright = settings_.brightParams;
  const float scale = tone_.exposureScale;
  MaterialParamBlock params = Block(nullptr);  // the material reads the bound scene copy
  params.vectors[0] = {-1.0f / w, -1.0f / h, 1.0f / w, 1.0f / h};
  params.vectors[1] = {sunScreenX_, sunScreenY_, bright[2], ReciprocalOrZero(bright[3])};
  params.vectors[2] = {std::max(bright[1], bright[4]) * scale, bright[1] * scale, bright[0], 0.0f};
  params.vectors[3] = {0.5f / w4, 0.5f / h4, h4 / w4, 0.0f};
  QueueBindBackBuffer(passMask, kInQueueOrder);
  brightTarget_ = DrawToNewTarget(ScreenEffectMaterial(kBrightPassMaterial), &params, width >> 2, height >> 2,
                                  passMask, nullptr);
  QueueUnbindBackBuffer(passMask, kInQueueOrder);
}

void BloomRender::BloomChain(uint32_t width, uint32_t height, uint32_t passMask) {
  if (brightTarget_ == nullptr) return;
  ClearCurrentLights();
  const uint32_t w4 = width >> 2, h4 = height >> 2, w8 = width >> 3, h8 = height >> 3;
  const float qx = 0.5f / static_cast<float>(w4), qy = 0.5f / static_cast<float>(h4);
  MaterialParamBlock down = Block(TargetTexture(brightTarget_));
  down.vectors[0] = {-qx, -qy, qx, qy};
  down.vectors[1] = {settings_.bloomIntensity, 0.0f, 0.0f, 0.0f};
  IRenderSurface* eighth = DrawToNewTarget(ScreenEffectMaterial(kDownsampleMaterial), &down, w8, h8, passMask, nullptr);

  Material* threshold = ScreenEffectMaterial(kThresholdMaterial);
  MaterialParamBlock quarterRamp = Block(TargetTexture(brightTarget_));
  quarterRamp.vectors[0] = ThresholdRamp(settings_.quarterThresholdLow, settings_.quarterThresholdHigh);
  brightTarget_ = DrawToNewTarget(threshold, &quarterRamp, w4, h4, passMask, brightTarget_);
  MaterialParamBlock eighthRamp = Block(TargetTexture(eighth));
  eighthRamp.vectors[0] = ThresholdRamp(settings_.eighthThresholdLow, settings_.eighthThresholdHigh);
  IRenderSurface* eighthThreshold = DrawToNewTarget(threshold, &eighthRamp, w8, h8, passMask, eighth);

  Material* blur = ScreenEffectMaterial(kBloomBlurMaterial);
  const float quarterSigma = settings_.quarterBlurSigma, eighthSigma = settings_.eighthBlurSigma;
  bloomQuarter_ = SeparableBlur(brightTarget_, blur, w4, h4, passMask, quarterSigma,
                                quarterSigma * settings_.quarterBlurVerticalScale, false, kFirstComponent,
                                kFirstComponent);
  bloomEighth_ = SeparableBlur(eighthThreshold, blur, w8, h8, passMask, eighthSigma,
                               eighthSigma * settings_.eighthBlurVerticalScale, false, kFirstComponent,
                               kFirstComponent, 0, 0, 0, true);
}

void BloomRender::Composite(uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  // The chain left its last blur target bound: the composite goes back over the scene.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, passMask,
                             kInQueueOrder);
  QueueEvictRenderTarget(brightTarget_, passMask, kInQueueOrder);
  MaterialParamBlock params = Block(TargetTexture(bloomQuarter_));
  params.textures[kEighthSlot] = TargetTexture(bloomEighth_);
  params.textures[kShaftSlot] = TargetTexture(shaftTarget_);
  static_assert(kQuarterSlot == 0);
  params.vectors[0] = {settings_.bloomTint[0], settings_.bloomTint[1], settings_.bloomTint[2], 0.0f};
  params.vectors[2] = kFirstComponent;
  const bool toneMap = settings_.toneMapEnabled != 0;
  if (toneMap) {
    QueueBindBackBuffer(passMask, kInQueueOrder);
    QueueSetBlendMode(kCompositeBlendWord, 0, 0, passMask, kInQueueOrder);
    params.vectors[1] = tone_.t0;
    params.vectors[3] = tone_.t1;
    params.vectors[4] = tone_.t2;
  }
  DrawScreenQuad(ScreenEffectMaterial(toneMap ? kToneMappedCompositeMaterial : kCompositeMaterial), &params, 0.0f,
                 false, passMask, kInQueueOrder);
  for (IRenderSurface* read : {bloomQuarter_, bloomEighth_, shaftTarget_}) QueueEvictRenderTarget(read, passMask, kInQueueOrder);
  if (toneMap) {
    QueueRestoreBlendMode(passMask, kInQueueOrder);
    QueueUnbindBackBuffer(passMask, kInQueueOrder);
  }
  brightTarget_ = bloomQuarter_ = bloomEighth_ = shaftTarget_ = nullptr;
}

}  // namespace zyn
