/*
 * Queues screen-space occlusion work during the depth pass and publishes what later shading reads:
 * a blurred target or the compute levels, plus strength, fade and texel parameters. Render first
 * resets those results, then gathers settings, and takes either the Direct3D 11 compute path or a
 * half-size pixel draw that SSAOBlur smooths in two steps. The registered pass and the active flag
 * live in one process-wide record behind the static getters. Everything is queued in call order,
 * so the order of calls is the order of drawing.
 */
#include "game/render/screen/SSAORender.h"

#include <algorithm>
#include <iterator>

#include "engine/core/math/Matrix.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

// The occlusion pass: last in the main list, drawn in queue order through function set 5.
constexpr uint32_t kOcclusionPassList = 0;
// The largest 32-bit order value, so no other order can sort after it.
constexpr uint32_t kLastOrder = 0xFFFFFFFFu;
constexpr uint32_t kInOrderSort = 2;
constexpr uint32_t kOcclusionFunctionSet = 5;
constexpr float kNoiseTileSide = 128.0f;
constexpr float kNoiseScale = 0.03125f;
// Texture indices in the parameter block. Both enums start at 0 because the occlusion draw and the
// blur fill separate blocks.
enum PixelSlot : uint32_t { kHalfDepthSlot = 0, kHalfSceneSlot = 1, kQuarterDepthSlot = 2 };
enum BlurSlot : uint32_t { kBlurDepthSlot = 0, kBlurSourceSlot = 1 };

// The defaults stand for no pass: index -1 and an empty mask, which selects nothing.
struct OcclusionPass {
  CommonRenderDevice* device = nullptr;
  int32_t pass = -1;
  uint32_t mask = 0;
  bool active = false;
};
OcclusionPass g_occlusion;

// Registers once per device. A new device or an earlier failure leads to another attempt, so
// calling it every frame is cheap and lets the pass follow a device change. Pass 5, for example,
// gives mask 0x20; a failed registration gives 0 and avoids shifting by a negative index.
void RegisterOcclusionPass() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || (g_occlusion.device == device && g_occlusion.pass >= 0)) return;
  g_occlusion.device = device;
  g_occlusion.pass = device->RegisterPass(kOcclusionPassList, kLastOrder, kInOrderSort, kOcclusionFunctionSet);
  g_occlusion.mask = g_occlusion.pass >= 0 ? 1u << g_occlusion.pass : 0u;
}

// A missing device manager or missing settings count as off.
int32_t SSAOModeSetting() {
  IPCDeviceManager* manager = GetDeviceManager();
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  return settings != nullptr ? settings->ssaoMode : SSAORender::kModeOff;
}

MaterialParamBlock OcclusionBlock() {
  MaterialParamBlock block = {};
  block.secondFloat = 1.0f;
  return block;
}

// A side halved by integer shift, never below one texel.
uint32_t HalfSide(uint32_t side) { return std::max(side >> 1, 1u); }

uint32_t PixelExtraFlags() { return RenderMode == kRenderModeD3D11 ? SSAORender::kPixelExtraFlagsD3D11 : 0u; }

}  // namespace

int32_t SSAORender::GetSSAOPass() { return g_occlusion.pass; }
uint32_t SSAORender::GetSSAOPassMask() { return g_occlusion.mask; }
// Reflects only the gathered aoEnabled of the last depth pass; it can be true while the mode
// setting or a missing scene target keeps Render from drawing.
bool SSAORender::IsSSAOActive() { return g_occlusion.active; }

SSAORender::SSAORender() {
  RegisterOcclusionPass();
  g_occlusion.active = false;
}

// The memory is released when the queued record draws, but the pointer is dropped at once, so a
// second call queues nothing and readers see null from here on.
void SSAORender::ReleaseAOTarget(uint32_t passMask) {
  if (aoTarget_ != nullptr) QueueEvictRenderTarget(aoTarget_, passMask, kInQueueOrder);
  aoTarget_ = nullptr;
}

RenderTexture* SSAORender::GetHDAOLevelTexture(uint32_t i) const {
  return i < kLevels && hdaoLevels_[i] != nullptr ? hdaoLevels_[i]->GetRenderTexture() : nullptr;
}

