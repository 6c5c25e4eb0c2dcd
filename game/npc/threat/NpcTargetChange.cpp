// How an NPC's target and attack target change: the target's reachability bookkeeping, their
// replication in a session and the events that report a new target (held back until the
// NPC's first update).
#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr const char* kNewTargetEvent = "NpcOnNewTarget";
constexpr const char* kTargetUnreachableVariable = "npc_best_target_unreachable";
/// The player target's state sound cues are checked at most this often.
constexpr uint32_t kTargetCueCheckIntervalMs = 500;
/// The player's state properties that an NPC facing her remarks on with a sound cue.
constexpr int16_t kFirstCuedPlayerState = 688;
constexpr int16_t kSecondCuedPlayerState = 689;

// A property the control cannot answer counts as not held, the same as one that reads zero.
bool PlayerStateHolds(const zyn::StateControl& control, int16_t property) {
  uint8_t value = 0;
  return control.GetPropertyBool(property, &value) && value != 0;
}

/// "NpcOnNewTarget" from the NPC, with the target's handle (no payload for none).
void SendNewTargetEvent(zyn::Instance& npc, const zyn::Instance* target) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  if (target == nullptr) {
    events->SendByName(kNewTargetEvent, &npc, 0, nullptr, 0);
    return;
  }
  const zyn::InstanceHandle handle = target->handle;
  events->SendByName(kNewTargetEvent, &npc, static_cast<int32_t>(sizeof handle), &handle, 0);
}

}  // namespace

// A call takes one of three paths. The same live target again only refreshes reachability and
// cues, none to none only closes the target memory, and a real change also reports, replicates and
// stores the new handle.
void NpcComponent::SetTarget(zyn::Instance* newTarget, bool force) {
  NpcNetwork& network = GetNpcNetwork();
  const bool client = network.Role() == NpcNetRole::kClient;
  // A client's target comes from its host's replication, unless forced.
  if (client && !force) return;
  const uint32_t now = NpcNow();
  // This is worked out before the unchanged-target test, so repeating SetTarget with the same
  // target keeps the flag and the script variable current as that target becomes reachable or not.
  sighting.targetUnreachable = newTarget != nullptr && IsTargetUnreachable(newTarget, 0.0f, false);
  SetNpcBoolVariable(instance, kTargetUnreachableVariable, sighting.targetUnreachable);

  if (newTarget != nullptr && GetTarget() == newTarget) {
    if (now >= sighting.targetCueCheckTime) {
      // A check at 10000 ms puts the next one at 10500 at the earliest. A target change resets the
      // time to 0, so the first repeated call for a new target checks at once.
      sighting.targetCueCheckTime = now + kTargetCueCheckIntervalMs;
      PlayTargetStateCues(*newTarget);
    }
    // Here noTargetMemory is true while a reachable target is held. Only its fall to false stamps
    // lastTargetTime, so the stamp marks when the reachable target was lost and later calls do not
    // push it forward.
    if (!sighting.targetUnreachable) {
      noTargetMemory = true;
    } else if (noTargetMemory) {
      noTargetMemory = false;
      lastTargetTime = now;
    }
    return;
  }
  if (newTarget == nullptr && GetTarget() == nullptr) {
    // None to none changes nothing to report; a stale handle is let go quietly.
    target = {0, 0};
    if (noTargetMemory) {
      noTargetMemory = false;
      lastTargetTime = now;
    }
    return;
  }

  // A frame time of zero means no update has run yet. The pending flags record only that a report
  // is due, not for which target, so several changes before the first update end in one event that
  // names the target held by then.
  const bool updated = lastFrameTime != 0.0f;
  if (updated && instance != nullptr) SendNewTargetEvent(*instance, newTarget);
  else sighting.newTargetEventPending = true;
  // The event and the replication both run before the target field is written, so GetTarget still
  // answers the old target during them, and the new one travels as an argument.
  if (!client && instance != nullptr) network.ShareTarget(*instance, newTarget);
  target = zyn::HandleOf(newTarget);
  sighting.targetCueCheckTime = 0;
  if (newTarget != nullptr) {
    ++GetNpcThreatCounts().targetsSet;
    // The hostile status goes out after the handle is stored, unlike the new-target event above.
    // Losing a target sends no status and leaves targetChangeTime alone.
    if (!dead && IsHostileTo(newTarget)) {
      if (updated) SendNpcStatus(instance, kNpcTargetChanged, newTarget);
      else sighting.hostileTargetEventPending = true;
    }
    sighting.targetChangeTime = now;
    if (!sighting.targetUnreachable) {
      noTargetMemory = true;
      return;
    }
  }
  if (noTargetMemory) {
    noTargetMemory = false;
    lastTargetTime = now;
  }
}

// An instance without a player record or a first controller ends here quietly, so the caller may
// pass a target of any kind.
void NpcComponent::PlayTargetStateCues(const zyn::Instance& player) {
  const zyn::Player* record = zyn::Player::Of(&player);
  const zyn::StateControl* control =
      record != nullptr && record->stateControl != nullptr ? record->stateControl->Controller(0) : nullptr;
  if (control == nullptr || !soundCuesEnabled || instance == nullptr) return;
  NpcSounds& sounds = GetNpcSounds();
  if (PlayerStateHolds(*control, kFirstCuedPlayerState)) sounds.PlayCue(*instance, npcData->firstTargetStateSoundCue);
  if (PlayerStateHolds(*control, kSecondCuedPlayerState)) sounds.PlayCue(*instance, npcData->secondTargetStateSoundCue);
}

// The target is resolved now, not when the change happened. Both flags drop whatever was sent, so
// an event skipped for want of an instance or a target is not tried again later.
void NpcComponent::SendPendingTargetEvents() {
  if (!sighting.newTargetEventPending && !sighting.hostileTargetEventPending) return;
  zyn::Instance* current = GetTarget();
  if (sighting.newTargetEventPending && instance != nullptr) SendNewTargetEvent(*instance, current);
  if (sighting.hostileTargetEventPending && current != nullptr) SendNpcStatus(instance, kNpcTargetChanged, current);
  sighting.newTargetEventPending = false;
  sighting.hostileTargetEventPending = false;
}

// The two reports depend on separate flags and may both go out. They read the stored target, so
// the new one must be in place before this call.
void NpcComponent::OnTargetChanged() {
  zyn::Instance* current = GetTarget();
  if (combatFlags.announceTarget && instance != nullptr) SendNewTargetEvent(*instance, current);
  if (combatFlags.notifyTarget) SendNpcNotification(instance, kNpcNoteTargetChanged, current);
}

// There is no test for an unchanged target, so each accepted call outside a client shares the
// attack target again. No event is sent and no time is stamped.
void NpcComponent::SetAttackTarget(zyn::Instance* newTarget, bool force) {
  NpcNetwork& network = GetNpcNetwork();
  const bool client = network.Role() == NpcNetRole::kClient;
  if (client && !force) return;
  if (!client && instance != nullptr) network.ShareAttackTarget(*instance, newTarget);
  attackTarget = zyn::HandleOf(newTarget);
}
