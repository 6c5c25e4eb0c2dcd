// The individuals crowding an instance: the squads' test of whether a new target stands
// among others already fought.
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"

// Writes at most `max` instances to `out`, which must have that much room, and returns how many
// were written.
uint32_t BattleConductor::GetIndividualsNear(const zyn::Instance* instance, uint32_t max, bool attackedOnly,
                                             zyn::Instance** out) {
  if (settings_ == nullptr || instance == nullptr) return 0;
  const float radius = GetCrowdRadius();
  uint32_t written = 0;
  for (uint32_t i = 0; i < individualCount_ && written < max; ++i) {
    zyn::Instance* individual = GetIndividualAt(i);
    if (individual == nullptr || individual == instance) continue;
    // Compares squares to avoid a root: a radius of 10 admits squared distances up to and
    // including 100.
    if (zyn::DistanceSquared3(individual->position, instance->position) > radius * radius) continue;
    const NpcComponent* npc = GetInstanceNpcComponent(individual);
    // An individual without an NPC component still counts; only NPCs known to be dead are passed
    // over.
    if (npc != nullptr && npc->dead) continue;
    if (attackedOnly) {
      // FindRecord may drop records as it searches, so the index is used at once and not kept.
      const int32_t record = FindRecord(individual);
      if (record < 0 || records_[record].claimantCount == 0) continue;
    }
    out[written++] = individual;
  }
  return written;
}
