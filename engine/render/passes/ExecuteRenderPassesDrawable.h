#pragma once
// A render drawable that runs the passes of a scene's lists when it is drawn, forced, so
// that passes registered with the forced-only order run exactly where it was queued.

#include <cstdint>

#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class CommonRenderDevice;
struct HeldObjectTable;
struct PassDrawableLists;

class ExecuteRenderPassesDrawable : public IRenderDrawable {
 public:
  /// `held` is the device's held-object table (or null); `passMask` restricts the lists' mask.
  ExecuteRenderPassesDrawable(CommonRenderDevice* device, HeldObjectTable* held, PassDrawableLists* lists,
                              uint32_t passMask, float sort);

  /// Executes the lists' passes of the mask, forced and without waiting; nothing without lists.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

 private:
  CommonRenderDevice* device_;
  HeldObjectTable* held_;
  PassDrawableLists* lists_;
  uint32_t passMask_;
};

}  // namespace zyn
