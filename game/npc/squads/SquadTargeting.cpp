// The squad's target: taking, switching and dropping it, tracking it each frame, whether a
// member perceives it, and the battle conductor's say in whom the squad may fight.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/interact/InteractData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcPlayerQueries.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/squads/SquadNavigation.h"
#include "game/npc/squads/SquadCombatSettings.h"

namespace {

using namespace squad_settings;

// Gives the squad one shared target and ties its movement to it. ConsiderTarget weighs an offered
// instance with CanSwitchTarget, SetTarget carries out the change, and UpdateTarget then either
// drops the target or keeps sending the squad toward it. Sightings drive the pace:
// IsTargetPerceived stamps targetSeenAt, where 0 stands for not seen yet, and UpdateTarget spaces
// its destination updates by that stamp. An alert clears the target, and IsAlertHold then keeps
// ConsiderTarget from taking another until the hold ends.
constexpr float kQuarterTurn = 0.7853982f;  // the flank's turn off the line to the target
constexpr float kWholeTurn = 6.28318531f;
constexpr uint32_t kEngageOnSightLockMs = 4000;
constexpr uint32_t kSightCheckMs = 750;
constexpr uint32_t kPerceivedUpdateMs = 750;
constexpr uint32_t kUnseenUpdateBaseMs = 1500;
// The members' reach of an unlocked target is checked this often.
constexpr uint32_t kReachCheckMs = 750;
// A ready squad follows a target seen this recently at once.
constexpr uint32_t kRecentlySeenMs = 750;
constexpr float kCloseInMargin = 100.0f;
constexpr uint32_t kMostCrowdChecked = 8;

// Null and instances without an NPC component count as not dead, so callers must test health
// separately for those.
bool IsDeadNpc(const zyn::Instance* instance) {
  const NpcComponent* npc = instance != nullptr ? GetInstanceNpcComponent(instance) : nullptr;
  return npc != nullptr && npc->dead;
}

// A wrap of an angle from (-2 pi, 4 pi) into [0, 2 pi].
float WrapTurn(float angle) {
  if (angle < 0.0f) return angle + kWholeTurn;
  if (angle > kWholeTurn) return angle - kWholeTurn;
  return angle;
}

}  // namespace

// Passing null clears the target and returns null; otherwise the result is the target now held.
// The lock is written before the early returns, so naming the current target again can lock or
// unlock it.
zyn::Instance* Squad::SetTarget(zyn::Instance* instance, bool lock) {
  targetLocked = lock;
  zyn::Instance* current = Target();
  // The claim on the old target is given back while its instance is still at hand, before the
  // handle is overwritten. Naming the same target again keeps the claim.
  if (current != nullptr && current != instance) BattleConductor::Get().ReleaseInstance(owner, current, -1);
  if (instance == nullptr) {
    target = {0, 0};
    SetSpeedFactor(1.0f);
    engaged = false;
    movingIn = false;
    targetSeenAt = 0;
    nextSightCheck = 0;
    return nullptr;
  }
  // Any target takes the squad off its hold point, the one it already has too.
  ReleaseReservation(kSquadReleaseNewTarget);
  // The current target keeps its seen stamp, flank and distance; a repeated call must not start
  // the approach afresh.
  if (instance == current) return current;
  target = instance->handle;
  ++GetSquadFamilyCounts().targets;
  targetSeenAt = 0;
  // Zero makes the next UpdateTarget check sight at once instead of waiting out the former
  // target's interval.
  nextSightCheck = 0;
  // The mode has to be known before the angle and distance below, which both depend on it.
  engagementMode = EngagementMode(instance);
  const uint32_t now = NpcNow();
  if (engagesOnSight) {
    movingIn = true;
    moveLockUntil = now + kEngageOnSightLockMs;
  }
  const zyn::Vector3& at = instance->position;
  if (engagementMode == kModeWide) {
    surroundAngle = WrapTurn(zyn::FastAtan2(at.x - owner->position.x, at.y - owner->position.y));
  } else {
    const zyn::Vector3 velocity = AverageVelocity();
    // The larger velocity component picks the side: an average of (-2, 1) gives -2 and so the left
    // flank. A squad standing still gets 0 and takes the other side.
    const float dominant = std::fabs(velocity.x) > std::fabs(velocity.y) ? velocity.x : velocity.y;
    flankLeft = dominant < 0.0f;
    surroundAngle = FlankAngleFrom(at);
  }
  const bool surrounds = engagementMode == kModeWide;
  const float low = settings_.Float(surrounds ? kRepositionLow : kOrbitEngageLow);
  const float high = settings_.Float(surrounds ? kRepositionHigh : kOrbitEngageHigh);
  surroundDistance = low + zyn::RandomFloatInRange(0.0f, 1.0f) * (high - low);
  SetSpeedFactor(1.0f);
  MoveTowardTarget(at);
  return instance;
}

