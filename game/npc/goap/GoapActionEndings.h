#pragma once
// What the despawn, squad-join, flee, idle, input-action and stance actions give back to their
// NPC when they end, and the heroic attack's watch over its run-up. Each works on the few values its action class holds,
// so the class only hands them over.
//
//   EndDespawnAction(npc, ticket);                      // the despawn action's destructor
//   EndJoinSquadAction(npc, completed, squadSlot);      // the squad-join action's
//   ReleaseActionTicket(ticket);                        // the input action's and the stance's
//   const int32_t status = HeroicApproachMotion(run, npc, target, requirement, NpcNow());

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/world/WorldPoint.h"

class NpcComponent;
struct NpcRequestSlot;
namespace zyn {
class Instance;
}

/// The request id of the squad-join action's requests.
inline constexpr int32_t kJoinSquadRequestId = 432;

/// An action's status ticket marked invalid ("Invalid") and let go; nothing without one. The
/// whole end of the input-action and defensive-stance actions.
void ReleaseActionTicket(NpcRequestSlot*& ticket);
/// The despawn action's end: its status ticket released, the NPC back on its normal movement
/// (no style, the normal tuning handed to the mover).
void EndDespawnAction(NpcComponent& npc, NpcRequestSlot*& ticket);
/// The squad-join action's end: unless it completed, its requests aborted; the mover told to
/// stop (mode 3); the first speed factor back at 1; its squad-slot reference let go.
void EndJoinSquadAction(NpcComponent& npc, bool completed, zyn::InstanceHandle& squadSlot);
/// The flee action's end: the NPC no longer fleeing, without a movement profile, back on its
/// normal movement and without an override speed; both of the action's tracked positions
/// unregistered.
void EndFleeAction(NpcComponent& npc, zyn::WorldPoint (&tracked)[2]);

/// The idle action's end: unless this station is a client, the NPC has no attack target (its
/// replicated object told); then its ticket is released, the idle end is stamped unless the
/// NPC keeps its idle time (which it then no longer does), and the action's two registrations
/// are let go.
void EndIdleAction(NpcComponent& npc, NpcRequestSlot*& ticket, zyn::InstanceHandle (&registrations)[2]);

/// What the heroic attack measures of its run-up.
struct HeroicApproach {
  float approachSpeed = 0.0f;      ///< the mover's speed, units per second
  float peakApproachSpeed = 0.0f;  ///< the highest seen
  uint32_t approachStart = 0;      ///< when the run-up (requirement 2) began; 0: not yet
  uint32_t slowSince = 0;          ///< since when it has been clearly slow; 0: it is not
};

/// The heroic attack's UpdateMotion for the step meeting `requirement`: 0 while the NPC is
/// locked or its state busy; 2 without the target; for requirement 1, 1 once within the
/// intercept distance; during the run-up, 2 once it has been slower than 90 % of the expected
/// speed for 1.5 s when the definition gives up on a slow run-up; else 0.
int32_t HeroicApproachMotion(HeroicApproach& run, NpcComponent& npc, const zyn::Instance* target, int32_t requirement,
                             uint32_t now);
/// The watch over a final approach that the heroic run-up and the seize share: while the mover
/// runs, its speed and the highest seen; slow while under 90 % of the run speed x
/// `speedFactor` after having been above it; with `givesUp`, 2 once slow for 1.5 s; else 0.
int32_t WatchApproachSpeed(HeroicApproach& run, NpcComponent& npc, float speedFactor, bool givesUp, uint32_t now);
