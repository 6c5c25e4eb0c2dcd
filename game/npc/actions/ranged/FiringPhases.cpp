// The first four phases of the firing cycle: the attack point's entry and exit actions, the
// preparation with its reload, and the hold in which the NPC peeks, stays pinned, decides on
// a grenade and waits for its next burst.
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/FiringStance.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/NpcShotTargets.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {

constexpr float kNearKnownSquared = 122500.0f;  // 350 squared: the target is still near where it was seen
constexpr float kLongUnseenSeconds = 5.0f;
constexpr uint32_t kGrenadeRetryMs = 500;
constexpr uint32_t kStanceWaitMs = 1000;
// The notice before a reload is sent while fewer than two bursts have been fired.
constexpr int32_t kPlainSecondBurst = 2;

}  // namespace

// Without an enter request this passes to the preparation in the same tick. Otherwise it waits for
// the request to complete, failing if the target check fails meanwhile.
int32_t Action_Attack_Toss::PhaseEnter(NpcComponent& npc, zyn::Instance* target) {
  if (!RequestCompleted()) {
    if (!CheckTarget(npc, target, false)) return kFailed;
    if (RequestIsPending()) return kRunning;
    RangedAttackPoint point;
    const int32_t request = TargetPoint(npc, target, &point) ? point.enterRequest : 0;
    if (request != 0) {
      pendingRequest = request;
      return kRunning;
    }
  }
  SetPhase(npc, kPhasePrepare);
  return kRunning;
}

// There is no target check here because PhaseBurst also comes here when its target is gone, so the
// pointer may be null. Without an exit request the attack is done at once.
int32_t Action_Attack_Toss::PhaseExit(NpcComponent& npc, zyn::Instance* target) {
  if (RequestCompleted()) return kDone;
  if (RequestIsPending()) return kRunning;
  RangedAttackPoint point;
  pendingRequest = TargetPoint(npc, target, &point) ? point.exitRequest : 0;
  return pendingRequest == 0 ? kDone : kRunning;
}

// PhasePrepare asks this twice: before a reload to decide on it, and after one to see whether it
// worked. The never-reloads flag is tested first, so it wins even when the NPC has no weapon;
// otherwise a missing weapon counts as needing a reload.
bool Action_Attack_Toss::NeedsReload(NpcComponent& npc) const {
  if ((npc.npcData->flagWord & kRangedNeverReloads) != 0) return false;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (!world.HasWeapon(npc)) return true;
  if (world.UsesSecondaryAmmo(npc) && !world.HasSecondaryAmmo(npc)) return true;
  return world.LoadedRounds(npc) <= 0;
}

int32_t Action_Attack_Toss::PhasePrepare(NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (RequestCompleted()) {
    // Still needing a reload after the reload request has completed means there is nothing to
    // fire, so the attack fails instead of repeating the request.
    if (NeedsReload(npc)) {
      npc.PlayVoiceEntry(data.outOfAmmoBark);
      return kFailed;
    }
    npc.firing = false;
    npc.mobileFiring = false;
    SetPhase(npc, kPhaseHold);
    return kRunning;
  }
  if (!CheckTarget(npc, target, false)) return kFailed;
  ArmRangedWeapon(npc);
  bool suppressedNow = npc.suppressed;
  if (RequestIsPending()) {
    if (world.TrackSuppression(npc)) armFlags |= kSuppressorTracked;
    // While a reload runs, the tracked flag replaces npc.suppressed. The flag is not cleared here,
    // so suppression noticed in one tick still counts in later ones.
    suppressedNow = (armFlags & kSuppressorTracked) != 0;
  }
  if (suppressedNow) {
    if (const int32_t r = CheckReposition(npc); r != kRunning) return r;
  }
  if (RequestIsPending()) return kRunning;
  const bool hasWeapon = world.HasWeapon(npc);
  if (shotsFired == 0 && (data.rangedFlags2 & kRanged2ReadyNoticeFirst) != 0 && hasWeapon) world.SendReadyNotice(npc);
  if (!NeedsReload(npc)) {
    SetPhase(npc, kPhaseHold);
    return kRunning;
  }
  // Tested only before a reload starts; a reload already running returned above and is not broken
  // off for a lost line.
  if (const int32_t r = CheckLineLost(npc); r != kRunning) return r;
  if (shotsFired < kPlainSecondBurst && (data.flagWord & kRangedNeverReloads) == 0 && hasWeapon &&
      !world.UsesSecondaryAmmo(npc))
    world.SendReadyNotice(npc);
  if ((data.flagWord & kRangedKeepStance) == 0 && DirectionalBursts(npc))
    firingDirection = npc.ChooseFiringStance(kStanceWhileAiming);
  const int32_t request = Directional(npc, data.reloadRequest, data.reloadRequestDirectional);
  // A request of 0 means there is no reload action to play, so the attack fails rather than
  // waiting for something that never starts.
  if (request == 0) return kFailed;
  pendingRequest = request;
  ++GetGoapKindCounts().reloads;
  BeginFiring(npc, target);
  if (const int32_t capacity = world.MagazineCapacity(npc); capacity > 0)
    SendRangedCount(npc, "evNpcReloading", capacity);
  return kRunning;
}

