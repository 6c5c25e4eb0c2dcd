/*
 * Carries out a frame's clears and target changes when a pass reaches them, not when they are
 * queued. PCClearDrawable calls the Direct3D device directly, while PCSetRTDrawable goes through
 * the state manager and lends it records stored inside the drawable. D3DClearFlagsOf translates
 * the engine's clear bits for the former.
 */
#include "engine/render/dx9/device/PCFrameDrawables.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace d3d = platform::d3d;

// Bits other than the three known ones are dropped: 0x0A, bits 1 and 3, gives target plus depth.
uint32_t D3DClearFlagsOf(uint32_t engineFlags) {
  uint32_t flags = 0;
  if ((engineFlags & kEngineClearColour) != 0) flags |= d3d::kClear9Target;
  if ((engineFlags & kEngineClearDepth) != 0) flags |= d3d::kClear9ZBuffer;
  if ((engineFlags & kEngineClearStencil) != 0) flags |= d3d::kClear9Stencil;
  return flags;
}

void PCClearDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDeviceManager* manager = device_->GetManager();
  // Tested at draw time, because the device's status can change after the clear was queued.
  if (manager->GetStatus() != 0 || manager->GetDevice() == nullptr) return;
  manager->GetDevice()->Clear(0, nullptr, flags_, colour_, depth_, stencil_);
}

// The count is limited to four so that the loop in Draw stays inside the arrays: 6 becomes 4.
PCSetRTDrawable::PCSetRTDrawable(PCRenderDevice* device, const std::array<IRenderSurface*, kMaxTargets>& targets,
                                 uint32_t count, IRenderSurface* depthBuffer)
    : device_(device),
      targets_(targets),
      count_(count < kMaxTargets ? count : kMaxTargets),
      depthBuffer_(depthBuffer) {}

void PCSetRTDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  // The state manager keeps the addresses of what it binds: the records live
  // with this drawable, in the frame's memory.
  std::array<const PCBoundTarget*, kMaxTargets> binding{};
  for (uint32_t i = 0; i < count_; ++i) {
    auto* target = dynamic_cast<PCDefaultRenderTarget*>(targets_[i]);
    // A null target, or one of another type, leaves a null slot and the later ones keep their
    // index: {A, null, B} with count 3 binds slots 0 and 2.
    if (target == nullptr) continue;
    boundTargets_[i].surface = target->GetSurface();
    boundTargets_[i].width = static_cast<uint16_t>(target->GetWidth());
    boundTargets_[i].height = static_cast<uint16_t>(target->GetHeight());
    boundTargets_[i].format = target->GetFormat();
    boundTargets_[i].owner = target;
    binding[i] = &boundTargets_[i];
  }
  states->SetRenderTargets(binding[0], binding[1], binding[2], binding[3], count_);
  auto* depth = dynamic_cast<PCDepthBuffer*>(depthBuffer_);
  depthRecord_.surface = depth != nullptr ? depth->GetSurface() : nullptr;
  depthRecord_.owner = depth;
  // Without a depth buffer null is bound, so one from an earlier target change does not stay in
  // force.
  states->SetDepthBuffer(depth != nullptr ? &depthRecord_ : nullptr);
}

}  // namespace zyn
