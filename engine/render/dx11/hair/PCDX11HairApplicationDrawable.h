#pragma once
// The drawable after a model's last hair object: resolves the frame's fragment lists into the
// scene, then (without super-sampling) copies the scene depth, hair included, into the
// view's application target (one the builder gives, else the hair data's for the scene's size)
// and publishes its texture for the effects that read it.
//
//   auto* resolve = new (device->AllocFrame(sizeof(zyn::PCDX11HairApplicationDrawable), 0))
//       zyn::PCDX11HairApplicationDrawable(device, object, applicationTarget, sortKey);

#include <cstdint>

#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCDX11DefaultRenderTarget;
class PCDX11RenderDevice;
struct PCDX11HairObject;

class PCDX11HairApplicationDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kClearedPixelSlots = 15;
  static constexpr uint32_t kClearedVertexSlots = 16;
  static constexpr uint32_t kOffsetsSlot = 6;
  static constexpr uint32_t kSceneDepthSlot = 1;
  static constexpr uint32_t kPointSamplerSlot = 1;
  /// "AntiAliasingMode" above this super-samples: the depth is then copied elsewhere.
  static constexpr int32_t kLargestCopyingAntiAliasing = 1;

  /// `applicationTarget` receives the depth with the hair; null: the view's application target
  /// (PCDX11HairData::ApplicationTarget) of the scene's size.
  PCDX11HairApplicationDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object,
                                PCDX11DefaultRenderTarget* applicationTarget, float sortKey);
  ~PCDX11HairApplicationDrawable() = default;

  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

 private:
  void CopyDepth();

  PCDX11RenderDevice* device_;
  PCDX11HairObject* object_;
  PCDX11DefaultRenderTarget* target_;
};

}  // namespace zyn
