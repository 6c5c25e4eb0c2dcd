/*
 * Creates and removes an instance's collide component, found again through the instance's slot
 * index and unique id.
 */
#include "game/physics/collision/InstanceCollision.h"

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/instance/Instance.h"

namespace zyn {

CollideComponent* CreateInstanceCollision(Instance& instance) {
  if (GetCollideInstanceParts().GetCollisionModels(instance).models == nullptr) return nullptr;
  const CollideDefinition* definition =
      instance.objectData != nullptr ? FindCollideDefinition(*instance.objectData) : nullptr;
  // An instance without object data or a collide definition still gets a component; null settings
  // are passed on for it.
  const CollideSettings* settings = definition != nullptr ? definition->settings.Get() : nullptr;
  return CreateCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId, settings);
}

void RemoveInstanceCollision(Instance& instance) {
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return;
  // Preparation works on the live component, so it has to come before the removal by handle.
  collide->PrepareForRemoval();
  RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
}

}  // namespace zyn
