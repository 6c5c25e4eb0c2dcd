/*
 * Tests a pair of instances in both orders for a portable object and its previous holder.
 */
#include "game/physics/collision/ThrowerPassing.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"

namespace zyn {

namespace {

bool ThrownBy(const Instance& object, const Instance& thrower) {
  const PortableComponent* portable = FindPortableComponent(&object);
  if (portable == nullptr || (portable->stateFlags & PortableComponent::kCollisionWindow) == 0) return false;
  // The handle is resolved and compared by address; one that resolves to null cannot match, since
  // thrower is a real instance.
  return portable->previousHolder.IsSet() && GetInstance(portable->previousHolder) == &thrower;
}

}  // namespace

bool PassesItsThrower(const Instance* a, const Instance* b) {
  return a != nullptr && b != nullptr && (ThrownBy(*a, *b) || ThrownBy(*b, *a));
}

}  // namespace zyn
