/*
 * Keeps the sweep in which a space's repulsors register their proxies, and with it their list.
 * Update changes only the stored reaches, working from the pair counts the sweep maintains.
 * Simulate works from positions alone and reads no pairs.
 */
#include "bfx/navigator/components/NavigatorSpaceComponent.h"

#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/repulsors/NeighbourhoodAdaptation.h"
#include "bfx/navigator/repulsors/RepulsionPass.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

NavigatorSpaceComponent::NavigatorSpaceComponent(Space* space, NavigatorInstance* instance)
    : space_(space),
      instance_(instance),
      unusedList_(kCategoryNavigator),
      repulsors_(kCategoryNavigator),
      broadPhase_(new (kCategoryNavigator) NavigatorBroadPhase()) {
  broadPhase_->sweep.Init();
  instance_->spaceComponents.Push(this);
}

NavigatorSpaceComponent::~NavigatorSpaceComponent() {
  Array<NavigatorSpaceComponent*>& components = instance_->spaceComponents;
  for (int32_t i = 0; i < components.Count(); ++i) {
    if (components[i] != this) continue;
    for (int32_t j = i + 1; j < components.Count(); ++j) components[j - 1] = components[j];
    components.PopBack();
    break;
  }
  // Each repulsor leaves the list as it goes.
  while (repulsors_.Count() > 0) delete repulsors_[repulsors_.Count() - 1];
  // A repulsor's destructor removes its proxy from this sweep, so the sweep may go only after the
  // loop has emptied the list.
  broadPhase_->sweep.Destroy();
  delete broadPhase_;
}

void NavigatorSpaceComponent::Update(float dt) {
  broadPhase_->accumulatedTime += dt;
  if (broadPhase_->accumulatedTime <= kAdaptationInterval) return;
  GrowNeighbourhoods(repulsors_, kNeighbourLimit);
  ShrinkNeighbourhoods(repulsors_, kNeighbourLimit);
  // Resetting to zero drops any excess: a single dt of 1.0 runs one round, not four.
  broadPhase_->accumulatedTime = 0.0f;
}

void NavigatorSpaceComponent::Simulate(float dt) {
  if (dt != 0.0f && instance_->repulsionSwitch != 0) RunRepulsionPass(repulsors_);
}

}  // namespace bfx
