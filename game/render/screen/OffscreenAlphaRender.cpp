/*
 * Draws translucent drawables into a half-size target and composites that over the scene, and runs
 * a separate late pass on request. Taking a pass mask is what records a request for the frame.
 * Render then acts by the mask it is given: the depth mask queues the drawing into the target, the
 * colour mask queues the composite and the late pass. The depth call therefore has to come first,
 * since it creates the target the composite reads. Pass indices and requests are shared through
 * one file-level state, and PostRender clears the requests and the target.
 */
#include "game/render/screen/OffscreenAlphaRender.h"

#include <cstring>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectFrame.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

constexpr uint32_t kOffscreenPassList = 0;
constexpr uint32_t kAfterEveryPass = UINT32_MAX;
constexpr uint32_t kQueueOrderSort = 0;
constexpr uint32_t kPostProcessSort = 2;
constexpr uint32_t kFunctionSet = 5;
// Both distances are subtracted from the translucent pass's order, so the larger one comes
// earlier: with that order at 100, prepare gets 92 and composite 93.
constexpr uint32_t kPrepareBefore = 8;
constexpr uint32_t kCompositeBefore = 7;
constexpr uint32_t kZeroFactor = 0;
// Halving the target's width and height makes texture sampling choose one mip level coarser; a
// bias of -1 cancels that.
constexpr float kOffscreenMipBias = -1.0f;

// The half-size composite pass draws like any other.
class HalfResPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice*, uint32_t, uint32_t, uint32_t) override { return true; }
  void PostRender(CommonRenderDevice*, uint32_t) override {}
};
// Has static lifetime because the device is given its address at registration.
HalfResPassCallbacks g_halfResCallbacks;

struct OffscreenPasses {
  uint32_t deviceSerial = 0;  // the device the passes were made on
  // A negative index means the pass does not exist.
  int32_t offscreen = -1;
  int32_t prepare = -1;
  int32_t composite = -1;
  int32_t late = -1;
  uint32_t drawableMask = 0;  // the offscreen pass with the alpha-bloom pass
  bool offscreenRequest = false;
  bool lateResolveRequest = false;
};
OffscreenPasses g_offscreen;  // main thread only

// Pass 5 gives 0x20. A missing pass gives an empty mask, where shifting by -1 would be undefined;
// an index must stay below 32 for the same reason.
uint32_t OffscreenMaskOf(int32_t pass) { return pass >= 0 ? 1u << pass : 0u; }

// The offset is in bytes and must leave room for four of them in the record. The copy avoids any
// alignment demand, and without a record the result is 0.
float RecordFloat(uint32_t offset) {
  const uint8_t* record = GetGeneralBankRenderRecord();
  float value = 0.0f;
  if (record != nullptr) memcpy(&value, record + offset, sizeof(value));
  return value;
}

// Uses the scene colour target, or the back buffer when there is none. 1920 x 1080 gives 960 x
// 540, an odd width of 1281 rounds down to 640, and a negative size counts as 0.
void SceneHalfSize(uint32_t* w2, uint32_t* h2) {
  IRenderSurface* scene = g_renderDevice->GetSceneColorTarget();
  int32_t w = 0, h = 0;
  if (scene != nullptr) {
    w = scene->GetWidth();
    h = scene->GetHeight();
  } else {
    g_renderDevice->GetBackBufferSize(&w, &h);
  }
  *w2 = static_cast<uint32_t>(w > 0 ? w : 0) >> 1;
  *h2 = static_cast<uint32_t>(h > 0 ? h : 0) >> 1;
}

}  // namespace

OffscreenAlphaRender::OffscreenAlphaRender() { RegisterPasses(); }

// Called from the constructor and again on each Render, so it has to be cheap and harmless when
// the passes are already in place.
void OffscreenAlphaRender::RegisterPasses() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  // Passes are made again if the device has another serial, if the offscreen pass was never
  // obtained, or if the device now reports order 0 for it.
  const bool registered = g_offscreen.deviceSerial == device->GetDeviceSerial() && g_offscreen.offscreen >= 0 &&
                          device->GetPassOrder(g_offscreen.offscreen) != 0;
  if (registered) return;
  const uint32_t translucent = device->GetPassOrder(kTranslucentPass);
  // Also drops pending requests, since the masks handed out for them named the old pass indices.
  g_offscreen = {};
  g_offscreen.deviceSerial = device->GetDeviceSerial();
  g_offscreen.offscreen = device->RegisterPass(kOffscreenPassList, kAfterEveryPass, kQueueOrderSort, kFunctionSet);
  g_offscreen.prepare = device->RegisterPass(kOffscreenPassList, translucent - kPrepareBefore, kQueueOrderSort, kFunctionSet);
  g_offscreen.composite = device->RegisterPass(kOffscreenPassList, translucent - kCompositeBefore, kPostProcessSort, kFunctionSet);
  if (g_offscreen.composite >= 0) device->SetPassCallbacks(g_offscreen.composite, &g_halfResCallbacks);
  g_offscreen.drawableMask = OffscreenMaskOf(g_offscreen.offscreen) | kAlphaBloomBit;
  // Made after the offscreen pass, so among the passes after every other it comes last.
  g_offscreen.late = device->RegisterPass(kOffscreenPassList, kAfterEveryPass, kQueueOrderSort, kFunctionSet);
}