float Squad::FlankAngleFrom(const zyn::Vector3& targetPoint) const {
  const float away = zyn::FastAtan2(owner->position.x - targetPoint.x, owner->position.y - targetPoint.y);
  // The turn is 45 degrees to either side of the line from the target to the owner. An angle of
  // 0.5 on the left flank gives -0.285, which wraps to about 5.998.
  return WrapTurn(flankLeft ? away - kQuarterTurn : away + kQuarterTurn);
}

// Returns whether the squad holds this instance as its target afterwards, so the present target
// gives true without any further test.
bool Squad::ConsiderTarget(zyn::Instance* instance) {
  if (instance == nullptr) return false;
  zyn::Instance* current = Target();
  if (instance == current) return true;
  zyn::Instance* front = FrontMember();
  NpcComponent* pointNpc = front != nullptr ? GetInstanceNpcComponent(front) : nullptr;
  if (pointNpc == nullptr || pointNpc->FindInteraction(instance, 0) != nullptr || IsAlertHold()) return false;
  // A dead NPC is dropped before the lock is looked at, otherwise a locked target could still hold
  // the squad after its death.
  if (IsDeadNpc(current)) {
    SetTarget(nullptr, false);
    current = nullptr;
  }
  const bool engageable = current != nullptr && CanEngage(current);
  // A locked target gives way only when it can no longer be engaged. An unlocked one also yields
  // to a candidate that passes CanSwitchTarget.
  const bool take = current == nullptr || (targetLocked ? !engageable : (!engageable || CanSwitchTarget(instance)));
  if (take && SetTarget(instance, false) == instance) Bark(kSquadBarkNewTarget);
  return Target() == instance;
}

bool Squad::CanSwitchTarget(zyn::Instance* candidate) {
  zyn::Instance* current = Target();
  if (current == nullptr) return true;
  if (candidate == nullptr || candidate == current) return false;
  zyn::Instance* front = FrontMember();
  NpcComponent* pointNpc = front != nullptr ? GetInstanceNpcComponent(front) : nullptr;
  if (pointNpc != nullptr && pointNpc->FindInteraction(candidate, 0) != nullptr) return false;
  BattleConductor& conductor = BattleConductor::Get();
  if (!CanEngage(candidate) && !conductor.HasClaimantRoom(candidate)) return false;
  // Scores matter only while the current target is still open to the squad; if it is not, the
  // candidate need not be better.
  if (CanEngage(current) || conductor.HasClaimantRoom(current)) {
    const float currentScore = AverageThreat(current), candidateScore = AverageThreat(candidate);
    // A lower score favours the candidate. With limits of, say, 50, 30 and 25, scores of 60 and 28
    // allow the switch (difference 32), while 52 and 28 do not (24). The negated tests refuse a
    // score that is no number.
    if (!(currentScore > settings_.Float(kSwitchCurrentAbove)) || !(candidateScore < settings_.Float(kSwitchNewBelow)) ||
        !(currentScore - candidateScore > settings_.Float(kSwitchDifference)))
      return false;
  }
  if (conductor.GetCrowdRadius() > 0.0f) {
    zyn::Instance* crowd[kMostCrowdChecked] = {};
    const uint32_t count = conductor.GetIndividualsNear(candidate, kMostCrowdChecked, true, crowd);
    // One individual without an NPC component near the candidate is enough to refuse it. At most
    // eight are looked at.
    for (uint32_t i = 0; i < count; ++i)
      if (GetInstanceNpcComponent(crowd[i]) == nullptr) return false;
  }
  return true;
}

