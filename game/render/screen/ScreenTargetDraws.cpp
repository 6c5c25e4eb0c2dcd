/*
 * Chains full-screen draws on the global render device, each into a target made for it.
 * SeparableBlur fills one parameter block per direction and runs DrawToNewTarget twice, the second
 * draw sampling the first one's target. Target switch, draw and eviction share one sort key, so
 * the order of the calls here is the order of execution.
 */
#include "game/render/screen/ScreenTargetDraws.h"

#include "engine/render/DeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/GaussianWeights.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectTotals.h"

namespace zyn {
namespace {

// Nine equal taps add up to 1, which keeps the overall brightness: the centre and four on each
// side.
constexpr float kBoxTap = 1.0f / 9.0f;

void BlurWeights(float* weights, float sigma, bool box) {
  if (box) {
    for (uint32_t i = 0; i < kBlurTaps; ++i) weights[i] = kBoxTap;
    return;
  }
  GaussianWeights(weights, kBlurTaps, sigma);
}

// One direction: the source in texture 0, the texel step in c0, the taps in c1 and c2.
MaterialParamBlock BlurPass(IRenderSurface* source, const Vector4& step, const float* weights, const Vector4& extra) {
  // The source is dereferenced, so it must not be null. The weights are copied into the block,
  // which lets the caller refill its array for the next pass.
  MaterialParamBlock block = {};
  block.textures[0] = source->GetRenderTexture();
  block.secondFloat = 1.0f;
  block.vectors[0] = step;
  block.vectors[1] = {weights[0], weights[1], weights[2], weights[3]};
  block.vectors[2] = {weights[4], 0.0f, 0.0f, 0.0f};
  block.vectors[3] = extra;
  return block;
}

}  // namespace

bool HighPrecisionTargetsUsable() {
  if (RenderMode != kRenderModeD3D11) return false;
  IPCDeviceManager* manager = GetDeviceManager();
  // A null manager leaves both settings and dx11 null, so the return below yields false without
  // dereferencing either.
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  const auto* dx11 = dynamic_cast<const PCDX11DeviceManager*>(manager);
  return settings != nullptr && settings->highPrecisionTargets && dx11 != nullptr && dx11->Has16BitBlending();
}

IRenderSurface* DrawToNewTarget(Material* material, const MaterialParamBlock* params, uint32_t width,
                                uint32_t height, uint32_t passMask, IRenderSurface* evictSource, uint32_t extraFlags,
                                uint32_t format, uint32_t format9) {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return nullptr;
  IRenderSurface* target = device->CreateRenderTarget(width, height, extraFlags | kNewTargetFlags,
                                                      RenderMode == kRenderModeD3D11 ? format : format9);
  // Leaving before the first queued call means a failed target changes no render target and leaves
  // evictSource unevicted.
  if (target == nullptr) return nullptr;
  CountEffectTargetMade();
  // The draw must follow the switch to land in the new target, and the eviction must come last
  // because the draw still samples that surface.
  device->AddSetRenderTarget(target, nullptr, 0, passMask, kInQueueOrder);
  DrawScreenQuad(material, params, 0.0f, false, passMask, kInQueueOrder);
  if (evictSource != nullptr) QueueEvictRenderTarget(evictSource, passMask, kInQueueOrder);
  return target;
}

IRenderSurface* SeparableBlur(IRenderSurface* source, Material* material, uint32_t width, uint32_t height,
                              uint32_t passMask, float sigmaH, float sigmaV, bool box, const Vector4& extraH,
                              const Vector4& extraV, uint32_t extraFlags, uint32_t format, uint32_t format9,
                              bool evictSource) {
  // A zero size would divide by zero in the texel steps.
  if (source == nullptr || width == 0 || height == 0) return nullptr;
  float weights[kBlurTaps];
  BlurWeights(weights, sigmaH, box);
  // The step is one texel of the new target, not of the source: a width of 640 gives 0.0015625 in
  // x and 0 in y.
  const MaterialParamBlock horizontal =
      BlurPass(source, {1.0f / static_cast<float>(width), 0.0f, 0.0f, 0.0f}, weights, extraH);
  IRenderSurface* across = DrawToNewTarget(material, &horizontal, width, height, passMask,
                                           evictSource ? source : nullptr, extraFlags, format, format9);
  if (across == nullptr) return nullptr;
  // The first pass's taps serve again when the sigmas match, and for a box blur, where sigma plays
  // no part.
  if (sigmaV != sigmaH && !box) GaussianWeights(weights, kBlurTaps, sigmaV);
  const MaterialParamBlock vertical =
      BlurPass(across, {0.0f, 1.0f / static_cast<float>(height), 0.0f, 0.0f}, weights, extraV);
  return DrawToNewTarget(material, &vertical, width, height, passMask, across, extraFlags, format, format9);
}

}  // namespace zyn
