/*
 * Finds an object's carry record through the NPC's interaction lookup and picks one request from
 * an animation list, answering null or 0 when there is nothing to use.
 */
#include "game/npc/conduct/CarryInteraction.h"

#include "game/components/interact/InteractData.h"
#include "game/npc/NpcComponent.h"
#include "engine/core/random/Random.h"

const zyn::CarryInteraction* CarryInteractionOf(const NpcComponent& npc, zyn::Instance* object) {
  if (object == nullptr) return nullptr;
  const zyn::InteractionRecord* record = npc.FindInteraction(object, kCarryInteraction);
  return reinterpret_cast<const zyn::CarryInteraction*>(record);
}

int32_t ChooseCarryAnimation(uint32_t count, const int32_t* list) {
  // A null list answers 0 even when count says otherwise.
  if (count == 0 || list == nullptr) return 0;
  if (count < 2) return list[0];
  return list[zyn::RandomBelow(count)];
}
