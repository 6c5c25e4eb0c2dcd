// The last four phases of the firing cycle: readying the weapon (aimed or suppressive fire),
// aiming, the burst itself with its stop rules, and the grenade throw.
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/FiringStance.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {

constexpr float kAnyArcDegrees = 180.0f;
// An arc above this limit skips the cover angle test in PhaseReady.
constexpr float kArcLimitDegrees = 179.0f;
constexpr float kRecentHitSeconds = 3.0f;
constexpr float kNearLastKnownSquared = 40000.0f;  // 200 squared
constexpr uint32_t kUnaimedWaitMs = 2000;
constexpr uint32_t kBlockedAimRetryMs = 250;
constexpr float kNearTargetShare = 0.95f;
constexpr float kAimMovedSquared = 40000.0f;  // the aim point moved more than 200
constexpr float kFriendRadius = 0.25f;
constexpr float kFriendLength = 100.0f;
constexpr const char* kCoverCrouchVariable = "cover_crouch";

// Suppressive fire is limited to players and instances with an NPC component; other targets never
// start it.
bool IsCharacter(const zyn::Instance* target) {
  return zyn::IsPlayerObject(target) || GetInstanceNpcComponent(target) != nullptr;
}

bool PlayerCrouches(const zyn::Instance* target) {
  return zyn::IsPlayerObject(target) && zyn::VariableRef(target->handle, kCoverCrouchVariable).GetBool();
}

}  // namespace

// Runs over several ticks. The first ones turn the NPC; then one tick chooses between aimed and
// suppressive fire and registers the attack. With kReadyAndAim it also issues the ready request,
// whose completion leads to kPhaseAim; without it the phase goes straight to kPhaseBurst.
int32_t Action_Attack_Toss::PhaseReady(float dt, NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (world.TrackSuppression(npc)) armFlags |= kSuppressorTracked;
  SetNpcBoolVariable(npc.instance, kAimingVariable, true);
  if (RequestCompleted()) {
    SetPhase(npc, kPhaseAim);
    return kRunning;
  }
  // This applies only away from cover. It comes after the completion test, so a ready request that
  // has already finished still goes on to aiming.
  if ((stateFlags & kFromCover) == 0 && (data.flagWord & kRangedSuppressionEndsAttack) != 0 &&
      (armFlags & kSuppressorTracked) != 0)
    return kFailed;
  // The code below dereferences the target, so a null one fails here whatever CheckTarget returns.
  if (!CheckTarget(npc, target, (requestFlags & kReadyAndAim) != 0) || target == nullptr) return kFailed;
  zyn::CoverPoint* cover = npc.GetCurrentCoverPoint();
  float arc = kAnyArcDegrees;
  // A cover point without a descriptor gets an arc of 0, which leaves only a target exactly along
  // the cover's facing inside it.
  if (cover != nullptr) arc = cover->descriptor.Get() != nullptr ? cover->descriptor->coverAngle : 0.0f;
  if (RequestIsPending()) {
    TurnToFace(dt, npc, target);
    return kRunning;
  }
  ArmRangedWeapon(npc);
  if ((phaseFlags & kFiresWithoutPeeking) != 0 && cover != nullptr) {
    // The arc is measured to each side of the cover's facing: with 60, a target 50 degrees to the
    // left passes and one at 70 fails. An NPC that fires without peeking does not turn here, so a
    // target outside the arc ends the attack.
    if (arc <= kArcLimitDegrees) {
      const zyn::Vector3 at = {cover->position[0], cover->position[1], cover->position[2], 0.0f};
      const zyn::Vector3 facing = {cover->frame[4], cover->frame[5], cover->frame[6], 0.0f};
      if (std::fabs(zyn::YawDifferenceFromFacing(at, facing, target->position)) > arc / kNpcDegreesPerRadian)
        return kFailed;
    }
  } else if (!FaceBeforeActing(dt, npc, target)) {
    return kRunning;
  }
  const bool aimed = UpdateLineOfFire(npc, *target, false) || (stateFlags & kLineBlocked) == 0;
  bool suppress = false;
  bool becauseHit = false;
  zyn::Instance* attacker = zyn::GetInstance(npc.lastDamage.damager);
  if ((data.flagWord & kRangedSuppressiveFire) != 0) {
    // Two causes lead to suppressive fire: damage within the last 3 seconds while not suppressed,
    // or a blocked line to a target still within 200 of its last known position. The first does
    // not need a blocked line, nor does the attacker have to be the target.
    if (!npc.suppressed && npc.lastDamage.time != 0 && NpcSecondsSince(npc.lastDamage.time) <= kRecentHitSeconds &&
        attacker != nullptr && IsCharacter(target)) {
      suppress = becauseHit = true;
    } else if (!aimed && IsCharacter(target) &&
               zyn::DistanceSquared3(target->position, targetLastKnown) < kNearLastKnownSquared) {
      suppress = true;
    }
    // A denied permission cancels both flags, so no suppression event is sent. The code below then
    // falls back to aimed fire, or gives up if the line is blocked.
    if (suppress && data.suppressAttackKind >= 0 && !world.AllowsAttack(npc, *target, data.suppressAttackKind))
      suppress = becauseHit = false;
  }
  firingDirection = npc.ChooseFiringStance(DirectionalBursts(npc) ? kStanceWhileAiming : kStanceClear);
  if ((requestFlags & kReadyAndAim) != 0) {
    if (!suppress && !aimed) {
      // With neither a usable line nor suppressive fire, the attack is released and the hold phase
      // may not fire for 2 seconds.
      world.ReleaseAttack(npc, *target, data.attackKind);
      SetNpcBoolVariable(npc.instance, kAimingVariable, false);
      nextShotTime = NpcNow() + kUnaimedWaitMs;
      SetPhase(npc, kPhaseHold);
      return kRunning;
    }
    pendingRequest = Directional(npc, data.readyRequest, data.readyRequestDirectional);
    BeginFiring(npc, target);
  } else {
    SetNpcBoolVariable(npc.instance, kAimingVariable, false);
    BeginFiring(npc, target);
    SetPhase(npc, kPhaseBurst);
  }
  // PhaseAim reads this variable to skip its delay, and PhaseBurst clears it when the burst
  // completes. It is written on both paths, so an old value cannot carry over.
  SetNpcBoolVariable(npc.instance, kSuppressiveFireVariable, suppress);
  if (becauseHit) SendRangedEvent(npc, "evActionSuppressionStarted", attacker);
  world.RegisterAttack(npc, *target, suppress ? data.suppressAttackKind : data.attackKind);
  if ((stateFlags & kLineClear) == 0) SendRangedEvent(npc, "evNpcRangedAttackWithPartialLOS", target);
  return kRunning;
}

