/*
 * Refuses an instance as soon as one exclusion applies and reads its game flags only at the end,
 * so a hidden, disabled or carried instance stays unsensed even with the flag set.
 */
#include "game/player/PlayerSensibleCallbacks.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"

namespace zyn {

bool PlayerSenseFilter(const Player& player, const Instance& instance) {
  // A missing component excludes nothing: an instance without a drawable, or without an object
  // component, goes on to the next test.
  if (const InstanceDrawable* drawable = InstanceDrawable::Of(&instance))
    if ((drawable->flags & InstanceDrawable::kHidden) != 0) return false;
  if (const ObjectComponent* object = GetObjectComponent(&instance))
    if ((object->stateFlags & ObjectComponent::kDisabled) != 0) return false;
  if (player.inventory != nullptr && player.inventory->GetCarriedPortable() == &instance) return false;
  return (GameFlagComponent::GetFlags(instance.gameFlags) & kSensibleGameFlag) != 0;
}

}  // namespace zyn