// Decides in three steps: whether grenades are possible at all, whether the time has come, and
// whether the target's position is fresh enough. A forced throw skips only the timing step and the
// test of how recently the target was seen.
bool Action_Attack_Toss::DecideGrenade(NpcComponent& npc, zyn::Instance& target, bool forced, bool suppressed) {
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  if (npc.levelOrders.holdFire || (data.flagWord & kRangedHolsterForSetTwo) != 0 || !GrenadesAllowed(npc, target))
    return false;
  if (!forced) {
    // A target with its own attack point gets a grenade only if that point forces one.
    if ((stateFlags & kTargetHasPoint) != 0) return false;
    const bool due = npc.unrestrictedAttacks || (!suppressed && now >= grenadeCheckTime);
    if (!due) {
      if (suppressed) return false;
      if (!IsHiddenInCover(target) && (stateFlags & kLineClear) != 0) return false;
      // A hidden target, or one without a clear line, may be thrown at early, once less than half
      // the delay's spread remains. With delays from 4 to 10 seconds half is 3, so a throw due in
      // 2.5 seconds is allowed and one due in 3.5 is not.
      const float half = 0.5f * (data.grenadeDelayMax - data.grenadeDelayMin);
      if (!(static_cast<float>(static_cast<int32_t>(grenadeCheckTime - now)) * kNpcMsToSeconds < half)) return false;
    }
  }
  const float unseen = NpcSecondsSince(lastLosTime);
  const bool recentlySensed = forced || npc.unrestrictedAttacks || unseen <= data.grenadeMaxUnseen;
  const bool longUnseenFirst = unseen > kLongUnseenSeconds;
  bool longUnseen = longUnseenFirst;
  if (!recentlySensed || longUnseen) {
    // A target that has kept still for settleDuration is taken to be where it was, however long it
    // has been unseen. Clearing longUnseen also drops the need for a clear arc, while
    // longUnseenFirst keeps its value and still has the position refreshed from the senses.
    if (data.settleTimeMin > 0.0f && now - targetMovedTime >= settleDuration) longUnseen = false;
    else if (!recentlySensed) return false;
  }
  // The order matters: CanThrowGrenade may rewrite targetLastKnown, and the distance test after it
  // uses the new value.
  if (CanThrowGrenade(npc, target, npc.GetCurrentCoverPoint(), &targetLastKnown, longUnseenFirst, true, longUnseen) &&
      ((stateFlags & kLineClear) != 0 || zyn::DistanceSquared3(target.position, targetLastKnown) <= kNearKnownSquared)) {
    SetPhase(npc, kPhaseGrenade);
    return true;
  }
  // Reached only when the throw itself was refused. The earlier returns leave the timer alone.
  grenadeCheckTime = now + kGrenadeRetryMs;
  return false;
}