// Acts once the manager reaches the depth pass and returns for other masks without touching
// earlier results. Results are reset before the run test, so a frame that skips occlusion can't
// expose last frame's targets.
void SSAORender::Render(float, const CameraState&, int32_t streamUnitId, ScreenRenderMgr& manager, uint32_t passMask) {
  if (passMask != ScreenRenderMgr::GetDepthPassMask()) return;
  RegisterOcclusionPass();
  aoTarget_ = nullptr;
  // Matches the formula below at strength 0: weight 0 for occlusion and 1 - 0 = 1 for the rest,
  // with no fade.
  aoApplyParams_ = {0.0f, 1.0f, 0.0f, 0.0f};
  aoTexelParams_ = {};
  std::fill(std::begin(hdaoLevels_), std::end(hdaoLevels_), nullptr);
  GraphicsOverrideBlock& overrides = GameRenderFront::Get().GetViewRecord(-1).overrides;
  settings_ = GatherSSAOSettings(streamUnitId, overrides.GetLayers(kOverrideSSAO));
  g_occlusion.active = settings_.aoEnabled != 0;
  const int32_t mode = SSAOModeSetting();
  CommonRenderDevice* device = g_renderDevice;
  IRenderSurface* scene = device != nullptr ? device->GetSceneColorTarget() : nullptr;
  const bool run = mode != kModeOff && settings_.aoEnabled != 0 && !ScreenRenderMgr::IsReflectionPassActive() &&
                   !ScreenRenderMgr::IsPostProcessDisabled() && scene != nullptr;
  if (run) {
    ClearCurrentLights();
    // Raised to at least 1 while still signed, which keeps a zero or negative size out of the
    // unsigned cast and the divisions below.
    const auto width = static_cast<uint32_t>(std::max(scene->GetWidth(), 1));
    const auto height = static_cast<uint32_t>(std::max(scene->GetHeight(), 1));
    const uint32_t w = HalfSide(width), h = HalfSide(height);
    // Clip planes go off ahead of the full-screen draws and on again after them; both records use
    // the same key, so they keep their queue order around the draws.
    QueueSetClipPlaneEnable(0, passMask, kInQueueOrder);
    IRenderSurface* raw = nullptr;
    if (RenderMode == kRenderModeD3D11 && mode == kModeCompute) {
      auto* compute = QueueFrameDrawable<HDAODrawable>(passMask, kInQueueOrder, manager.GetHalfResSceneTexture(),
                                                       manager.GetHalfResDepthTexture(), settings_, passMask);
      // The levels are copied out before the record is drawn, so they must already be set when it
      // is constructed. If nothing was queued they stay null.
      if (compute != nullptr) std::copy(std::begin(compute->levels), std::end(compute->levels), hdaoLevels_);
      CountEffectPath(ScreenEffectTotals::kOcclusionCompute);
    } else {
      MaterialParamBlock params = OcclusionBlock();
      params.textures[kHalfDepthSlot] = manager.GetHalfResDepthTexture();
      params.textures[kHalfSceneSlot] = manager.GetHalfResSceneTexture();
      params.textures[kQuarterDepthSlot] = manager.GetQuarterResDepthTexture();
      params.vectors[0] = {static_cast<float>(w) / kNoiseTileSide, static_cast<float>(h) / kNoiseTileSide,
                           settings_.aoParam2 + 1.0f, settings_.aoParam0};
      params.vectors[1] = {kNoiseScale, 0.0f, ReciprocalOrZero(settings_.aoParam1), 1.0f};
      const IRenderScene* current = device->GetCurrentScene();
      // Without a current scene or projection matrix the vector stays zero and the draw is still
      // queued.
      if (const Matrix* p = current != nullptr ? current->GetProjectionMatrix() : nullptr)
        params.vectors[2] = {p->m[0][0], p->m[3][0], p->m[1][1], p->m[3][1]};
      raw = DrawToNewTarget(ScreenEffectMaterial(kOcclusionMaterial), &params, w, h, passMask, nullptr,
                            PixelExtraFlags(), kPixelFormatD3D11, 0);
      CountEffectPath(ScreenEffectTotals::kOcclusionPixel);
    }
    QueueSetClipPlaneEnable(1, passMask, kInQueueOrder);
    // The raw target is null after the compute path or a failed draw, and then aoTarget_ stays
    // null.
    if (mode == kModePixel && raw != nullptr) {
      aoTarget_ = SSAOBlur(raw, settings_, w, h, manager, passMask);
      CountEffectPath(ScreenEffectTotals::kOcclusionBlurred);
    }
    // A strength of 0.75 gives weights 0.75 and 0.25.
    aoApplyParams_ = {settings_.aoStrength, 1.0f - settings_.aoStrength, FadeScale(settings_), FadeOffset(settings_)};
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Uses the full scene size, not the halved one: a width of 1920 gives steps of 1/1920 and
    // -1/1920.
    aoTexelParams_ = {1.0f / fw, 1.0f / fh, -1.0f / fw, -1.0f / fh};
  }
  // Queued on both the run and the skipped route, so the slot never keeps an older texture past
  // this pass.
  QueueBindGlobalTexture(kClearedGlobalSlot, nullptr, passMask, kInQueueOrder);
}

// Blurs across into one new target, then down from that into a second, and returns the second. A
// null source, a zero side or a failed first draw returns null.
IRenderSurface* SSAOBlur(IRenderSurface* source, const SSAOSettings& settings, uint32_t w, uint32_t h,
                         ScreenRenderMgr& manager, uint32_t passMask) {
  if (source == nullptr || w == 0 || h == 0) return nullptr;
  const float scale = FadeScale(settings);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  MaterialParamBlock params = OcclusionBlock();
  params.textures[kBlurDepthSlot] = manager.GetHalfResDepthTexture();
  params.textures[kBlurSourceSlot] = source->GetRenderTexture();
  // Steps of one and two texels along x; at width 960 these are 1/960 and 2/960. The vertical draw
  // steps along y with negative signs.
  params.vectors[0] = {1.0f / fw, 0.0f, 2.0f / fw, 0.0f};
  params.vectors[1] = {0.0f, 1.0f, scale, settings.aoFadeStart};
  IRenderSurface* across = DrawToNewTarget(ScreenEffectMaterial(SSAORender::kBlurHorizontalMaterial), &params, w, h,
                                           passMask, source, PixelExtraFlags(), SSAORender::kPixelFormatD3D11, 0);
  if (across == nullptr) return nullptr;
  // Only the source and the two vectors change for the second draw; the depth texture stays bound
  // from the first.
  params.textures[kBlurSourceSlot] = across->GetRenderTexture();
  params.vectors[0] = {0.0f, -1.0f / fh, 0.0f, -2.0f / fh};
  params.vectors[1] = {0.0f, 0.0f, scale, settings.aoFadeStart};
  return DrawToNewTarget(ScreenEffectMaterial(SSAORender::kBlurVerticalMaterial), &params, w, h, passMask, across,
                         PixelExtraFlags(), SSAORender::kPixelFormatD3D11, 0);
}

}  // namespace zyn
