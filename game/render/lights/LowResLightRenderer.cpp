/*
 * Queues the draws that fill two off-screen light buffers from up to three scene passes. Update
 * drops the previous frame's buffer pointers; Render then checks which passes hold draws, creates
 * the targets and queues set, clear, execute and restore commands for them. Those commands share
 * one pass mask and one sort value, so the order of the calls in Render matters. A buffer pointer
 * that is still null afterwards means that the buffer was not made this frame.
 */
#include "game/render/lights/LowResLightRenderer.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/SSAORender.h"
#include "game/render/screen/ScreenEffectFrame.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

constexpr uint32_t kNoStencil = 0;

// A pass that was never made has no draws.
bool PassEmpty(const IRenderScene& scene, int32_t pass) {
  return pass < 0 || scene.IsPassEmpty(static_cast<uint32_t>(pass));
}

// Pass 3 gives the mask 8. A pass that was never made gives 0 and so selects nothing; shifting by
// its negative index would be undefined.
uint32_t MaskOfPass(int32_t pass) { return pass >= 0 ? 1u << pass : 0u; }

}  // namespace

RenderTexture* LowResLightRenderer::HalfResTexture() const { return SurfaceTextureOf(halfResBuffer_); }
RenderTexture* LowResLightRenderer::SeparateTexture() const { return SurfaceTextureOf(separateBuffer_); }

void LowResLightRenderer::Update(float, const CameraState&, int32_t, ScreenRenderMgr&) {
  halfResBuffer_ = nullptr;
  separateBuffer_ = nullptr;
}

void LowResLightRenderer::Render(float, const CameraState&, int32_t, ScreenRenderMgr& manager, uint32_t passMask) {
  // The work belongs to the depth pass alone: running it for another mask as well would create and
  // fill the buffers again.
  if (passMask != ScreenRenderMgr::GetDepthPassMask()) return;
  CommonRenderDevice* device = g_renderDevice;
  const IRenderScene* scene = device != nullptr ? device->GetCurrentScene() : nullptr;
  if (scene == nullptr) return;
  const int32_t colourPass = CoLightingRenderer::LowResColorPass();
  const int32_t occlusionPass = SSAORender::GetSSAOPass();
  const int32_t separatePass = CoLightingRenderer::SeparatePass();
  const bool colourEmpty = PassEmpty(*scene, colourPass);
  const bool occlusionEmpty = PassEmpty(*scene, occlusionPass);
  const bool separateEmpty = PassEmpty(*scene, separatePass);
  if (colourEmpty && occlusionEmpty && separateEmpty) return;

  int32_t width = 0, height = 0;
  if (IRenderSurface* source = device->GetSceneColorTarget()) {
    width = source->GetWidth();
    height = source->GetHeight();
  } else {
    device->GetBackBufferSize(&width, &height);
  }
  // A negative size would turn into a huge unsigned one, so it is raised to 0 first. The halves
  // round down: 1921 x 1081 gives 960 x 540.
  const auto sourceWidth = static_cast<uint32_t>(width > 0 ? width : 0);
  const auto sourceHeight = static_cast<uint32_t>(height > 0 ? height : 0);
  const uint32_t w = sourceWidth / 2, h = sourceHeight / 2;

  // Made whenever any of the three passes has draws: the composite reads it either way.
  halfResBuffer_ = HighPrecisionTargetsUsable() ? device->CreateRenderTarget(w, h, kHighPrecisionFlags, kHighPrecisionFormat)
                                                : device->CreateRenderTarget(w, h, kPlainFlags, 0);
  device->AddSetRenderTarget(halfResBuffer_, manager.GetHalfResDepthBuffer(), 0, passMask, kInQueueOrder);
  // The colour draws below cannot write alpha, so without occlusion lights alpha keeps the opaque
  // value of this clear.
  device->AddClear(kClearColourOnly, passMask, kInQueueOrder, kOpaqueBlack, 1.0f, kNoStencil);
  if (!colourEmpty) {
    QueueSetColorWriteMode(kColourChannels, passMask, kInQueueOrder);
    QueueExecutePasses(MaskOfPass(colourPass), passMask, kInQueueOrder);
    QueueRestoreColorWriteMode(passMask, kInQueueOrder);
  }
  if (!occlusionEmpty) {
    // Blend mode and write mask are restored in the reverse of the order they are set. The
    // alpha-only mask keeps these draws from changing the colour laid down just before.
    QueueSetBlendMode(kOcclusionBlend, 0, 0, passMask, kInQueueOrder);
    QueueSetColorWriteMode(kAlphaChannel, passMask, kInQueueOrder);
    QueueExecutePasses(MaskOfPass(occlusionPass), passMask, kInQueueOrder);
    QueueRestoreColorWriteMode(passMask, kInQueueOrder);
    QueueRestoreBlendMode(passMask, kInQueueOrder);
  }
  // The half-resolution buffer is fully queued by now; separateBuffer_ keeps the null that Update
  // gave it.
  if (separateEmpty) return;
  // Full size, against the scene's own depth (the device keeps one scene target pair on both
  // back ends); the screen render manager sets the scene target back after every effect.
  separateBuffer_ = device->CreateRenderTarget(sourceWidth, sourceHeight, kPlainFlags, 0);
  device->AddSetRenderTarget(separateBuffer_, device->GetSceneDepthTarget(), 0, passMask, kInQueueOrder);
  device->AddClear(kClearColourOnly, passMask, kInQueueOrder, kTransparentBlack, 1.0f, kNoStencil);
  QueueSetBlendMode(kSeparateBlend, 0, 0, passMask, kInQueueOrder);
  QueueExecutePasses(MaskOfPass(separatePass), passMask, kInQueueOrder);
  QueueRestoreBlendMode(passMask, kInQueueOrder);
}

}  // namespace zyn
