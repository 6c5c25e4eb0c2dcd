#pragma once
// The drawable that gathers one hair object's fragments: every strand segment becomes a
// screen-facing quad whose covered pixels append a fragment to that pixel's list (the head
// buffer and the fragment buffer bound beside the colour target), shaded with the object's
// profile and shading record. The application drawable resolves the lists afterwards.
//
//   auto* hair = new (device->AllocFrame(sizeof(zyn::PCDX11HairDrawable), 0))
//       zyn::PCDX11HairDrawable(device, object, world, first, false, sortKey);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCDX11RenderDevice;
struct HairSceneBlock;
struct PCDX11HairObject;

class PCDX11HairDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kVerticesPerSegment = 6;
  static constexpr uint32_t kStencilReference = 0xCA;
  static constexpr uint32_t kHeadAccessSlot = 1;
  static constexpr uint32_t kFragmentAccessSlot = 2;
  static constexpr uint32_t kClearedPixelSlots = 11;
  static constexpr uint32_t kClearedVertexSlots = 16;
  /// The beauty light sits this far along the view direction from the camera.
  static constexpr float kBeautyLightDistance = 200.0f;

  /// `secondTargets` picks the render-target set the drawable draws into.
  PCDX11HairDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object, const Matrix& world, bool first,
                     bool secondTargets, float sortKey);
  ~PCDX11HairDrawable() = default;

  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  uint32_t GetObjectNumber() const { return objectNumber_; }
  /// The fragment counter starts again for the first object of a frame.
  bool ResetsFragmentCounter() const { return first_; }

 private:
  void FillScene(HairSceneBlock* block, uint32_t width, uint32_t height) const;

  PCDX11RenderDevice* device_;
  PCDX11HairObject* object_;
  Matrix world_;
  bool first_;
  bool secondTargets_;
  uint32_t objectNumber_ = 0;
};

}  // namespace zyn
