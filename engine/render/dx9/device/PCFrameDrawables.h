#pragma once
// The drawables a frame's clears and target changes become: made in frame
// memory by the device's AddClear and AddSetRenderTarget(s), drawn in the
// passes they were added to.
//
//   auto* clear = new (frameMemory) zyn::PCClearDrawable(device, D3DClearFlagsOf(flags), colour, 1.0f, 0);
//   device->AddDrawable(clear, passMask);
//
// Live one frame; never destroyed one by one.

#include <array>
#include <cstdint>

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class IRenderSurface;
class PCRenderDevice;

/// Engine clear flags: bit 1 colour, bit 3 depth, bit 4 stencil.
constexpr uint32_t kEngineClearColour = 1u << 1;
constexpr uint32_t kEngineClearDepth = 1u << 3;
constexpr uint32_t kEngineClearStencil = 1u << 4;
/// The Direct3D clear flags of those engine flags.
uint32_t D3DClearFlagsOf(uint32_t engineFlags);

/// A debug-line end as the device batches it: the point through the caller's
/// matrix, and its colour (the built-in four-float position and colour format).
struct PCLineVertex {
  float x, y, z, w;
  uint32_t colour;
};
static_assert(sizeof(PCLineVertex) == 20);

class PCClearDrawable final : public IRenderDrawable {
 public:
  PCClearDrawable(PCRenderDevice* device, uint32_t d3dFlags, uint32_t colour, float depth, uint32_t stencil)
      : device_(device), flags_(d3dFlags), colour_(colour), depth_(depth), stencil_(stencil) {}

  /// Clears the bound targets while the device is ready.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  bool Compare(uint32_t, IRenderDrawable*) override { return true; }

  uint32_t GetFlags() const { return flags_; }
  uint32_t GetColour() const { return colour_; }

 private:
  PCRenderDevice* device_;
  uint32_t flags_;
  uint32_t colour_;
  float depth_;
  uint32_t stencil_;
};

class PCSetRTDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kMaxTargets = 4;

  /// `count` of the targets (at most four) and the depth buffer (either may be
  /// null).
  PCSetRTDrawable(PCRenderDevice* device, const std::array<IRenderSurface*, kMaxTargets>& targets, uint32_t count,
                  IRenderSurface* depthBuffer);

  /// Binds the targets and the depth buffer through the state manager.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  bool Compare(uint32_t, IRenderDrawable*) override { return true; }

  uint32_t GetTargetCount() const { return count_; }
  IRenderSurface* GetTarget(uint32_t index) const { return index < kMaxTargets ? targets_[index] : nullptr; }
  IRenderSurface* GetDepthBuffer() const { return depthBuffer_; }

 private:
  PCRenderDevice* device_;
  std::array<IRenderSurface*, kMaxTargets> targets_;
  uint32_t count_;
  IRenderSurface* depthBuffer_;
  std::array<PCBoundTarget, kMaxTargets> boundTargets_{};
  PCBoundDepthBuffer depthRecord_;
};

}  // namespace zyn
