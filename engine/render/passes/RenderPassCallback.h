#pragma once
// What a render pass calls around its drawing: PreRender may skip the pass, PostRender
// follows a pass that ran. A pass's callbacks come from its record and can be changed per
// scene.

#include <cstdint>

namespace zyn {

class CommonRenderDevice;

class IRenderPassCallback {
 public:
  /// Before pass `passId` draws its `drawableCount` drawables; `executedMask` holds the
  /// passes run so far. False skips the pass (PostRender is then not called).
  virtual bool PreRender(CommonRenderDevice* device, uint32_t passId, uint32_t drawableCount,
                         uint32_t executedMask) = 0;
  /// After the pass has drawn.
  virtual void PostRender(CommonRenderDevice* device, uint32_t passId) = 0;

 protected:
  ~IRenderPassCallback() = default;
};

}  // namespace zyn
