/*
 * Owns the screen effects and drives them each frame through two post-process passes, one for
 * depth and one for colour. Rendering first queues the half- and quarter-size copies of depth and
 * scene, then calls the effects by phase, pass and slot, and lastly binds the scene's targets
 * again. Nearly all of this queues work under a pass mask rather than drawing at once, so queue
 * order and sort keys matter. The pass ids and masks are shared by all managers and are renewed
 * when the device changes.
 */
#include "game/render/screen/ScreenRenderMgr.h"

#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/lights/LowResLightRenderer.h"

#include "engine/camera/components/CameraComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/screen/BloomRender.h"
#include "game/render/screen/DownsampleDrawable.h"
#include "game/render/screen/FogRender.h"
#include "game/render/screen/LensEffectRender.h"
#include "game/render/screen/OffscreenAlphaRender.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/SSAORender.h"
#include "game/render/screen/ScreenEffectTotals.h"

namespace zyn {
namespace {

// The post-process passes follow the decal-normal pass (depth) and the first predator pass
// (colour) in the device's main list, drawn in queue order through function set 5.
constexpr uint32_t kMainPassList = 0;
constexpr int32_t kDecalNormalPass = 13;
constexpr int32_t kFirstPredatorPass = 5;
// Added to the order of the pass being followed: an order of 100 puts the new pass at 108.
constexpr uint32_t kPassOrderStep = 8;
constexpr uint32_t kPostProcessSortMode = 2;
constexpr uint32_t kPostProcessFunctionSet = 5;
constexpr int32_t kNoStreamUnit = -1;
constexpr float kRestoreTargetKey = 0.0f;

// Sort-key steps of the preparation drawables.
enum PrepareStep : uint32_t {
  // PrepareTargets turns these into sort keys, so their rising order must match the order in which
  // it queues the drawables.
  kBindHalfDepth = 3,
  kDownsampleHalfDepth = 4,
  kBindQuarterDepth = 6,
  kSaveDepthBufferSlot = 7,
  kDownsampleQuarterDepth = 8,
  kRestoreDepthBufferSlot = 9,
  kBindHalfScene = 11,
  kDownsampleScene = 12,
  kBindSceneTargets = 14,
  kPublishHalfScene = 16,
  kPublishHalfDepth = 17,
};

class DepthPPPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice*, uint32_t, uint32_t, uint32_t) override { return true; }
  void PostRender(CommonRenderDevice*, uint32_t) override {}
};

// The colour pass runs as the render core's pass flag says.
class ColorPPPassCallbacks final : public IRenderPassCallback {
 public:
  // Returning false skips the pass; a missing device counts as a cleared flag.
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t, uint32_t) override {
    return device != nullptr && device->GetPassContext().flag;
  }
  void PostRender(CommonRenderDevice*, uint32_t) override {}
};

// Static storage keeps these addresses valid for as long as a device may hold them as pass
// callbacks.
DepthPPPassCallbacks g_depthPassCallbacks;
ColorPPPassCallbacks g_colourPassCallbacks;

struct PostProcessPasses {
  uint32_t deviceSerial = 0;  // the device the passes were made on
  // A pass of -1 and a mask of 0 stand for "not registered".
  int32_t depthPass = -1;
  uint32_t depthMask = 0;
  int32_t colourPass = -1;
  uint32_t colourMask = 0;
  bool reflectionActive = false;
};
PostProcessPasses g_passes;

// Pass 5 gives mask 32, and a failed registration (-1) gives 0, which selects no pass. Ids must
// stay below 32 for the shift to be defined.
uint32_t MaskOf(int32_t pass) { return pass >= 0 ? 1u << pass : 0u; }

int32_t AddPostProcessPass(CommonRenderDevice& device, int32_t after, IRenderPassCallback* callbacks) {
  const int32_t pass =
      device.RegisterPass(kMainPassList, device.GetPassOrder(after) + kPassOrderStep, kPostProcessSortMode,
                          kPostProcessFunctionSet);
  if (pass >= 0) device.SetPassCallbacks(pass, callbacks);
  return pass;
}