zyn::Instance* Squad::UpdateTarget(float) {
  zyn::Instance* current = Target();
  if (current != nullptr) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(current);
    // A target without a health component is not dropped on this ground.
    if (disbanded || (health != nullptr && health->currentHealth <= 0)) {
      SetTarget(nullptr, false);
      current = nullptr;
    }
  }
  if (current == nullptr) return nullptr;
  const uint32_t now = NpcNow();
  // Only an unlocked target can be lost to distance or reach. The distance is tested on each call,
  // the members' reach only at intervals.
  if (!targetLocked) {
    bool lost = zyn::Distance(owner->position, current->position) > settings_.Float(kLeashDistance);
    if (!lost && now - lastReachCheck >= kReachCheckMs) {
      lastReachCheck = now;
      lost = !MajorityCanReachTarget();
    }
    if (lost) {
      SetTarget(nullptr, false);
      ReturnAfterTarget();
      // Set after SetTarget, which leaves the mode as it was when it clears the target.
      engagementMode = kModeWait;
      return nullptr;
    }
  }
  targetProtected = IsPlayerInStateTwo(current);
  if (now >= nextSightCheck) {
    nextSightCheck = now + kSightCheckMs;
    // Copied first because IsTargetPerceived overwrites the stamp, and the length of the gap
    // decides whether normal speed returns.
    const uint32_t lastSeen = targetSeenAt;
    if (IsTargetPerceived()) {
      if (NpcSecondsSince(lastSeen) > settings_.Float(kUnseenSlowAfter)) SetSpeedFactor(1.0f);
      nextDestinationUpdate = std::min(nextDestinationUpdate, lastDestinationUpdate + kPerceivedUpdateMs);
    } else {
      nextDestinationUpdate =
          std::max(nextDestinationUpdate, lastDestinationUpdate + NpcMsOf(settings_.Float(kUnseenUpdateMin)));
    }
  }
  bool forced = false;
  const bool ready = ReadyToFollow(*current, &forced);
  const bool due = forced || now >= nextDestinationUpdate;
  bool updates = due;
  if (ready && !due) {
    // Members in place bring the update forward, taken now only while the target is in sight.
    nextDestinationUpdate = std::min(nextDestinationUpdate, now + NpcMsOf(settings_.Float(kShortenedUpdate)));
    updates = targetSeenAt != 0 && now - targetSeenAt < kRecentlySeenMs;
  }
  if (updates) {
    // Only a sighting stamped at this very time counts as seen; an older one is measured as unseen
    // time.
    if (targetSeenAt == now) {
      nextDestinationUpdate = now + kPerceivedUpdateMs;
      SetSpeedFactor(1.0f);
    } else {
      const uint32_t unseenMs = now - targetSeenAt;
      // The longer the target is out of sight, the rarer the updates, up to the setting's cap:
      // unseen for 400 ms gives 1900 ms.
      nextDestinationUpdate = now + std::min(NpcMsOf(settings_.Float(kSeenUpdateMax)), kUnseenUpdateBaseMs + unseenMs);
      if (static_cast<float>(unseenMs) * kNpcMsToSeconds > settings_.Float(kUnseenSlowAfter))
        SetSpeedFactor(settings_.Float(kUnseenSpeedFactor));
    }
    lastDestinationUpdate = now;
    MoveTowardTarget(current->position);
  }
  if (movingIn && now >= moveLockUntil &&
      zyn::Distance(owner->position, current->position) < settings_.Float(kCloseInDistance) + kCloseInMargin)
    movingIn = false;
  return current;
}

// More than a query: the first member to sense the target stamps targetSeenAt, and the remaining
// members are not asked.
bool Squad::IsTargetPerceived() {
  const zyn::Instance* current = Target();
  if (current == nullptr) return false;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || !npc->SensesInstanceNearby(*current)) continue;
    targetSeenAt = NpcNow();
    return true;
  }
  return false;
}

bool Squad::IsAlertHold() const {
  const float duration = settings_.Float(squad_settings::kAlertDuration);
  const zyn::Instance* source = zyn::GetInstance(alertSource);
  // Without a source that still resolves there is no hold, however recent the alert.
  if (source == nullptr || alertTime == 0 || !(duration > 0.0f)) return false;
  // A squad standing at the dynamic point registered for its alert's source (the corpse's, under
  // the source's intro id) holds back for as long as it stays there.
  const zyn::SquadMarker* sourcePoint = zyn::GetMarkerRegistry().Find(static_cast<int32_t>(source->uniqueId));
  if (sourcePoint != nullptr && IsReservationActive() &&
      sourcePoint == zyn::ResolveSquadMarker(useReservation, useReservationDynamicId))
    return true;
  return static_cast<float>(NpcNow() - alertTime) * kNpcMsToSeconds < duration;
}

// A negative index, a set that does not resolve and an index at or past its point count all give
// false.
bool Squad::IsOnHoldWaypoint() const {
  if (!IsWalkingWaypoints() || waypointIndex < 0) return false;
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet);
  return set != nullptr && static_cast<uint32_t>(waypointIndex) < set->pointCount;
}

void Squad::Alert(const zyn::Instance* source, uint32_t time) {
  alertTime = time != 0 ? time : NpcNow();
  alerted = true;
  // With no positive duration the alert is only recorded: the source stays as it was and the squad
  // keeps its target.
  if (!(settings_.Float(squad_settings::kAlertDuration) > 0.0f)) return;
  alertSource = source != nullptr ? source->handle : zyn::InstanceHandle{0, 0};
  SetTarget(nullptr, false);
}

bool IsValidSquadMemberTarget(NpcComponent& npc, zyn::Instance& candidate) {
  constexpr uint32_t kSquadTargetInteraction = 21;
  // An interaction found for the candidate replaces the health and hostility tests: its id alone
  // decides. The dead NPC test below applies either way.
  if (const zyn::InteractionRecord* offered = npc.FindInteraction(&candidate, 0)) {
    if (offered->id != kSquadTargetInteraction) return false;
  } else {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(&candidate);
    if ((health != nullptr && health->currentHealth < 1) || !npc.IsHostileTo(&candidate)) return false;
  }
  if (IsDeadNpc(&candidate)) return false;
  Squad* squad = GetSquadOfInstance(npc.GetSquadInstance());
  // The squad's own target is accepted before the switch and reach tests, so a member is not
  // turned away from it by them.
  if (squad != nullptr && squad->Target() == &candidate) return true;
  if (squad != nullptr && !squad->CanSwitchTarget(&candidate)) return false;
  const float reach = npc.npcData->extraReachRadius;
  // A negative radius switches the reach test off.
  return reach < 0.0f || !GetSquadNavigation().IsTargetUnreachable(npc, candidate, reach);
}
