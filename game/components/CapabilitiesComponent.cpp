/*
 * Changes an instance's trait set and carries each change on to whatever depends on it. A local
 * change first passes the relay check, which may send it to the network or drop it; one from the
 * network skips that check, so it is not relayed again. The set is altered before the refresh
 * runs. A component without an owner changes its set and does nothing more.
 */
#include "game/components/CapabilitiesComponent.h"

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/neighbours/InventoryGameServices.h"

namespace zyn {

namespace capabilities {

// The integer kind of the "GainedTrait" payload.
constexpr uint32_t kTraitPayloadKind = AGValue::kUnsigned;

// True when the change may go on here: no replicated player object, a change from the network,
// or a local one relayed to the settled master here.
bool RelayAllows(const Instance& owner, uint32_t trait, bool gain) {
  InventoryGameServices& game = GetInventoryGameServices();
  switch (game.PlayerStanding(owner)) {
    case NetPlayerStanding::kNone:
      return true;
    case NetPlayerStanding::kSettledMaster:
      game.SendTraitChange(owner, trait, gain);
      return true;
    // Any other standing drops the request here, and the caller leaves its set as it was.
    default:
      return false;
  }
}

bool QueuedForRemoval(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kQueuedForRemoval) != 0;
}

}  // namespace capabilities

void RefreshAfterTraitChange(Instance& owner, uint32_t trait, bool gained) {
  if (InventoryComponent* inventory = FindInventoryComponent(&owner)) {
    const auto traitNumber = static_cast<uint16_t>(trait);
    if (gained) {
      inventory->GrantTraitMaximums(traitNumber);
    } else if (const InventoryData* data = inventory->inventoryData) {
      // Without inventory data there are no grants to take back, yet the modifiers and loadouts
      // below are still refreshed.
      inventory->RemoveMaximumGrantsOfTrait(data->capacityGrants.entries.Get(), data->capacityGrants.count, traitNumber);
    }
    inventory->RefreshWeaponModifiers();
    inventory->RefreshSlotLoadouts();
  }
  if (HealthComponent* health = FindHealthComponent(&owner)) health->RecomputeMaximum();
}

void CapabilitiesComponent::GainTrait(uint32_t trait, bool fromNetwork) {
  // A trait already held ends here, so a repeated gain sends neither a relay nor a second event.
  if (Has(trait)) return;
  if (owner != nullptr && !fromNetwork && !capabilities::RelayAllows(*owner, trait, true)) return;
  // Inserted ahead of the event, so a listener that asks for the trait finds it held.
  items.Insert(trait);
  if (owner == nullptr) return;
  AGValue value;
  value.kind = capabilities::kTraitPayloadKind;
  value.words[0] = trait;
  if (EventManager* events = GetEventManager()) events->SendByName("GainedTrait", owner, sizeof value, &value, 0);
  RefreshAfterTraitChange(*owner, trait, true);
}

bool CapabilitiesComponent::LoseTrait(uint32_t trait, bool fromNetwork) {
  // When the owner or its parent is queued for removal the relay is skipped, and the loss goes
  // ahead locally whatever the player's standing.
  if (owner != nullptr && !fromNetwork && !capabilities::QueuedForRemoval(owner) &&
      !capabilities::QueuedForRemoval(owner->parent) && !capabilities::RelayAllows(*owner, trait, false))
    return false;
  if (!Has(trait)) return false;
  items.Remove(trait);
  if (owner != nullptr) RefreshAfterTraitChange(*owner, trait, false);
  return true;
}

}  // namespace zyn
