#include "game/render/vision/VisionPasses.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {
namespace {

constexpr uint32_t kVisionPassList = 0;
constexpr uint32_t kVisionPassSort = 2;
constexpr uint32_t kVisionFunctionSet = 5;
/// The render core's pass the three are ordered before.
constexpr int32_t kAnchorPass = 5;
/// Orders below the anchor's, for the overlay, instinct and see-through passes.
constexpr uint32_t kOrderBefore[kVisionPassCount] = {3, 2, 1};
/// The see-through pass's kept depth: sized in percent of the target it copies (flag 0x8), the
/// back end's default depth format.
constexpr uint32_t kWholeTargetPercent = 100;
constexpr uint32_t kKeptDepthFlags = 0x8;
constexpr uint32_t kKeptDepthFormat = 0;

// A pass draws only when something was queued into it.
class DrawWhenQueued final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice*, uint32_t, uint32_t drawableCount, uint32_t) override { return drawableCount != 0; }
  void PostRender(CommonRenderDevice*, uint32_t) override {}
};

// The highlighted objects draw a little nearer than they lie, so that their highlight wins
// against their own surfaces drawn earlier; their own biases do not take while it holds.
class InstinctCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t drawableCount, uint32_t) override {
    if (drawableCount == 0) return false;
    DeviceRenderStates& states = device->GetRenderStates();
    states.ApplyDepthBias(kInstinctDepthBias);
    states.depthBiasLocked = true;
    device->ApplyRenderStates(RenderStateChange::kDepthBias);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    DeviceRenderStates& states = device->GetRenderStates();
    states.depthBiasLocked = false;
    states.ApplyDepthBias(0);
    device->ApplyRenderStates(RenderStateChange::kDepthBias);
  }
};

// The objects seen through walls draw under their own stencil record and depth state, held
// for the pass: the objects' own draws would otherwise set theirs. Where the back end copies
// depth buffers, the scene's depth is kept aside, the objects draw depth-tested against each
// other only (the depth cleared to far), and the kept depth goes back after the pass; where it
// does not, they draw untested.
class SeeThroughCallbacks final : public IRenderPassCallback {
 public:
  /// The buffer the scene's depth is kept in on the device of that serial (null: none).
  void KeepDepthIn(IRenderSurface* buffer, uint32_t deviceSerial) {
    kept_ = buffer;
    keptSerial_ = deviceSerial;
  }
  IRenderSurface* KeptDepth(uint32_t deviceSerial) const { return keptSerial_ == deviceSerial ? kept_ : nullptr; }

  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t drawableCount, uint32_t) override {
    if (drawableCount == 0) return false;
    DeviceRenderStates& states = device->GetRenderStates();
    IRenderSurface* kept = KeptDepth(device->GetDeviceSerial());
    IRenderSurface* scene = states.boundDepthTarget;
    // The depth is cleared only once it is safe aside: a refused copy leaves it as it is.
    restoreTo_ = kept != nullptr && scene != nullptr && device->CopyDepthBuffer(kept, scene) ? scene : nullptr;
    if (restoreTo_ != nullptr) {
      device->ClearBoundDepth(kFarDepth);
      states.HoldDepthState(DepthComparison::kLess, true);
    } else {
      states.HoldDepthState(DepthComparison::kAlways, false);
    }
    states.ApplyStencil(kSeeThroughStencil);
    states.stencilLocked = true;
    device->ApplyRenderStates(RenderStateChange::kDepthState | RenderStateChange::kStencil);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    DeviceRenderStates& states = device->GetRenderStates();
    states.depthLocked = false;
    states.stencilLocked = false;
    device->ApplyRenderStates(RenderStateChange::kDepthState | RenderStateChange::kStencil);
    if (restoreTo_ != nullptr) device->CopyDepthBuffer(restoreTo_, KeptDepth(device->GetDeviceSerial()));
    restoreTo_ = nullptr;
  }

 private:
  static constexpr float kFarDepth = 1.0f;
  IRenderSurface* kept_ = nullptr;
  uint32_t keptSerial_ = 0;
  IRenderSurface* restoreTo_ = nullptr;  ///< the scene depth kept aside during the pass
};

struct VisionPassRecord {
  uint32_t deviceSerial = 0;
  int32_t ids[kVisionPassCount] = {-1, -1, -1};
};

DrawWhenQueued g_desatTintCallbacks;
InstinctCallbacks g_instinctCallbacks;
SeeThroughCallbacks g_seeThroughCallbacks;
IRenderPassCallback* const kCallbacks[kVisionPassCount] = {&g_desatTintCallbacks, &g_instinctCallbacks,
                                                           &g_seeThroughCallbacks};
VisionPassRecord g_passes;  // main thread only

bool RegisteredOn(const CommonRenderDevice& device) {
  return g_passes.deviceSerial == device.GetDeviceSerial() && g_passes.ids[0] >= 0 &&
         device.GetPassOrder(g_passes.ids[0]) != 0;
}

}  // namespace

bool EnsureVisionPasses() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return false;
  if (RegisteredOn(*device)) return true;
  // Made here, on the building side, and kept for the device's life: the see-through pass only
  // copies into it while it draws.
  if (IRenderSurface* old = g_seeThroughCallbacks.KeptDepth(device->GetDeviceSerial())) old->Release();
  g_seeThroughCallbacks.KeepDepthIn(
      device->CreateDepthBuffer(kWholeTargetPercent, kWholeTargetPercent, kKeptDepthFlags, kKeptDepthFormat),
      device->GetDeviceSerial());
  g_passes = {};
  g_passes.deviceSerial = device->GetDeviceSerial();
  const uint32_t anchor = device->GetPassOrder(kAnchorPass);
  for (uint32_t i = 0; i < kVisionPassCount; ++i) {
    g_passes.ids[i] = device->RegisterPass(kVisionPassList, anchor - kOrderBefore[i], kVisionPassSort, kVisionFunctionSet);
    if (g_passes.ids[i] >= 0) device->SetPassCallbacks(g_passes.ids[i], kCallbacks[i]);
  }
  return true;
}

int32_t VisionPassId(VisionPass pass) {
  const CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || !RegisteredOn(*device)) return -1;
  return g_passes.ids[static_cast<uint32_t>(pass)];
}

uint32_t VisionPassMask(VisionPass pass) {
  const int32_t id = VisionPassId(pass);
  return id >= 0 && id < 32 ? 1u << id : 0;
}

}  // namespace zyn
