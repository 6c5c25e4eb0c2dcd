// Toss mode's choice of what to throw: a carriable character among the battle conductor's
// individuals, the nearest one in front of the NPC that lies within the attack band of the
// target.
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/ranged/RangedApproach.h"

namespace {

/// A character counts as in front of the NPC beyond this facing cosine.
constexpr float kInFrontCosine = 0.1f;

}  // namespace

bool ChooseTossObject(NpcComponent& npc, zyn::Instance& target, const RangedView& view, RangedApproach* out,
                      zyn::Instance** object) {
  const NpcData& data = *npc.npcData;
  // The throwable sources' interaction is not read yet, so a character is the only choice.
  const float reach = npc.coverCheckActive ? data.guardAttackRadius : data.carrySearchRange;
  float bound = reach * reach;
  zyn::Instance* chosen = nullptr;
  const BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == npc.instance) continue;
    const NpcComponent* character = GetInstanceNpcComponent(other);
    if (character == nullptr || character->dead || !character->IsCarriableBy(&npc)) continue;
    const float q = zyn::DistanceSquared3(npc.instance->position, other->position);
    if (q < bound && npc.GetFacingCosine(*other) > kInFrontCosine) {
      chosen = other;
      bound = q;
    }
  }
  if (chosen == nullptr) return false;
  const float q = zyn::DistanceSquared3(target.position, chosen->position);
  if (q > view.farEnd * view.farEnd || q < view.nearEnd * view.nearEnd) return false;
  out->destination = chosen->position;
  out->hasDestination = true;
  out->minDistance = data.carryMinDistance;
  out->radius = data.carryRange;
  *object = chosen;
  return true;
}