// The id of the loaded unit the camera's instance stands in; kNoStreamUnit when none is.
int32_t StreamUnitOf(const CameraComponent* camera) {
  // Each link may be missing: no camera, no instance, no stream component, or a unit that is not
  // found. All of them end in kNoStreamUnit.
  const Instance* instance = camera != nullptr ? camera->GetInstance() : nullptr;
  const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  return unit != nullptr ? unit->unitId : kNoStreamUnit;
}

RenderTexture* TextureOf(IRenderSurface* surface) { return surface != nullptr ? surface->GetRenderTexture() : nullptr; }

}  // namespace

ScreenRenderMgr::ScreenRenderMgr() {
  // The post-process passes come before the passes the effects make for themselves.
  RegisterPasses();
  effects_[kLowResLightSlot] = std::make_unique<LowResLightRenderer>();
  // The occlusion and bloom effects must exist before the co-lighting renderer, which is handed
  // plain pointers to both. The static casts hold because these slots were filled just above with
  // exactly those types.
  effects_[kSSAOSlot] = std::make_unique<SSAORender>();
  effects_[kBloomSlot] = std::make_unique<BloomRender>();
  effects_[kCoLightingSlot] = std::make_unique<CoLightingRenderer>(static_cast<SSAORender*>(effects_[kSSAOSlot].get()),
                                                                   static_cast<BloomRender*>(effects_[kBloomSlot].get()));
  effects_[kFogSlot] = std::make_unique<FogRender>();
  effects_[kLensEffectSlot] = std::make_unique<LensEffectRender>();
  effects_[kOffscreenAlphaSlot] = std::make_unique<OffscreenAlphaRender>();
}
ScreenRenderMgr::~ScreenRenderMgr() = default;

void ScreenRenderMgr::RegisterPasses() {
  CommonRenderDevice* device = g_renderDevice;
  // Without a device the constructor registers nothing; Update and Render call this again, so the
  // passes appear once a device exists.
  if (device == nullptr) return;
  // Once per device: a device made anew (or a pass table rebuilt) gets its passes again.
  const bool registered = g_passes.deviceSerial == device->GetDeviceSerial() && g_passes.depthPass >= 0 &&
                          device->GetPassOrder(g_passes.depthPass) != 0;
  if (registered) return;
  // The depth pass stands for both in the test above: if its registration fails, the next call
  // tries again.
  g_passes.deviceSerial = device->GetDeviceSerial();
  g_passes.depthPass = AddPostProcessPass(*device, kDecalNormalPass, &g_depthPassCallbacks);
  g_passes.depthMask = MaskOf(g_passes.depthPass);
  g_passes.colourPass = AddPostProcessPass(*device, kFirstPredatorPass, &g_colourPassCallbacks);
  g_passes.colourMask = MaskOf(g_passes.colourPass);
}

int32_t ScreenRenderMgr::GetDepthPass() { return g_passes.depthPass; }
uint32_t ScreenRenderMgr::GetDepthPassMask() { return g_passes.depthMask; }
int32_t ScreenRenderMgr::GetColourPass() { return g_passes.colourPass; }
uint32_t ScreenRenderMgr::GetColourPassMask() { return g_passes.colourMask; }
bool ScreenRenderMgr::IsReflectionPassActive() { return g_passes.reflectionActive; }
// The flag lives beside the pass ids but is not reset when the passes are registered anew; it
// changes only here.
void ScreenRenderMgr::SetReflectionPassActive(bool active) { g_passes.reflectionActive = active; }

bool ScreenRenderMgr::IsPostProcessDisabled() {
  IPCDeviceManager* manager = GetDeviceManager();
  // Without a manager or settings the answer is false, so post-processing counts as enabled.
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  return settings != nullptr && !settings->enablePostProcess;
}

void ScreenRenderMgr::SetEffect(EffectSlot slot, std::unique_ptr<IScreenRenderEffect> effect) {
  // The effect held before is destroyed here, and a null one leaves the slot empty, which the
  // frame loops skip. For a slot out of range the passed effect is destroyed on return.
  if (slot < kEffectSlotCount) effects_[slot] = std::move(effect);
}

