// An NPC's answer to a hostile its senses report: combat, perhaps a new target at once, a
// shout to its friends, a sound cue and the level logic's sighting events.
#include "game/npc/threat/NpcSighting.h"

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace {

// Turns a seen enemy into combat. The sense callback enters OnSensed, which starts combat and then
// splits: a first perception gives only a cue and an event, while a later report may also set the
// target, open the reaction window and send a shout through the battle conductor. GetEngageTarget
// is the gate for a new target, and sighting.reactionWindowUntil, written by OnSensed, decides
// whether its unforced calls may pass.
constexpr const char* kEnemySightedEvent = "evNpcNewEnemySighted";
constexpr const char* kEnemyDetectedEvent = "evNpcNewEnemyDetected";
constexpr zyn::EventId kNewEnemySightedMessage = zyn::MakeEventId("NewEnemySighted");
constexpr const char* kCombatActiveVariable = "npc_combat_active";
constexpr const char* kFriendInvestigatingVariable = "npc_friend_investigating_nearby";
/// A placement with this flag keeps its NPC's sightings to itself.
constexpr uint32_t kQuietSightings = 0x10;
/// The stimulus kind of a friend's shout about a sighted enemy.
constexpr int32_t kEnemySightedStimulus = 6;
/// How long a detection keeps the NPC open to a new target, in a seize much longer.
constexpr uint32_t kDetectionWindowMs = 2500;
constexpr uint32_t kSeizeWindowMs = 7500;
/// Without a squad an NPC may keep to enemies at least this far from its navigation.
constexpr float kOffNavigationDistance = 400.0f;

/// The payload of the sighting events: the enemy's placement id and its handle.
struct SightingEventPayload {
  // The event carries this struct as raw bytes with its sizeof, so a change to field order or size
  // changes what receivers read.
  uint32_t uniqueId;
  uint32_t unused;
  zyn::InstanceHandle enemy;
};

/// The descriptor of the cover point the NPC holds, or null.
const zyn::CoverDescriptor* HeldCoverDescriptor(const NpcComponent& npc) {
  if (!npc.commands.coverReserved) return nullptr;
  const zyn::CoverPoint* point = ResolveNpcCover(npc.coverRefs[NpcComponent::kReservedCover]);
  return point != nullptr ? point->descriptor.Get() : nullptr;
}

/// Whether the NPC keeps its sightings to itself: a quiet placement, a low patrol point, an
/// object use that holds it, or a shooting post.
bool KeepsSightingsQuiet(const NpcComponent& npc) {
  // One match is enough. The low patrol point counts here only while the NPC follows waypoints,
  // whereas GetEngageTarget refuses at such a point in either case.
  if (npc.placement != nullptr && (npc.placement->flags & kQuietSightings) != 0) return true;
  if (npc.followingWaypoints && npc.IsAtLowLevelPoint()) return true;
  if (zyn::Instance* used = npc.RelatedInstance(NpcComponent::kRelatedUsedObject)) {
    NpcInteractionOffer offer;
    if (GetNpcInteractionOffers().Find(*used, npc.npcData->battleClassId, kNpcFollowInteraction, &offer) &&
        offer.CountsAsFull(npc.npcData->interactionCountLimit))
      return true;
  }
  const zyn::CoverDescriptor* cover = HeldCoverDescriptor(npc);
  return cover != nullptr && cover->shootingPosition != 0;
}

void SendSightingEvent(zyn::Instance& npc, const char* name, const zyn::Instance& enemy) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  const SightingEventPayload payload = {enemy.uniqueId, 0, enemy.handle};
  events->SendByName(name, &npc, static_cast<int32_t>(sizeof payload), &payload, 0);
}

}  // namespace

void ReportNpcSensed(void* npc, zyn::Instance* sensed, zyn::Instance*, int32_t kind, int16_t, bool informed,
                     bool firstPerception) {
  // The cast is unchecked: the user pointer registered with the callback must be the NpcComponent
  // itself.
  static_cast<NpcComponent*>(npc)->OnSensed(sensed, kind, informed, firstPerception);
}

