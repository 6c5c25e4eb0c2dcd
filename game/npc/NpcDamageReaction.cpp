// An NPC's reaction to the last hit it took, once per hit, in its thinking frame.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace {

// The state-control property under which the NPC takes no notice of hits.
constexpr uint32_t kIgnoresHitsEntry = 304;
// A hostile damager is remembered this long; a melee hit is answered for this long.
constexpr float kRememberDamagerSeconds = 15.0f;
constexpr int32_t kRememberDamagerFrames = 450;  // the same 15 s at 30 frames a second
constexpr uint32_t kMeleeReactionMs = 7500;
// The stimulus a hit sends to the NPC's friends.
constexpr int32_t kHitStimulusKind = 8;
// A hit of at least this share of the maximum health is heavy.
constexpr float kHeavyHitShare = 0.2f;

}  // namespace

void NpcComponent::ReactToDamage(uint32_t now) {
  if (dead || lastDamage.time == 0 || lastDamage.handled) return;
  NpcSteps& steps = GetNpcSteps();
  if (steps.StateProperty(*this, kIgnoresHitsEntry)) return;
  lastDamage.handled = true;
  zyn::Instance* damager = zyn::GetInstance(lastDamage.damager);
  const bool hostile = damager != nullptr && IsHostileTo(damager);
  if (hostile) {
    // The reaction entries keep whom it answered (the last and the one before).
    attackers.RegisterReaction(damager, NpcAttackers::kReactAlways, false, false, kRememberDamagerFrames);
    if (!(lastDamage.melee && zyn::IsSeizeInProgress(instance))) steps.Sense(*this, *damager, kRememberDamagerSeconds);
    if (lastDamage.melee) {
      meleeReactionUntil = now + kMeleeReactionMs;
    } else if (npcData->damageStimulusRadius > 0.0f) {
      zyn::BattleStimulus stimulus{};
      stimulus.Init(kHitStimulusKind, damager, npcData->damageStimulusRadius);
      stimulus.position = instance->position;
      stimulus.flags |= zyn::BattleStimulus::kPositionSet;
      zyn::GetBattleStimulusSink().Broadcast(stimulus);
    }
  }
  if (lastDamage.amount != 0.0f) SendNpcStatus(instance, kNpcDamaged, hostile ? damager : nullptr);

  const bool hadNoArmour = armourFlag;
  armourFlag = CheckArmour(kOwnArmourList, nullptr);
  if (hadNoArmour && !armourFlag && soundCuesEnabled) GetNpcSounds().PlayCue(*instance, npcData->armourSoundCue);

  const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
  const float maximum = health != nullptr ? static_cast<float>(health->maximumHealth) : 0.0f;
  zyn::Vector3 ground = {};
  if ((npcData->hitFlags & NpcData::kHeavyHitDrop) != 0 && maximum > 0.0f &&
      lastDamage.amount >= kHeavyHitShare * maximum && GetNpcMovementSteps().StandsOnGroundPoint(*this, &ground)) {
    GetNpcDeathSteps().Drop(ground, instance->rotation, static_cast<float>(npcData->hitDropCount), npcData->hitDropValue,
                            npcData->hitDropRecord);
  }
  if (zyn::Instance* squad = GetSquadInstance())
    GetNpcSquads().NoteMemberHit(*squad, *this, maximum > 0.0f ? lastDamage.amount / maximum : 0.0f);
}
