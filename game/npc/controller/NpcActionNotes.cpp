// What the NPC notes for its actions and states: how fast its target runs, and who hurt it
// with a hit.
#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/InstanceMotion.h"

void NpcComponent::NoteTargetSpeed() {
  if (!speedWatch.IsSet()) return;
  zyn::Instance* watched = speedWatch.watchAttackTarget ? GetAttackTarget() : nullptr;
  if (watched == nullptr) watched = GetTarget();
  if (watched == nullptr) return;
  if (zyn::InstanceVelocity(*watched).Length() > speedWatch.speed) speedWatch.seenFastAt = NpcNow();
}

void NpcComponent::NoteDamage(const NpcHit& hit) {
  zyn::Instance* attacker = zyn::GetInstance(hit.secondInstance);
  if (attacker == nullptr) attacker = zyn::GetInstance(hit.firstInstance);
  if (attacker == nullptr) return;
  damage.Add(attacker, std::trunc(hit.amount * hit.factor));
}
