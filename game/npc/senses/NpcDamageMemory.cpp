// What an NPC keeps of the hits it takes: the plain hit's reaction time, the damage each
// attacker has done and its latest attackers.
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/NpcThreatCounts.h"

namespace {

// The damage type whose hits arm the hit reaction.
constexpr int32_t kPlainHitType = 1;

}  // namespace

void NpcComponent::OnDamage(zyn::Instance* instance, const zyn::DamageSummary& damage) {
  NpcComponent* npc = GetInstanceNpcComponent(instance);
  if (npc == nullptr || npc->npcData == nullptr || damage.source == nullptr) return;
  if (damage.damageType == kPlainHitType)
    npc->lastHitReactionTime = NpcArmFor(npc->npcData->hitReactionSeconds);
  // A hit from an attached part (a held weapon) is charged to the instance that carries it.
  zyn::Instance* source = damage.source;
  zyn::Instance* attacker = (source->flags & zyn::Instance::kAttached) != 0 && source->parent != nullptr ? source->parent : source;
  npc->damage.Add(attacker, static_cast<float>(damage.amount));
  npc->attackers.RecordAttacker(attacker, damage.amount, static_cast<float>(damage.amount));
  ++GetNpcThreatCounts().attackersRecorded;
}