void NpcComponent::OnSensed(zyn::Instance* sensed, int32_t kind, bool informed, bool firstPerception) {
  // Only the NPC's own sight of a hostile passes; informed reports and other senses end here.
  if (informed || kind != SenSys::kSenseSeen || sensed == nullptr || instance == nullptr || !IsHostileTo(sensed)) return;
  const uint32_t now = NpcNow();
  // Combat starts for a quiet NPC too. The quiet rule below withholds the target change and the
  // sighting events, but not the sound cues or the shout.
  if (!sighting.combatActive) SetCombatActive(true);
  nextTargetSelectTime = now;
  const bool announce = !KeepsSightingsQuiet(*this);
  NpcSounds& sounds = GetNpcSounds();

  // A first perception stops here, so the target, the window and the shout wait for a report that
  // is not the first.
  if (firstPerception) {
    if (soundCuesEnabled) sounds.PlayCue(*instance, npcData->sightingSoundCue);
    if (announce) SendSightingEvent(*instance, kEnemySightedEvent, *sensed);
    return;
  }
  if (announce) {
    zyn::Instance* current = GetTarget();
    // A different target that is still hostile is kept: an NPC fighting A that detects B stays on
    // A, yet still shouts and reports B below.
    if (current == nullptr || current == sensed || !IsHostileTo(current)) {
      // Forcing skips only the window test, since the window may not be open yet; the other
      // refusals still apply.
      if (GetEngageTarget(sensed, true) != nullptr) {
        SetTarget(sensed);
        // At time 10000 the window runs to 12500: unforced GetEngageTarget calls pass its test up
        // to 12499 and fail from 12500.
        sighting.reactionWindowUntil = now + kDetectionWindowMs;
        GetNpcPlanning().ClearReactionDelay(*this);
      } else if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr) {
        events->SendMessage(instance, kNewEnemySightedMessage, 0);
      }
    }
  }
  if (zyn::IsSeizeInProgress(instance)) {
    // During a seize the longer window replaces the one just set, and the shout, the detection cue
    // and the detected event are skipped.
    sighting.reactionWindowUntil = now + kSeizeWindowMs;
    return;
  }
  if (npcData->sightingStimulusRadius > 0.0f) {
    zyn::BattleStimulus shout;
    shout.Init(kEnemySightedStimulus, sensed, npcData->sightingStimulusRadius);
    // The shout is placed at the NPC, not at the enemy. Without the position flag, OnStimulus
    // would measure from the source, which here is the enemy.
    shout.position = instance->position;
    shout.flags |= zyn::BattleStimulus::kPositionSet;
    // Listeners check that this instance is a friend other than themselves, so the shouter ignores
    // its own shout.
    shout.other = instance;
    BattleConductor::Get().BroadcastStimulus(shout);
  }
  if (soundCuesEnabled) sounds.PlayCue(*instance, npcData->detectionSoundCue);
  if (announce) SendSightingEvent(*instance, kEnemyDetectedEvent, *sensed);
}

// Returns the instance the NPC may engage now, or null. A null candidate falls back to the squad's
// target, then to the NPC's current one.
zyn::Instance* NpcComponent::GetEngageTarget(zyn::Instance* candidate, bool force) {
  if ((npcData->engageFlags & NpcData::kEngagesOnSight) == 0) return nullptr;
  const uint32_t now = NpcNow();
  if (!force && (sighting.reactionWindowUntil == 0 || now >= sighting.reactionWindowUntil)) return nullptr;
  // The alarm time belongs to the conductor, so one alarm holds back all NPCs that ask here,
  // forced calls included.
  if (now <= BattleConductor::Get().alarmUntil) return nullptr;
  if (IsAtLowLevelPoint()) return nullptr;
  if (inCover) {
    const zyn::CoverDescriptor* cover = HeldCoverDescriptor(*this);
    if (cover != nullptr && cover->holdsEngagement != 0) return nullptr;
  }
  zyn::Instance* squad = GetSquadInstance();
  zyn::Instance* engaged = candidate;
  if (engaged == nullptr && squad != nullptr) engaged = GetNpcSquads().Target(*squad);
  if (engaged == nullptr) engaged = GetTarget();
  if (engaged == nullptr) return nullptr;
  const NpcComponent* other = GetInstanceNpcComponent(engaged);
  // An engaged instance without an NPC component skips the death test and is judged by hostility
  // alone.
  if ((other != nullptr && other->dead) || !IsHostileTo(engaged)) return nullptr;
  if (GetTargetInfo(*engaged).distance > npcData->engageDistance) return nullptr;
  // For a squad member the squad's answer is final, and the navigation rule below is not reached.
  if (squad != nullptr) return GetNpcSquads().AllowsEngagingMember(*squad) ? engaged : nullptr;
  if ((npcData->engageFlags & NpcData::kEngagesOnlyOffNavigation) != 0) {
    zyn::Vector3 nearest;
    // An enemy counts as near only if a point is found and lies under 400 units away: at 120
    // units, 14400 is below 160000 and the enemy is refused.
    const bool nearNavigation = zyn::GetNavigationQueries().NearestNavigablePoint(
                                    engaged->position, QueryLayer(), kOffNavigationDistance, &nearest) &&
                                zyn::DistanceSquared3(nearest, engaged->position) <
                                    kOffNavigationDistance * kOffNavigationDistance;
    if (nearNavigation) return nullptr;
  }
  return engaged;
}

void NpcComponent::SetCombatActive(bool on) {
  if (on) {
    // The variables and the counter change only when combat begins, so repeated calls don't count
    // again. High alert is checked on every such call, and ending combat leaves it as it is.
    if (!sighting.combatActive) {
      sighting.combatActive = true;
      SetNpcBoolVariable(instance, kCombatActiveVariable, true);
      SetNpcBoolVariable(instance, kFriendInvestigatingVariable, false);
      sighting.friendInvestigatingUntil = 0;
      ++GetNpcThreatCounts().combatStarts;
    }
    if (!highAlert) SetHighAlert(true);
  } else if (sighting.combatActive) {
    sighting.combatActive = false;
    SetNpcBoolVariable(instance, kCombatActiveVariable, false);
  }
}