// Aiming ends when its request completes, when no delay applies, or when aimEndTime passes without
// a blocked line. Perfect aim against the target, suppressive fire and an attack point with
// kNoAimDelay each remove the delay.
int32_t Action_Attack_Toss::PhaseAim(float dt, NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (world.TrackSuppression(npc)) armFlags |= kSuppressorTracked;
  SetNpcBoolVariable(npc.instance, kAimingVariable, true);
  if (!CheckTarget(npc, target, (requestFlags & kReadyAndAim) != 0) || target == nullptr) return kFailed;
  RangedAttackPoint point;
  bool noAimDelay = world.PlayerTakesPerfectAim(*target) ||
                    zyn::VariableRef(npc.instance->handle, kSuppressiveFireVariable).GetBool() ||
                    (TargetPoint(npc, target, &point) && (point.flags & RangedAttackPoint::kNoAimDelay) != 0);
  const uint32_t now = NpcNow();
  if (RequestIsPending()) {
    if ((stateFlags & kFromCover) == 0 && (data.flagWord & kRangedSuppressionEndsAttack) != 0 &&
        (armFlags & kSuppressorTracked) != 0)
      return kFailed;
    TurnToFace(dt, npc, target);
  } else if (!RequestCompleted()) {
    lastLosTestTime = 0;
    if (!noAimDelay) {
      // An aim time of zero or less issues no request, and the phase moves on to the burst in the
      // same tick.
      const float t = BurstInterval(npc, target, true);
      if (t > 0.0f) {
        aimEndTime = now + NpcMsOf(t);
        if ((data.flagWord & kRangedKeepStance) == 0) firingDirection = npc.ChooseFiringStance(kStanceWhileAiming);
        pendingRequest = Directional(npc, data.aimRequest, data.aimRequestDirectional);
      } else {
        noAimDelay = true;
      }
    }
  }
  if (!RequestCompleted() && !noAimDelay) {
    // A blocked line pushes aimEndTime on by 250 ms, so the test repeats at that pace until
    // blockedAimEndTime. With ends at 5000 and 6000, a blocked line is tested at about 5000, 5250,
    // 5500 and 5750, and the first blocked test from 6000 on leads to RestAfterBurst. A usable
    // line leaves aimEndTime in the past, so the return below is passed and the burst begins.
    if (now >= aimEndTime) {
      const bool clear = UpdateLineOfFire(npc, *target, (data.flagWord & kRangedHolsterForSetTwo) == 0);
      if (!clear && (stateFlags & kLineBlocked) != 0) {
        if (now >= blockedAimEndTime) {
          RestAfterBurst(npc);
          return kRunning;
        }
        aimEndTime = now + kBlockedAimRetryMs;
      }
    }
    if (now < aimEndTime) return kRunning;
  }
  SetNpcBoolVariable(npc.instance, kAimingVariable, false);
  SetPhase(npc, kPhaseBurst);
  return kRunning;
}

