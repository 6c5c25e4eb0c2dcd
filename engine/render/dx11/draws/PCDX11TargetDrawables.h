#pragma once
// The small drawables the device queues between the draws of a pass: a clear of the bound
// targets, and a change of colour target, depth buffer and viewport. They live in frame
// memory and run when the pass draws them.
//
//   auto* clear = new (frame) zyn::PCDX11ClearDrawable(device, zyn::ClearMaskFromFlags(flags), argb, 1.0f, 0);
//   device->AddDrawable(clear, passMask);

#include <cstdint>

#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class IRenderSurface;
class PCDX11RenderDevice;

/// Direct3D clear mask bits.
constexpr uint32_t kD3DClearDepth = 1;
constexpr uint32_t kD3DClearStencil = 2;
constexpr uint32_t kD3DClearColour = 4;

/// The device interface's clear flags (bit 1 depth, bit 3 stencil, bit 4 colour) as a
/// Direct3D clear mask.
uint32_t ClearMaskFromFlags(uint32_t clearFlags);

class PCDX11ClearDrawable final : public IRenderDrawable {
 public:
  PCDX11ClearDrawable(PCDX11RenderDevice* device, uint32_t mask, uint32_t argb, float depth, uint32_t stencil)
      : device_(device), mask_(mask), argb_(argb), depth_(depth), stencil_(stencil) {}
  /// Clears the colour (unpacked to r, g, b, a), depth and stencil of the bound targets the
  /// mask names.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  uint32_t GetMask() const { return mask_; }
  uint32_t GetColour() const { return argb_; }
  float GetDepth() const { return depth_; }
  uint32_t GetStencil() const { return stencil_; }

 private:
  PCDX11RenderDevice* device_;
  uint32_t mask_;
  uint32_t argb_;
  float depth_;
  uint32_t stencil_;
};

class PCDX11SetRTDrawable final : public IRenderDrawable {
 public:
  /// Over the whole colour target.
  PCDX11SetRTDrawable(PCDX11RenderDevice* device, IRenderSurface* target, IRenderSurface* depthBuffer)
      : device_(device), target_(target), depthBuffer_(depthBuffer), wholeTarget_(true) {}
  PCDX11SetRTDrawable(PCDX11RenderDevice* device, IRenderSurface* target, int32_t x, int32_t y, int32_t width,
                      int32_t height, IRenderSurface* depthBuffer)
      : device_(device),
        target_(target),
        x_(x),
        y_(y),
        width_(width),
        height_(height),
        depthBuffer_(depthBuffer),
        wholeTarget_(false) {}
  /// Binds the targets in the state manager and applies the viewport.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  IRenderSurface* GetTarget() const { return target_; }
  IRenderSurface* GetDepthBuffer() const { return depthBuffer_; }
  bool IsWholeTarget() const { return wholeTarget_; }

 private:
  PCDX11RenderDevice* device_;
  IRenderSurface* target_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  IRenderSurface* depthBuffer_;
  // A flag rather than a marker value in the viewport, so that no real viewport reads as the
  // whole target.
  bool wholeTarget_;
};

}  // namespace zyn