// The serial check covers the time between a device change and the next RegisterPasses, when the
// stored indices belong to the old device.
bool OffscreenAlphaRender::IsUsable() {
  return g_renderDevice != nullptr && g_offscreen.deviceSerial == g_renderDevice->GetDeviceSerial() &&
         g_offscreen.offscreen >= 0 &&
         !ScreenRenderMgr::IsReflectionPassActive() && !ScreenRenderMgr::IsPostProcessDisabled();
}

uint32_t OffscreenAlphaRender::TakeOffscreenAlphaMask() {
  // The drawable then goes through the ordinary translucent passes, and no request is recorded.
  if (!IsUsable()) return kDefaultTranslucentMask;
  // Asking for the mask is itself the request; Render withdraws it if nothing was actually put in
  // the pass.
  g_offscreen.offscreenRequest = true;
  return g_offscreen.drawableMask;
}

uint32_t OffscreenAlphaRender::TakeLatePassMask() {
  // An empty mask tells the caller there is no late pass, and leaves the request unset.
  if (g_offscreen.late < 0) return 0;
  g_offscreen.lateResolveRequest = true;
  return OffscreenMaskOf(g_offscreen.late);
}

bool OffscreenAlphaRender::HasOffscreenRequest() { return g_offscreen.offscreenRequest; }
bool OffscreenAlphaRender::HasLateResolveRequest() { return g_offscreen.lateResolveRequest; }
int32_t OffscreenAlphaRender::GetOffscreenAlphaPass() { return g_offscreen.offscreen; }
int32_t OffscreenAlphaRender::GetPreparePass() { return g_offscreen.prepare; }
int32_t OffscreenAlphaRender::GetCompositePass() { return g_offscreen.composite; }
int32_t OffscreenAlphaRender::GetLatePass() { return g_offscreen.late; }

void OffscreenAlphaRender::PostRender(ScreenRenderMgr&) {
  // Requests last one frame, so a drawable has to take its mask again in the next.
  g_offscreen.offscreenRequest = false;
  g_offscreen.lateResolveRequest = false;
  // The target is a temporary of the frame that made it: no later frame may bind it.
  target_ = nullptr;
}

// Expects to be called once with the depth mask and then with the colour mask in a frame; a call
// with another mask queues nothing.
void OffscreenAlphaRender::Render(float, const CameraState&, int32_t, ScreenRenderMgr& manager, uint32_t passMask) {
  RegisterPasses();
  CommonRenderDevice* device = g_renderDevice;
  IRenderScene* scene = device != nullptr ? device->GetCurrentScene() : nullptr;
  if (scene == nullptr) return;
  bool request = g_offscreen.offscreenRequest;
  // Skips the target and the composite when no drawable landed in the pass. Clearing the shared
  // flag makes the later colour call agree with this one. The index cannot be negative here,
  // because a request is recorded only once the pass exists and registering again clears it.
  if (request && scene->IsPassEmpty(static_cast<uint32_t>(g_offscreen.offscreen))) {
    g_offscreen.offscreenRequest = false;
    request = false;
    CountEffectPath(ScreenEffectTotals::kOffscreenEmptyRequests);
  }
  if (passMask == ScreenRenderMgr::GetDepthPassMask()) {
    if (request) PrepareOffscreenAlpha(manager, OffscreenMaskOf(g_offscreen.prepare));
  } else if (passMask == ScreenRenderMgr::GetColourPassMask()) {
    if (request) {
      CountEffectPath(ScreenEffectTotals::kOffscreenFrames);
      CompositeOffscreenAlpha(manager, OffscreenMaskOf(g_offscreen.composite));
    }
    // Independent of the offscreen request, so the late pass can run in a frame with no composite.
    if (g_offscreen.lateResolveRequest) {
      CountEffectPath(ScreenEffectTotals::kOffscreenLatePasses);
      RenderLatePass(passMask);
    }
  }
}