void ScreenRenderMgr::Update(float dt, const CameraComponent* camera, const CameraState& settings) {
  // Runs first so that effects see the current device's pass masks while they update.
  RegisterPasses();
  const int32_t unit = StreamUnitOf(camera);
  for (auto& effect : effects_)
    if (effect != nullptr) effect->Update(dt, settings, unit, *this);
}

void ScreenRenderMgr::Render(float dt, const CameraComponent* camera, const CameraState& settings) {
  RegisterPasses();
  const int32_t unit = StreamUnitOf(camera);
  // Copied after registration, so the whole frame uses the masks of the current device.
  const uint32_t depthMask = g_passes.depthMask;
  const uint32_t colourMask = g_passes.colourMask;
  // A base and step of 0 give every preparation drawable the key 0, so only the order of the calls
  // in PrepareTargets keeps them in sequence. They must be queued before any effect that reads the
  // small targets.
  PrepareTargets(1, kDepthPassMask, 0.0f, 0.0f);
  // The early effects in both passes, then the late ones: a late effect renders after every
  // early one wherever it stands in the list.
  for (const bool early : {true, false}) {
    // Each effect is called twice a frame, once per mask, and has to ignore the pass it does not
    // serve. The full order is early depth, early colour, late depth, late colour, with rising
    // slots inside each.
    for (const uint32_t mask : {depthMask, colourMask}) {
      for (uint32_t slot = 0; slot < kEffectSlotCount; ++slot) {
        IScreenRenderEffect* effect = effects_[slot].get();
        if (effect == nullptr || effect->RendersEarly() != early) continue;
        // Covers this one call, so the slot is charged with the drawables its effect queues and
        // the targets it reports.
        ScopedEffectCount counting(slot);
        effect->Render(dt, settings, unit, *this, mask);
      }
    }
  }
  // Runs after both phases, when every effect has queued its work for both passes. No scope is
  // open here, so counts reported directly from PostRender go to the entry for no effect.
  for (auto& effect : effects_)
    if (effect != nullptr) effect->PostRender(*this);
  // The co-lighting hands the occlusion target back once it has read it; without one, nothing
  // reads it and it goes at once.
  if (effects_[kCoLightingSlot] == nullptr) {
    // SetEffect may have put another type in this slot, and then there is nothing to release.
    if (auto* occlusion = dynamic_cast<SSAORender*>(effects_[kSSAOSlot].get())) {
      // Charges what the release counts to the occlusion slot, since the loop's scopes have ended.
      ScopedEffectCount counting(kSSAOSlot);
      occlusion->ReleaseAOTarget(depthMask);
    }
  }
  // Leaves the scene's own targets bound for whatever draws after the effects, as an effect may
  // have queued a different target.
  if (CommonRenderDevice* device = g_renderDevice)
    device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, colourMask,
                               kRestoreTargetKey);
  // GetHalfResSceneTexture returns null from here until the next PrepareTargets. The half- and
  // quarter-size depth pointers keep their values.
  halfResScene_ = nullptr;
  quarterResDepthBuffer_ = nullptr;
}

