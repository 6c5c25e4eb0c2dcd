// Whether a player may gain a progression item: what she holds against its price, when the
// price is asked about, and the traits it needs first.

#include "game/player/progression/ProgressionData.h"

#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/progression/TraitPurchase.h"

namespace zyn {
namespace {

int32_t RequirementAmmoCount(const InventoryComponent* inventory, uint32_t key) {
  return inventory != nullptr ? inventory->GetAmmoCount(key) : 0;
}

}  // namespace

bool ProgressionData::MeetsRequirements(const Instance* instance, bool checkCost, const ProgressionTrait* item) const {
  if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0 || item == nullptr) return false;
  if (checkCost) {
    const Player* player = Player::Of(instance);
    const InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
    const TraitPurchaseCost cost = TraitPurchaseCost::Of(*item);
    const uint32_t points = player != nullptr ? player->progression.skillPoints : 0;
    if (points < cost.skillPoints) return false;
    // Salvage and the other ammunition are alternatives here, while a purchase takes both.
    if (RequirementAmmoCount(inventory, SalvageAmmoKey()) < static_cast<int32_t>(cost.salvage) &&
        RequirementAmmoCount(inventory, cost.PaidAmmoKey()) < static_cast<int32_t>(cost.ammunition))
      return false;
  }
  const auto prerequisite = static_cast<uint16_t>(item->prerequisite);
  if (prerequisite != kNone && !CharacterHasTrait(instance, prerequisite)) return false;
  if (item->furtherCount == 0) return true;
  // A list that does not lie inside the loaded record cannot be met.
  const uint16_t* further = FurtherPrerequisitesOf(*item);
  if (further == nullptr) return false;
  for (uint32_t i = 0; i < item->furtherCount; ++i)
    if (!CharacterHasTrait(instance, further[i])) return false;
  return true;
}

}  // namespace zyn