// The three parts stand in reverse order of time: the finish of a burst, the ticks while it runs,
// and its start at the end.
int32_t Action_Attack_Toss::PhaseBurst(float dt, NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  const uint32_t now = NpcNow();
  if (RequestCompleted()) {
    SetNpcBoolVariable(npc.instance, kSuppressiveFireVariable, false);
    npc.firing = false;
    npc.mobileFiring = false;
    if (target != nullptr) world.ReleaseAttack(npc, *target, data.attackKind);
    CountShot(npc);
    // This counts completed bursts, not rounds. The aim error ramp, the burst limits and the
    // reload notice depend on it.
    ++shotsFired;
    ++GetGoapKindCounts().bursts;
    if (target == nullptr) {
      SetPhase(npc, kPhaseExit);
      return kRunning;
    }
    const int32_t lifeLimit = data.shooterShotLimit;
    RangedAttackPoint point;
    const bool hasPoint = (stateFlags & kTargetHasPoint) != 0 && TargetPoint(npc, target, &point);
    const bool pointDone = hasPoint && ((point.flags & RangedAttackPoint::kOneShot) != 0 ||
                                        (point.maxShots >= 0 && shotsFired >= point.maxShots));
    zyn::Instance* current = npc.GetTarget();
    // A negative limit means none. shooterShotLimit is compared with the NPC's own count, the
    // others with this attack's bursts. A change to another target ends the attack, but having no
    // current target does not.
    if ((lifeLimit >= 0 && npc.shotCount >= lifeLimit) || pointDone || (current != nullptr && current != target) ||
        (maxShots >= 0 && shotsFired >= maxShots)) {
      SetPhase(npc, kPhaseExit);
      return kRunning;
    }
    nextShotTime = now + NpcMsOf(npc.assaultMode ? 0.0f : BurstInterval(npc, target, false));
    // Going back to preparation, not to the hold, has the magazine checked before the next burst.
    SetPhase(npc, kPhasePrepare);
    if ((data.flagWord & kRangedKeepFacingAfterBurst) != 0) phaseFlags |= kNoTurnNeeded;
    armFlags &= static_cast<uint8_t>(~kTargetCrouched);
    return kRunning;
  }
  if (RequestIsPending()) {
    // Stopping latches: once kStopFiring is set, each later tick starts with stop true until a new
    // burst clears it.
    bool stop = (phaseFlags & kStopFiring) != 0 || target == nullptr;
    if (target != nullptr) {
      if ((data.flagWord & kRangedNearTargetFailsBurst) != 0 &&
          npc.GetTargetInfo(*target).distance < kNearTargetShare * MinRange(npc, shotsFired <= 1))
        return kFailed;
      const zyn::Vector3 aim = npc.useLookAtPoint ? npc.lookAtPoint : target->position;
      if (zyn::DistanceSquared3(aim, aimPosition) > kAimMovedSquared) stop = true;
      // The stored point moves along each tick, so the test above measures the jump since the last
      // tick, not the way covered since the burst began. A target moving 50 per tick never trips
      // it, while a leap of 250 does.
      aimPosition = aim;
      if (!stop) {
        // kTargetCrouched was recorded when the burst began, so the burst stops once that player
        // is no longer crouching. A negative maxBurstTime sets no time limit; 1.5 stops the burst
        // 1500 ms after its request.
        stop = ((armFlags & kTargetCrouched) != 0 && (data.rangedFlags2 & kRanged2CrouchStopsBurst) != 0 &&
                !PlayerCrouches(target)) ||
               ((data.flagWord & kRangedIgnoresAllies) == 0 &&
                npc.FindFriendlyInLineOfFire(target, nullptr, 0.0f, nullptr, false, kFriendRadius, kFriendLength, nullptr)) ||
               (data.maxBurstTime >= 0.0f && now - requestTime >= NpcMsOf(data.maxBurstTime));
      }
    }
    phaseFlags = static_cast<uint8_t>(stop ? (phaseFlags | kStopFiring) : (phaseFlags & ~kStopFiring));
    SetNpcBoolVariable(npc.instance, kStopFiringVariable, stop);
    // Marking the request completed here sends the next tick into the finish branch, so a burst
    // cut short is counted and released like a full one.
    if (stop) requestFlags |= kRequestCompleted;
    SetNpcBoolVariable(npc.instance, kStayInPositionVariable,
                       target != nullptr && (stateFlags & kFromCover) != 0 && (npc.assaultMode || !npc.suppressed));
    TurnToFace(dt, npc, target);
    return kRunning;
  }
  if (!CheckTarget(npc, target, (stateFlags & kFromCover) != 0) || target == nullptr) return kFailed;
  // These steps run on the first try only. A retry keeps the aim error already drawn and does not
  // top up the magazine again.
  if (requestRetries == 0) {
    if (data.burstPause > 0.0f) {
      lastLosTestTime = 0;
      if (!UpdateLineOfFire(npc, *target, true) && (stateFlags & kLineBlocked) != 0) {
        RestAfterBurst(npc);
        return kRunning;
      }
    }
    if (data.minMagazineShots >= 2 && world.HasWeapon(npc)) {
      const int32_t capacity = world.MagazineCapacity(npc);
      // The wanted count is capped by the capacity: with a minimum of 8 and a capacity of 5, a
      // magazine holding 2 is topped up to 5. A capacity of 0 gives n = 0 and no top-up.
      const int32_t n = capacity < data.minMagazineShots ? capacity : data.minMagazineShots;
      if (n >= 1 && world.LoadedRounds(npc) < n) world.TopUpMagazine(npc, n);
    }
    npc.aimError = ComputeAimError(npc, target);
  }
  if ((data.flagWord & kRangedKeepStance) == 0) firingDirection = npc.ChooseFiringStance(kStanceWhileAiming);
  pendingRequest = Directional(npc, data.burstRequest, data.burstRequestDirectional);
  aimPosition = npc.useLookAtPoint ? npc.lookAtPoint : target->position;
  // Without this reset, the stop latched by the previous burst would end the new one on its first
  // running tick.
  phaseFlags &= static_cast<uint8_t>(~kStopFiring);
  SetNpcBoolVariable(npc.instance, kStopFiringVariable, false);
  armFlags = static_cast<uint8_t>(PlayerCrouches(target) ? (armFlags | kTargetCrouched) : (armFlags & ~kTargetCrouched));
  return kRunning;
}

