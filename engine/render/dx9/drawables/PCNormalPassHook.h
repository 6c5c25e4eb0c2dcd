#pragma once
// What the scene tells the normal pass (pass 12) about each model drawable: the material and
// pass slot to draw it with (a slot of -1 skips it), and that it was drawn. The least hook
// keeps the drawable's own material and draws slot 5.
//
//   class MyHook final : public zyn::PCNormalPassHook { ... };
//   device->SetNormalPassHook(&hook);   // null: the least hook again

#include <cstdint>

namespace zyn {

class PCMaterial;
class PCModelDrawable;

class PCNormalPassHook {
 public:
  /// The pass slot to draw (-1: skip the drawable); `material` holds the drawable's own
  /// material on entry and the one to draw with on return.
  virtual int32_t Choose(const PCModelDrawable& drawable, PCMaterial** material) = 0;
  /// The drawable was drawn (or skipped).
  virtual void Done(const PCModelDrawable& drawable) = 0;

 protected:
  ~PCNormalPassHook() = default;
};

/// The hook of a scene that chooses nothing.
PCNormalPassHook& LeastNormalPassHook();

}  // namespace zyn
