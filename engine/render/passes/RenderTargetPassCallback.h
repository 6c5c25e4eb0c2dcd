#pragma once
// The base of the pass callbacks whose passes render into a target of their own: its
// PreRender binds the pass's target pair, its PostRender publishes the target as a scene
// texture that later passes of the scene read. One callbacks object serves nested scenes:
// the pair bound for a scene is kept in the slots of its nesting depth.
//
//   bool PreRender(CommonRenderDevice*, uint32_t, uint32_t, uint32_t) override {
//     BindTarget(scene, target, depth, true);
//     return true;
//   }
//   void PostRender(CommonRenderDevice*, uint32_t) override { PublishSceneTexture(scene, target, 6); }
//
// The pair is bound on the running back end (RenderMode), through its render device's
// target binding; with no back end chosen nothing is bound.

#include <cstdint>

#include "engine/render/passes/RenderPassCallback.h"

namespace zyn {

class CommonScene;
class IRenderSurface;

/// What a back end's state manager does for the target-pass callbacks.
class RenderTargetBinding {
 public:
  /// Binds the colour target and depth buffer (either may be null) and applies the viewport.
  virtual void BindTargets(IRenderSurface* colorTarget, IRenderSurface* depthBuffer) = 0;
  /// Forgets what the material binding cache holds, so that the next draw binds again.
  virtual void InvalidateMaterialBinding() = 0;

 protected:
  ~RenderTargetBinding() = default;
};

class IRenderTargetPassCallback : public IRenderPassCallback {
 public:
  /// Scenes nested up to this depth (0 the outermost) keep their pair in the slots.
  static constexpr uint32_t kNestingSlots = 8;

  /// With `record`, keeps the pair in the slots of the scene's nesting depth (a scene nested
  /// deeper than the slots reach is not kept); then binds the pair on the running back end.
  void BindTarget(const CommonScene* scene, IRenderSurface* colorTarget, IRenderSurface* depthBuffer, bool record);
  /// Makes the target's platform texture the scene's state word `wordIndex` (0..7) and has
  /// the running back end bind materials afresh; nothing for a null target or scene, or an
  /// index past the words.
  void PublishSceneTexture(CommonScene* scene, IRenderSurface* target, uint32_t wordIndex);

  /// The pair kept for a nesting depth (null when none was, or past the slots).
  IRenderSurface* GetColorSlot(uint32_t depth) const { return depth < kNestingSlots ? slots_[depth] : nullptr; }
  IRenderSurface* GetDepthSlot(uint32_t depth) const {
    return depth < kNestingSlots ? slots_[depth + kNestingSlots] : nullptr;
  }

 protected:
  ~IRenderTargetPassCallback() = default;

 private:
  /// Colour targets by nesting depth, then depth buffers by nesting depth.
  IRenderSurface* slots_[2 * kNestingSlots] = {};
};

}  // namespace zyn