// Each tick runs in a fixed order: lost line, pinning and peeking at cover, grenade, burst, and at
// last the waiting stance. A grenade that can be thrown therefore goes before a burst.
int32_t Action_Attack_Toss::PhaseHold(float dt, NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  if (const int32_t r = CheckLineLost(npc); r != kRunning) return r;
  if (target == nullptr) return kFailed;
  const uint32_t now = NpcNow();
  const zyn::CoverPoint* cover = AttackCover(npc);
  const bool atCover = cover != nullptr;
  zyn::VariableRef stayVariable(npc.instance->handle, kStayInPositionVariable);
  // Read once, so clearing the variable below does not change this tick's decisions. A peek that
  // depends on it can come on the next tick at the earliest.
  const bool stay = stayVariable.GetBool();
  const bool suppressed = npc.suppressed;
  if (atCover && !IsMarkedCover(*cover)) {
    if (suppressed && !npc.assaultMode) {
      if (stay) stayVariable.SetBool(0);
      bool pin = false;
      if (npc.levelOrders.holdFire) {
        pin = true;  // held fire keeps it down
      } else {
        // While a pin lasts there is no new roll and the timer is not extended. Once nextShotTime
        // has passed the pin is lifted and the chance is rolled again in the same tick. Held fire,
        // by contrast, renews the pin on each tick.
        if ((phaseFlags & kPinned) != 0 && now >= nextShotTime) phaseFlags &= static_cast<uint8_t>(~kPinned);
        if ((phaseFlags & kPinned) == 0)
          pin = data.pinnedChance >= 1.0f || (data.pinnedChance > 0.0f && zyn::RandomFloatInRange(0.0f, 1.0f) < data.pinnedChance);
      }
      if (pin) {
        // Pinning works through nextShotTime, which makes CanFire refuse until the drawn time is
        // over.
        nextShotTime = now + NpcMsOf(RandomSecondsAbove(data.pinnedTimeMin, data.pinnedTimeMax));
        phaseFlags |= kPinned;
      }
    }
    if (!stay && now >= nextPeekTime) {
      SetNpcBoolVariable(npc.instance, kPeekNowVariable, true);
      nextPeekTime = now + NpcMsOf(RandomSecondsIn(data.peekIntervalMin, data.peekIntervalMax));
    }
  }
  RangedAttackPoint point;
  const bool forced = TargetPoint(npc, target, &point) && (point.flags & RangedAttackPoint::kForcesGrenade) != 0;
  if (DecideGrenade(npc, *target, forced, suppressed)) return kRunning;
  bool fireTest = false;
  // A target that forces grenades is never given a burst here, and an ally in the way holds fire
  // back. Without a clear line the test needs an unblocked line in the open, or a target within
  // 350 of its last known position; failing both, an NPC at cover gives up its stay.
  if (!forced && allyBlockedSince == 0) {
    if ((stateFlags & kLineClear) != 0 || (!atCover && (stateFlags & kLineBlocked) == 0)) {
      fireTest = true;
    } else if (zyn::DistanceSquared3(target->position, targetLastKnown) <= kNearKnownSquared) {
      fireTest = true;
    } else if (atCover && stay && !npc.assaultMode) {
      stayVariable.SetBool(0);
    }
  }
  if (fireTest) {
    const bool canFire = CanFire(npc, target, false);
    // Must follow CanFire directly, since that call sets the flag. Waiting cannot help against a
    // target that refuses this attack kind, so the attack fails.
    if ((phaseFlags & kTargetRefused) != 0) return kFailed;
    if (canFire) {
      SetPhase(npc, kPhaseReady);
      if (npc.IsHostileTo(target) && data.attackStimulusRadius > 0.0f)
        GetNpcRangedWorld().BroadcastAttackStimulus(npc, *target, data.attackStimulusRadius);
      return kRunning;
    }
  }
  return WaitInStance(dt, npc, target, atCover);
}

// Keeps the idle request going between bursts, turns the NPC and may give it a waiting stance. It
// always returns kRunning, so waiting alone never ends the attack.
int32_t Action_Attack_Toss::WaitInStance(float dt, NpcComponent& npc, zyn::Instance* target, bool atCover) {
  const NpcData& data = *npc.npcData;
  if (RequestCompleted() || !RequestIsPending()) {
    // The completed flag is cleared before the idle request is renewed, so the end of one idle is
    // not read as the end of the next.
    requestFlags &= static_cast<uint8_t>(~kRequestCompleted);
    pendingRequest = data.idleRequest;
  }
  zyn::VariableRef stance(npc.instance->handle, kStanceVariable);
  if (firingDirection != 0) {
    firingDirection = 0;
    stance.SetInt(0);
  }
  // Turning comes before idling: while the NPC is not yet facing its target, the idle request set
  // above is withdrawn and asked for again on a later tick.
  if (!RequestIsPending() && (phaseFlags & kFiresWithoutPeeking) == 0 && stance.GetInt() == 0 &&
      !FaceBeforeActing(dt, npc, target))
    pendingRequest = 0;
  // A waiting stance is taken only in the open. It comes after a second in this phase, or at once
  // for single-burst attacks, after the plain bursts are used up, or while an ally blocks the
  // line. The test for stance 0 keeps a chosen stance from being picked anew each tick.
  if (!atCover && (data.flagWord & NpcData::kRangedFiringStances) != 0 && (RequestIsPending() || pendingRequest != 0) &&
      stance.GetInt() == 0 &&
      (NpcNow() - phaseStartTime > kStanceWaitMs || data.burstsPerAttack <= 1 || shotsFired >= data.plainBurstCount ||
       allyBlockedSince != 0))
    npc.ChooseFiringStance(kStanceWhileWaiting);
  return kRunning;
}
