// Toss mode's choice of what to throw: the throwable source its senses found near the NPC, or
// a carriable character among the battle conductor's individuals that lies nearer and in front
// of it; either must lie within the attack band of the target.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ranged/RangedApproach.h"
#include "game/npc/actions/ranged/ThrowableSource.h"

namespace {

/// A character counts as in front of the NPC beyond this facing cosine.
constexpr float kInFrontCosine = 0.1f;

/// The carriable character strictly within `bound` (squared, lowered to each one taken) of
/// the NPC and in front of it, nearest first; null for none.
zyn::Instance* NearestCarriableCharacter(NpcComponent& npc, float bound) {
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
  return chosen;
}

}  // namespace

bool ChooseTossObject(NpcComponent& npc, zyn::Instance& target, const RangedView& view, RangedApproach* out,
                      zyn::Instance** object) {
  const NpcData& data = *npc.npcData;
  zyn::Instance* chosen = npc.FindThrowableSource();
  const float reach = npc.coverCheckActive ? data.guardAttackRadius : data.carrySearchRange;
  float bound = reach * reach;
  if (chosen != nullptr) {
    const zyn::ThrowableSourceInteraction* source = ThrowableSourceOf(npc, chosen);
    out->run = source != nullptr && (source->sourceFlags & zyn::ThrowableSourceInteraction::kRunToSource) != 0;
    const float sourceSquared = zyn::DistanceSquared3(npc.instance->position, chosen->position);
    if (sourceSquared < bound) bound = sourceSquared;
  }
  zyn::Instance* character = NearestCarriableCharacter(npc, bound);
  if (character != nullptr) chosen = character;
  if (chosen == nullptr) return false;
  const float q = zyn::DistanceSquared3(target.position, chosen->position);
  if (q > view.farEnd * view.farEnd || q < view.nearEnd * view.nearEnd) return false;
  out->destination = chosen->position;
  out->hasDestination = true;
  out->minDistance = character != nullptr ? data.carryMinDistance : data.tossObjectMinDistance;
  out->radius = character != nullptr ? data.carryRange : data.tossNearRange;
  *object = chosen;
  return true;
}
