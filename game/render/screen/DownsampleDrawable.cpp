#include "game/render/screen/DownsampleDrawable.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"

namespace zyn {
namespace {

constexpr float kHalfTexel = 0.5f;

IRenderDrawable* QueueDownsample(uint32_t mode, uint32_t passMask, float sortKey) {
  if (!EnsureScreenEffectShaderLib()) return nullptr;
  return QueueFrameDrawable<DownsampleDrawable>(passMask, sortKey, mode);
}

}  // namespace

Vector4 DownsampleConstants(int32_t width, int32_t height) {
  return {kHalfTexel / static_cast<float>(width), kHalfTexel / static_cast<float>(height), 1.0f, 0.0f};
}

void DownsampleDrawable::Draw(uint32_t, IRenderDrawable*) {
  // Drawn on the device's thread: only the state the drawing keeps is read.
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  DeviceRenderStates& states = device->GetRenderStates();
  if (states.sceneColourTexture == nullptr || states.sceneDepthTexture == nullptr) return;
  IRenderSurface* destination = states.boundDepthTarget != nullptr ? states.boundDepthTarget : states.boundColourTarget;
  if (destination == nullptr || destination->GetWidth() <= 0 || destination->GetHeight() <= 0) return;
  states.ApplyBlend(kBlendWord, kAlphaReference, 0);
  states.ApplyColourWriteMask(states.boundColourTarget != nullptr ? DeviceRenderStates::kAllChannels : 0);
  constants = DownsampleConstants(destination->GetWidth(), destination->GetHeight());
  if (RenderMode == kRenderModeD3D11 && states.boundColourTarget != nullptr)
    states.RecordReducedTexture(mode == kDepthMode, states.boundColourTarget->GetRenderTexture(),
                                device->GetFrameIndex());
}

IRenderDrawable* QueueDownsampleDepth(uint32_t passMask, float sortKey) {
  return QueueDownsample(DownsampleDrawable::kDepthMode, passMask, sortKey);
}

IRenderDrawable* QueueDownsampleColor(uint32_t passMask, float sortKey) {
  return QueueDownsample(DownsampleDrawable::kColourMode, passMask, sortKey);
}

}  // namespace zyn
