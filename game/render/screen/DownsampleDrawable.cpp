/*
 * Draws the scene's depth or colour into whatever smaller target is bound when the drawable runs.
 * Queuing stores just the mode; the source textures, destination and size are read from the
 * device's state at draw time, so the target must be bound earlier in the same pass. On Direct3D
 * 11 the colour target's texture is then recorded as the frame's reduced depth or scene texture.
 */
#include "game/render/screen/DownsampleDrawable.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"

namespace zyn {
namespace {

constexpr float kHalfTexel = 0.5f;
// Direct3D 9 takes the texel offsets in c0, not in a constant buffer.
constexpr uint32_t kDownsampleD3D9ConstantRegister = 0;

IRenderDrawable* QueueDownsample(uint32_t mode, uint32_t passMask, float sortKey) {
  if (!EnsureScreenEffectShaderLib()) return nullptr;
  return QueueFrameDrawable<DownsampleDrawable>(passMask, sortKey, mode);
}

}  // namespace

// A 960 x 540 destination gives about 0.00052 and 0.00093. Both sizes must be above 0, which Draw
// checks before calling.
Vector4 DownsampleConstants(int32_t width, int32_t height) {
  return {kHalfTexel / static_cast<float>(width), kHalfTexel / static_cast<float>(height), 1.0f, 0.0f};
}

void DownsampleDrawable::Draw(uint32_t, IRenderDrawable*) {
  // Drawn on the device's thread: only the state the drawing keeps is read.
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || device->GetScreenEffectShaderLib() == nullptr) return;
  DeviceRenderStates& states = device->GetRenderStates();
  if (states.sceneColourTexture == nullptr || states.sceneDepthTexture == nullptr) return;
  // A bound depth target decides the size even when a colour target is bound too.
  IRenderSurface* destination = states.boundDepthTarget != nullptr ? states.boundDepthTarget : states.boundColourTarget;
  if (destination == nullptr || destination->GetWidth() <= 0 || destination->GetHeight() <= 0) return;
  const bool d3d11 = RenderMode == kRenderModeD3D11;
  states.ApplyBlend(kBlendWord, kAlphaReference, 0);
  // Direct3D 11 writes no colour into a depth-only destination.
  const bool writesColour = !d3d11 || states.boundColourTarget != nullptr;
  states.ApplyColourWriteMask(writesColour ? DeviceRenderStates::kAllChannels : 0);
  if (d3d11) states.ApplyStencil(DeviceRenderStates::kDefaultStencil);
  const int32_t width = destination->GetWidth();
  const int32_t height = destination->GetHeight();
  // Kept in a member, since the quad refers to the constants by pointer.
  constants = DownsampleConstants(width, height);

  ScreenEffectQuad quad;
  quad.program = mode;
  quad.constants = &constants;
  quad.constantVectors = 1;
  quad.constantRegister = d3d11 ? kScreenEffectConstantRegister : kDownsampleD3D9ConstantRegister;
  quad.textures[0] = states.sceneColourTexture;
  quad.textures[1] = states.sceneDepthTexture;  // slot 2 keeps the texture bound there
  // The quad has to replace the depth already in the target. Direct3D writes no depth with the
  // depth test off, so the test stays on with a comparison that passes everywhere.
  quad.depthComparison = kDepthCompareAlways;
  quad.depthWrite = true;
  if (d3d11) {
    quad.depthClipOff = true;
  } else {
    // Direct3D 9 gets the quad's corners in pixels, from 0, 0 to the destination's width and
    // height.
    quad.pixelCorners = true;
    quad.corners[0] = 0.0f;
    quad.corners[1] = 0.0f;
    quad.corners[2] = static_cast<float>(width);
    quad.corners[3] = static_cast<float>(height);
  }
  device->DrawScreenEffectQuad(quad);

  // A depth-only destination has no colour texture to record, so nothing is noted for it.
  if (d3d11 && states.boundColourTarget != nullptr)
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
