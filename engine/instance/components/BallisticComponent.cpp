/*
 * Makes an instance's ballistic record once and returns the same one on later calls; the casts
 * require Instance::ballistic to hold only a BallisticComponent.
 */
#include "engine/instance/components/BallisticComponent.h"

#include "engine/instance/Instance.h"

namespace zyn {

BallisticComponent& CreateBallisticComponent(Instance& instance) {
  if (instance.ballistic == nullptr) instance.ballistic = new BallisticComponent();
  return *static_cast<BallisticComponent*>(instance.ballistic);
}

void DestroyBallisticComponent(Instance& instance) {
  auto* flight = static_cast<BallisticComponent*>(instance.ballistic);
  instance.ballistic = nullptr;
  delete flight;
}

}  // namespace zyn
