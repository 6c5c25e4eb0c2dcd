// An NPC's initial equipment: the variation ids it draws once.
#include <cstdint>

#include "engine/core/random/Random.h"
#include "game/npc/NpcComponent.h"

namespace {

uint16_t DrawVariation(const NpcVariationGroup& group) {
  const uint32_t drawn = zyn::RandomIntInRange(0, group.count);
  const uint16_t* ids = group.ids.Get();
  if (drawn == 0 || ids == nullptr) return static_cast<uint16_t>(group.defaultId);
  return ids[drawn - 1];
}

}  // namespace

void NpcComponent::EquipInitialItems() {
  if (initialItemsEquipped || npcData == nullptr) return;
  initialItemsEquipped = true;
  variationIds[0] = DrawVariation(npcData->variations0);
  variationIds[1] = DrawVariation(npcData->variations1);
  variationIds[2] = DrawVariation(npcData->variations2);
}
