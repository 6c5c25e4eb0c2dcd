#pragma once
// A space's navigator component: the space's repulsors and the sweep and prune that keeps
// their proxy boxes' overlaps, which are the repulsors' neighbourhoods. Each step it
// gathers time and, once more than a quarter second has gathered, adapts the
// neighbourhoods; with the navigator's repulsion switch on, it also pushes overlapping
// repulsors apart.
//
//   bfx::NavigatorSpaceComponent* navigator = bfx::GetNavigatorComponent(space);
//   for (bfx::RepulsorImpl* repulsor : navigator->GetRepulsors()) ...

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/nbody/NBodySet.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class NavigatorInstance;
class RepulsorImpl;

/// The space's broad phase and the time gathered towards the next adaptation.
struct NavigatorBroadPhase : public MemoryObject {
  NBodySet sweep;
  float accumulatedTime = 0.0f;
};

class NavigatorSpaceComponent final : public SpaceComponent {
 public:
  /// Time gathered before the neighbourhoods adapt, in seconds.
  static constexpr float kAdaptationInterval = 0.25f;
  /// The neighbourhood size the adaptation keeps to.
  static constexpr int32_t kNeighbourLimit = 20;

  /// Enters the instance's list of space components.
  NavigatorSpaceComponent(Space* space, NavigatorInstance* instance);
  /// Leaves the instance's list and destroys every repulsor still in the space, last first.
  ~NavigatorSpaceComponent() override;
  NavigatorSpaceComponent(const NavigatorSpaceComponent&) = delete;
  NavigatorSpaceComponent& operator=(const NavigatorSpaceComponent&) = delete;

  /// Gathers dt; past the interval, adapts the neighbourhoods and starts gathering afresh.
  void Update(float dt) override;
  /// For a dt other than 0 with the repulsion switch on, the repulsion pass.
  void Simulate(float dt) override;
  Space* GetSpace() const override { return space_; }

  NavigatorInstance* GetInstance() const { return instance_; }
  NBodySet& GetBroadPhase() { return broadPhase_->sweep; }
  float GetAccumulatedTime() const { return broadPhase_->accumulatedTime; }
  Array<RepulsorImpl*>& GetRepulsors() { return repulsors_; }
  const Array<RepulsorImpl*>& GetRepulsors() const { return repulsors_; }

 private:
  Space* space_;
  NavigatorInstance* instance_;
  /// Kept for agents the navigator would track itself; nothing fills it.
  Array<void*> unusedList_;
  Array<RepulsorImpl*> repulsors_;
  NavigatorBroadPhase* broadPhase_;
};

}  // namespace bfx
