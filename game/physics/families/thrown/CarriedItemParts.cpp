/*
 * Provides the shared parts slot, which starts with the least parts, and a water test that
 * compares the item's own height with the level around its player owner.
 */
#include "game/physics/families/thrown/CarriedItemParts.h"

#include "engine/instance/Instance.h"

namespace zyn {

ServiceSlot<CarriedItemParts>& CarriedItemPartsSlot() {
  static LeastCarriedItemParts least;
  static ServiceSlot<CarriedItemParts> slot(least);
  return slot;
}

bool IsBelowOwnersWaterLevel(Instance& item) {
  CarriedItemParts& parts = CarriedItemPartsSlot().Get();
  Instance* player = parts.PlayerOwner(item);
  if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return false;
  float level = 0.0f;
  // The level is compared only once the call has reported one.
  return parts.WaterLevelAround(*player, &level) && item.position.z < level;
}

}  // namespace zyn
