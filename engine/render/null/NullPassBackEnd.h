#pragma once
// What the least back end answers the passes: it binds no targets and draws nothing
// instanced, and records what it is asked, in order, so tests can follow a pass's target
// binding and the instance counts of its draws.
//
//   device.GetTargetBinding().calls      // {kBind, colour, depth}, {kInvalidate}, ...
//   device.GetNullInstancing().counts    // one entry per instance count set

#include <cstdint>
#include <vector>

#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/passes/RenderTargetPassCallback.h"

namespace zyn {

class NullTargetBinding final : public RenderTargetBinding {
 public:
  struct Call {
    enum Kind : uint8_t { kBind, kInvalidate };
    Kind kind;
    IRenderSurface* colorTarget;  ///< null for an invalidation
    IRenderSurface* depthBuffer;
  };

  void BindTargets(IRenderSurface* colorTarget, IRenderSurface* depthBuffer) override {
    calls.push_back({Call::kBind, colorTarget, depthBuffer});
  }
  void InvalidateMaterialBinding() override { calls.push_back({Call::kInvalidate, nullptr, nullptr}); }

  std::vector<Call> calls;  ///< oldest first
};

/// No two drawables share a draw; the counts set are kept.
class NullInstancing final : public RenderInstancing {
 public:
  bool CanInstanceTogether(uint32_t, const InstancedRenderDrawable&, const InstancedRenderDrawable&) const override {
    return false;
  }
  void SetInstanceCount(uint32_t count) override { counts.push_back(count); }

  std::vector<uint32_t> counts;  ///< oldest first
};

}  // namespace zyn
