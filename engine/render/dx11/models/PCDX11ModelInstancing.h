#pragma once
// The Direct3D 11 device's answer to the passes' instancing questions: model drawables that
// may share one draw (CanMergeModelDrawables), and the instance count of the next draw,
// which sizes the state manager's per-instance constant buffers.
//
//   passTable->SetInstancing(instancing);   // at device construction

#include "engine/render/passes/InstancedRenderDrawable.h"

namespace zyn {

class PCDX11DeviceManager;

class PCDX11ModelInstancing final : public RenderInstancing {
 public:
  explicit PCDX11ModelInstancing(PCDX11DeviceManager* manager) : manager_(manager) {}

  bool CanInstanceTogether(uint32_t functionSet, const InstancedRenderDrawable& last,
                           const InstancedRenderDrawable& next) const override;
  void SetInstanceCount(uint32_t count) override;

 private:
  PCDX11DeviceManager* manager_;
};

}  // namespace zyn
