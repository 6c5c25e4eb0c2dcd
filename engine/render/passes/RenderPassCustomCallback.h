#pragma once
// A pass's hook into each draw: before a drawable draws, the callback may exchange the
// material it draws with; after it drew, it hears of it. The six pass arguments are the same
// for both: the device, the pass, its function set, the drawable, the one drawn before it (or
// null) and the pass mask.

#include <cstdint>

namespace zyn {

class CommonRenderDevice;
class IRenderDrawable;
class Material;

/// What SelectMaterial answers when it chose the draw's material itself.
inline constexpr int32_t kRenderPassMaterialChosen = 3;

class IRenderPassCustomCallback {
 public:
  /// Before the draw: may replace `*material` (in: the drawable's own; never null on entry).
  virtual int32_t SelectMaterial(CommonRenderDevice* device, uint32_t passId, uint32_t functionSet,
                                 IRenderDrawable* drawable, IRenderDrawable* previous, uint32_t passMask,
                                 Material** material) = 0;
  /// After the draw.
  virtual void AfterDraw(CommonRenderDevice* device, uint32_t passId, uint32_t functionSet, IRenderDrawable* drawable,
                         IRenderDrawable* previous, uint32_t passMask) = 0;

 protected:
  ~IRenderPassCustomCallback() = default;
};

}  // namespace zyn