int32_t Action_Attack_Toss::PhaseGrenade(float dt, NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (RequestCompleted()) {
    npc.firing = false;
    npc.mobileFiring = false;
    npc.grenadeThrowUnderWay = false;
    // The finished throw uses up the unrestricted state, so the next burst needs the normal
    // permission again.
    npc.unrestrictedAttacks = false;
    ++GetGoapKindCounts().grenades;
    RestoreWeaponSet(npc);
    npc.useLookAtPoint = false;
    const uint32_t now = NpcNow();
    grenadeCheckTime = now + NpcMsOf(RandomSecondsAbove(data.grenadeDelayMin, data.grenadeDelayMax));
    nextShotTime = now + NpcMsOf(npc.assaultMode ? 0.0f : BurstInterval(npc, target, false));
    // The NPC must turn again after a throw, even if an earlier burst allowed it to keep its
    // facing.
    phaseFlags &= static_cast<uint8_t>(~kNoTurnNeeded);
    SetPhase(npc, kPhasePrepare);
    return kRunning;
  }
  if (RequestIsPending()) return kRunning;
  if (!CheckTarget(npc, target, false) || target == nullptr) return kFailed;
  // Called for its effect on the line state; a blocked line does not stop the throw.
  UpdateLineOfFire(npc, *target, false);
  if ((phaseFlags & kFiresWithoutPeeking) == 0 && !FaceBeforeActing(dt, npc, target)) return kRunning;
  if (requestRetries == 0) {
    ArmRangedWeapon(npc);
    // Clears the error left by the last burst so that it does not carry into the throw.
    npc.aimError = 0.0f;
    if (npc.MastersItems() && (data.flags & kWeaponsFixed) == 0) world.SelectWeaponSet(npc, kGrenadeWeaponSet, false);
  }
  pendingRequest = data.grenadeRequest;
  SetNpcBoolVariable(npc.instance, kStayInPositionVariable, false);
  if (data.grenadeAttackKind >= 0) world.RegisterAttack(npc, *target, data.grenadeAttackKind);
  BeginFiring(npc, target);
  // Set only once the throw has been requested, and cleared when that request completes.
  npc.grenadeThrowUnderWay = true;
  return kRunning;
}
