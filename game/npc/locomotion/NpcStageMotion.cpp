// The motion the animation update and the physics write-back make is booked per motion source,
// so that the permission rule can hold an NPC still against it.
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"

void NpcComponent::AttributeStageMotion(uint32_t source, const char*) {
  // On a client the transform comes from replication: nothing is booked or taken back.
  if (!RunsNpcMovement()) return;
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    NpcComponent* npc = array.Find(slot, array.OwnerOf(slot));
    if (npc == nullptr) continue;
    npc->locomotion.corrections.SamplePosition(*npc, source);
    npc->locomotion.corrections.SampleRotation(*npc, source);
  }
}
