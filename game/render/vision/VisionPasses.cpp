#include "game/render/vision/VisionPasses.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/passes/RenderPassCallback.h"

namespace zyn {
namespace {

constexpr uint32_t kVisionPassList = 0;
constexpr uint32_t kVisionPassSort = 2;
constexpr uint32_t kVisionFunctionSet = 5;
/// The render core's pass the three are ordered before.
constexpr int32_t kAnchorPass = 5;
/// Orders below the anchor's, for the overlay, instinct and see-through passes.
constexpr uint32_t kOrderBefore[kVisionPassCount] = {3, 2, 1};

// Each pass draws only when something was queued into it.
class DrawWhenQueued final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice*, uint32_t, uint32_t drawableCount, uint32_t) override { return drawableCount != 0; }
  void PostRender(CommonRenderDevice*, uint32_t) override {}
};

// The objects seen through walls draw under their own stencil record, held for the pass: the
// objects' own draws would otherwise set theirs.
class SeeThroughCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t drawableCount, uint32_t) override {
    if (drawableCount == 0) return false;
    DeviceRenderStates& states = device->GetRenderStates();
    states.ApplyStencil(kSeeThroughStencil);
    states.stencilLocked = true;
    device->ApplyRenderStates(RenderStateChange::kStencil);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    device->GetRenderStates().stencilLocked = false;
    device->ApplyRenderStates(RenderStateChange::kStencil);
  }
};

struct VisionPassRecord {
  uint32_t deviceSerial = 0;
  int32_t ids[kVisionPassCount] = {-1, -1, -1};
};

DrawWhenQueued g_desatTintCallbacks;
DrawWhenQueued g_instinctCallbacks;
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
