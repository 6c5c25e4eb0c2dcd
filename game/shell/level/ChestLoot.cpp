/*
 * Finds the chest by its object id, hands its loot to player 0 through LootComponent::GiveTo and
 * logs the change in the item count. Nothing is given or logged unless both the loot and the
 * inventory component are found.
 */
#include "game/shell/level/ChestLoot.h"

#include "engine/core/hash/NameHash.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {

namespace {

constexpr uint32_t kArrowsKey = NameHash("Ammo", "Arrows").Value();

// With several chests in the level, the first in the order of the used instances is taken.
Instance* FindChest() {
  for (Instance& instance : UsedInstances())
    if (instance.objectData != nullptr && instance.objectData->objectId == kChestObject) return &instance;
  return nullptr;
}

}  // namespace

void LootChestForPlayer() {
  Instance* chest = FindChest();
  LootComponent* loot = FindLootComponent(chest);
  Instance* player = PlayerZeroInstance();
  const InventoryComponent* inventory = FindInventoryComponent(player);
  // The log line below reads chest and player without further tests and relies on this check.
  if (loot == nullptr || inventory == nullptr) return;
  // Counted ahead of GiveTo, as the log line subtracts what is left: 5 items before and 2 after
  // read as 3 of 5.
  const uint32_t before = loot->items.Count();
  const bool given = loot->GiveTo(player, /*testOnly=*/false, /*replay=*/false, /*notice=*/false);
  const InteractProfileRegistry* registry = InteractComponentManager::Registry();
  Log("[Loot] %u interact profiles registered; chest %u gave %u of %u loot items to player %u (%s): %u arrows, "
      "%u salvage after",
      registry != nullptr ? registry->EntryCount() : 0, chest->uniqueId, before - loot->items.Count(), before,
      player->uniqueId, given ? "given" : "nothing taken", inventory->GetAmmoCount(kArrowsKey),
      inventory->GetAmmoCount(kLootSalvageKey));
}

}  // namespace zyn
