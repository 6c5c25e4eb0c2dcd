#include "game/npc/NpcTargetPoints.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"

zyn::ServiceSlot<NpcAimOffsets>& NpcAimOffsetsSlot() {
  static LeastNpcAimOffsets least;
  static zyn::ServiceSlot<NpcAimOffsets> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcMeleePoints>& NpcMeleePointsSlot() {
  static LeastNpcMeleePoints least;
  static zyn::ServiceSlot<NpcMeleePoints> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcObjectInteractions>& NpcObjectInteractionsSlot() {
  static LeastNpcObjectInteractions least;
  static zyn::ServiceSlot<NpcObjectInteractions> slot(least);
  return slot;
}

zyn::Vector3 LeastNpcMeleePoints::MeleePoint(const zyn::Instance& target) { return target.position; }

zyn::Vector3 NpcAimOffset(const zyn::Instance* target, const zyn::Instance& looker) {
  if (target == nullptr) return {};
  if (const NpcComponent* npc = GetInstanceNpcComponent(target)) return {0.0f, 0.0f, npc->npcData->aimHeight, 0.0f};
  return NpcAimOffsetsSlot().Get().AimOffset(*target, looker);
}
