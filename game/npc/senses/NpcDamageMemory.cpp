// What an NPC keeps of the hits it takes: the plain hit's reaction time and the damage each
// attacker has done.
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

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
  npc->ChargeDamage(*attacker, static_cast<float>(damage.amount));
}

void NpcComponent::ChargeDamage(zyn::Instance& attacker, float amount) {
  uint32_t freeEntry = kDamageEntries;
  uint32_t least = 0;  // meaningful only once every entry is taken
  for (uint32_t i = 0; i < kDamageEntries; ++i) {
    if (damageMemory[i] == attacker.handle) {
      damageValues[i] += amount;
      return;
    }
    if (!damageMemory[i].IsSet()) {
      if (freeEntry == kDamageEntries) freeEntry = i;
    } else if (damageValues[i] < damageValues[least]) {
      least = i;
    }
  }
  const uint32_t chosen = freeEntry != kDamageEntries ? freeEntry : least;
  if (freeEntry == kDamageEntries && damageValues[least] >= amount) return;
  damageMemory[chosen] = attacker.handle;
  damageValues[chosen] = amount;
}
