/*
 * Reads both cues as boolean variables on the NPC's own instance; for an NPC without an instance
 * neither is due.
 */
#include "game/npc/conduct/CarryCues.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"

bool PickupAttachDue(const NpcComponent& npc) {
  return npc.instance != nullptr && zyn::VariableRef(npc.instance->handle, kPickupAttachVariable).GetBool();
}

bool ThrowReleaseDue(const NpcComponent& npc) {
  return npc.instance != nullptr && zyn::VariableRef(npc.instance->handle, kThrowReleaseVariable).GetBool();
}