// The source is the scene's own target on both back ends here (the Direct3D 11 output's two
// targets are not kept apart), so the source select picks nothing.
void ScreenRenderMgr::PrepareTargets(int32_t /*sourceSelect*/, int32_t passMask, float baseKey, float keyStep) {
  CommonRenderDevice* device = g_renderDevice;
  // An early return leaves the target members as they were.
  if (device == nullptr || device->GetCurrentScene() == nullptr) return;
  // kDepthPassMask is a marker for "the depth pass", replaced by the registered mask; other values
  // are used as masks directly.
  const uint32_t mask = passMask == kDepthPassMask ? g_passes.depthMask : static_cast<uint32_t>(passMask);
  int32_t width = 0;
  int32_t height = 0;
  if (IRenderSurface* source = device->GetSceneColorTarget()) {
    width = source->GetWidth();
    height = source->GetHeight();
  } else {
    device->GetBackBufferSize(&width, &height);
  }
  // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
  // sizes.
  const auto w = static_cast<uint32_t>(width > 0 ? width : 0);
  const auto h = static_cast<uint32_t>(height > 0 ? height : 0);
  // The shifts round down: a 1365 x 767 source gives 682 x 383 here and 341 x 191 for the quarter
  // size.
  halfResDepthBuffer_ = device->CreateDepthBuffer(w >> 1, h >> 1, kTemporaryFlags, kDefaultFormat);
  halfResDepth_ = device->CreateRenderTarget(w >> 1, h >> 1, kTwoChannelHalfFloatFlags, kDefaultFormat);
  // Only Direct3D 11 asks for an explicit scene format; the other modes leave the choice to the
  // default.
  halfResScene_ = RenderMode == kRenderModeD3D11
                      ? device->CreateRenderTarget(w >> 1, h >> 1, kFormatGivenSceneFlags, kSceneFormatD3D11)
                      : device->CreateRenderTarget(w >> 1, h >> 1, kTemporaryFlags, kDefaultFormat);
  quarterResDepthBuffer_ = device->CreateDepthBuffer(w >> 2, h >> 2, kTemporaryFlags, kDefaultFormat);
  quarterResDepth_ = device->CreateRenderTarget(w >> 2, h >> 2, kTwoChannelHalfFloatFlags, kDefaultFormat);

  // With base 10 and step 0.5, kBindQuarterDepth (6) gets key 13. A step above 0 spreads the
  // drawables in enum order, and a negative one would reverse them.
  const auto key = [&](PrepareStep step) { return baseKey + static_cast<float>(step) * keyStep; };
  // Each downsample draws into the target bound just before it, so a bind and its downsample must
  // stay together.
  device->AddSetRenderTarget(halfResDepth_, halfResDepthBuffer_, 0, mask, key(kBindHalfDepth));
  QueueDownsampleDepth(mask, key(kDownsampleHalfDepth));
  device->AddSetRenderTarget(quarterResDepth_, quarterResDepthBuffer_, 0, mask, key(kBindQuarterDepth));
  // Both depth downsamples are the same call, so the input is switched through the global slot:
  // the half-size depth sits there just for the second one, which makes the quarter size from the
  // half size. Without the restore, later readers of the slot would get the half-size depth.
  QueueSaveAndBindGlobalTexture(kDepthBufferSlot, TextureOf(halfResDepthBuffer_), mask, key(kSaveDepthBufferSlot));
  QueueDownsampleDepth(mask, key(kDownsampleQuarterDepth));
  QueueRestoreGlobalTexture(kDepthBufferSlot, mask, key(kRestoreDepthBufferSlot));
  // The colour copy needs no depth buffer, so none is bound.
  device->AddSetRenderTarget(halfResScene_, nullptr, 0, mask, key(kBindHalfScene));
  QueueDownsampleColor(mask, key(kDownsampleScene));
  // Goes back to the scene before the small textures are published, because Direct3D does not
  // allow a texture to be read while it is bound as the render target.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, mask,
                             key(kBindSceneTargets));
  // From this point in the pass, later drawables can read the half-size scene and depth from their
  // global slots without being handed the textures.
  QueueBindGlobalTexture(kHalfSceneSlot, TextureOf(halfResScene_), mask, key(kPublishHalfScene));
  QueueBindGlobalTexture(kHalfDepthSlot, TextureOf(halfResDepth_), mask, key(kPublishHalfDepth));
}

void ScreenRenderMgr::ShiftOrigin(const Vector3& offset) {
  // Of all the effects, only the one in the lens slot is told about an origin shift; an empty slot
  // is skipped.
  if (IScreenRenderEffect* lens = effects_[kLensEffectSlot].get()) lens->ShiftOrigin(offset);
}

// These getters give null when the target is missing, so callers need to check the result.
RenderTexture* ScreenRenderMgr::GetHalfResDepthTexture() const { return TextureOf(halfResDepth_); }
RenderTexture* ScreenRenderMgr::GetQuarterResDepthTexture() const { return TextureOf(quarterResDepth_); }
RenderTexture* ScreenRenderMgr::GetHalfResSceneTexture() const { return TextureOf(halfResScene_); }

}  // namespace zyn