// Queues commands under the pass mask m instead of drawing at once. They share one sort key that
// keeps queue order, so the order of the calls below is the order of execution.
void OffscreenAlphaRender::PrepareOffscreenAlpha(ScreenRenderMgr& manager, uint32_t m) {
  CommonRenderDevice* device = g_renderDevice;
  uint32_t w2 = 0, h2 = 0;
  SceneHalfSize(&w2, &h2);
  ClearCurrentLights();
  target_ = HighPrecisionTargetsUsable() ? device->CreateRenderTarget(w2, h2, kHighPrecisionFlags, kHighPrecisionFormat)
                               : device->CreateRenderTarget(w2, h2, kPlainFlags, 0);
  device->AddSetRenderTarget(target_, manager.GetHalfResDepthBuffer(), 0, m, kInQueueOrder);
  // Clears colour alone, leaving the contents of the shared half-size depth buffer for the
  // drawables that follow.
  device->AddClear(kClearColourOnly, m, kInQueueOrder, kOpaqueBlack, 1.0f, 0);
  QueueSetStencil(kOffscreenStencil, m, kInQueueOrder);
  // Alpha starts at 1 and the drawables only scale it down: their source alpha factor is zero.
  QueueLockBlendSrcAlpha(true, kZeroFactor, m, kInQueueOrder);
  QueueSetOARAdditiveHack(true, m, kInQueueOrder);
  QueueSetMaterialTextureMipBias(kOffscreenMipBias, m, kInQueueOrder);
  // Runs the offscreen pass from inside the prepare pass, while the target and the states above
  // are in force; this is where the drawables reach the target.
  QueueExecutePasses(OffscreenMaskOf(g_offscreen.offscreen), m, kInQueueOrder);
  // From here the states are undone in reverse order. A state set above without its counterpart
  // here would carry over into later passes.
  QueueSetMaterialTextureMipBias(0.0f, m, kInQueueOrder);
  QueueSetOARAdditiveHack(false, m, kInQueueOrder);
  QueueLockBlendSrcAlpha(false, kZeroFactor, m, kInQueueOrder);
  QueueRestoreStencil(m, kInQueueOrder);
}

void OffscreenAlphaRender::CompositeOffscreenAlpha(ScreenRenderMgr& manager, uint32_t m) {
  CommonRenderDevice* device = g_renderDevice;
  uint32_t w2 = 0, h2 = 0;
  SceneHalfSize(&w2, &h2);
  ClearCurrentLights();
  // Bound without a depth target: the quad reads the half-size depth as a texture instead.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), nullptr, 0, m, kInQueueOrder);
  MaterialParamBlock params = {};
  params.secondFloat = 1.0f;
  params.textures[0] = manager.GetHalfResDepthTexture();
  // Null when the depth call made no target this frame.
  params.textures[1] = target_ != nullptr ? target_->GetRenderTexture() : nullptr;
  const float fw = static_cast<float>(w2), fh = static_cast<float>(h2);
  const float v = RecordFloat(kCompositeDepthRange);
  const float u = RecordFloat(kCompositeDepthScale);
  // Half a texel in each direction: for 960 x 540 about 0.00052 and 0.00093.
  params.vectors[0] = {0.5f / fw, 0.5f / fh, -0.5f / fw, 0.0f};
  // Passes the reciprocal of the depth range, so 200 becomes 0.005. A range of 0, which is also
  // what a missing record gives, takes the fixed value instead of a division by zero.
  params.vectors[1] = {fw, fh, v != 0.0f ? 1.0f / v : kNoDepthRangeReciprocal, u};
  DrawScreenQuad(ScreenEffectMaterial(kCompositeMaterial), &params, 0.0f, false, m, kInQueueOrder);
  // Puts the depth target back, since the quad was drawn without one and later draws to the scene
  // would otherwise have none.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, m, kInQueueOrder);
  if (target_ != nullptr) {
    // Makes the half-size result available to later draws through a global slot as well.
    QueueBindGlobalTexture(kTargetSlot, target_->GetRenderTexture(), m, kInQueueOrder);
    RegisterTargetUse(target_, kTargetUse);
  }
}

// Here m is the colour pass mask itself, not a pass registered for this purpose.
void OffscreenAlphaRender::RenderLatePass(uint32_t m) {
  CommonRenderDevice* device = g_renderDevice;
  // Binds both scene targets again, so the late pass does not rely on a composite having run
  // before it.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, m, kInQueueOrder);
  // Queued ahead of the pass so that it takes effect before the late drawables are drawn.
  QueueNeedPredatorTexture(m, kInQueueOrder);
  QueueExecutePasses(OffscreenMaskOf(g_offscreen.late), m, kInQueueOrder);
}

}  // namespace zyn
