/*
 * Puts an NPC back in order when an action ends and judges whether a heroic run-up is still worth
 * continuing. The endings receive the action's tickets and handles by reference and empty them, so
 * the action keeps nothing it has given back. The watch functions keep their measurements in the
 * caller's HeroicApproach from one update to the next and answer with a motion status.
 */
#include "game/npc/goap/GoapActionEndings.h"

#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"

namespace {

constexpr const char* kTicketInvalidText = "Invalid";
/// The mover mode of a mover told to stop.
constexpr int32_t kMoverModeStopped = 3;
/// The heroic run-up's requirements: the approach, then the run-up itself.
constexpr int32_t kApproachRequirement = 1;
/// A run-up below this share of the expected speed counts as slow.
constexpr float kSlowShare = 0.9f;
constexpr uint32_t kSlowGiveUpMs = 1500;
constexpr int32_t kMotionGoesOn = 0;
constexpr int32_t kMotionDone = 1;
constexpr int32_t kMotionFailed = 2;

// No style, and the normal tuning's settings handed to the mover.
void RestoreNormalMovement(NpcComponent& npc) {
  // The style goes even when the data or settings are missing and the rest is skipped.
  npc.SetMovementStyle(nullptr);
  if (npc.npcData == nullptr || npc.locomotion.settings == nullptr) return;
  npc.ApplyMovementTuning(npc.npcData->moveTuning[NpcData::kNormalTuning], npc.locomotion.settings.get());
  // Comes after the tuning is applied to the settings; pushed earlier, the mover would get the old
  // values.
  npc.PushMoverSettings();
}

}  // namespace

void ReleaseActionTicket(NpcRequestSlot*& ticket) {
  if (ticket == nullptr) return;
  ticket->Report(NpcRequestSlot::kInvalid, kTicketInvalidText);
  // Clearing the caller's pointer makes a second release do nothing.
  ticket = nullptr;
}

void EndDespawnAction(NpcComponent& npc, NpcRequestSlot*& ticket) {
  ReleaseActionTicket(ticket);
  RestoreNormalMovement(npc);
}

void EndIdleAction(NpcComponent& npc, NpcRequestSlot*& ticket, zyn::InstanceHandle (&registrations)[2]) {
  // The NPC's guard handle is its attack target, which its replicated object carries; a client
  // leaves it to the host.
  if (GetNpcNetwork().Role() != NpcNetRole::kClient) npc.SetAttackTarget(nullptr);
  ReleaseActionTicket(ticket);
  if (!npc.keepIdleTime) npc.idleEndedTime = NpcNow();
  // The request to keep the idle time holds for one ending only.
  npc.keepIdleTime = false;
  registrations[0] = {0, 0};
  registrations[1] = {0, 0};
}

void EndJoinSquadAction(NpcComponent& npc, bool completed, zyn::InstanceHandle& squadSlot) {
  if (!completed) npc.AbortRequests(kJoinSquadRequestId);
  // Set even when there is no mover to stop.
  npc.locomotion.moverMode = kMoverModeStopped;
  if (npc.locomotion.mover != nullptr) npc.locomotion.mover->RequestStop(0);
  // Only the first factor is reset, and the scale is applied again only if that changed something.
  if (npc.locomotion.speedFactors[0] != 1.0f) {
    npc.locomotion.speedFactors[0] = 1.0f;
    npc.ApplySpeedScale();
  }
  squadSlot = {0, 0};
}

void EndFleeAction(NpcComponent& npc, zyn::WorldPoint (&tracked)[2]) {
  npc.fleeing = false;
  npc.commands.movementProfile = NpcCommandState::kNoProfile;
  RestoreNormalMovement(npc);
  npc.overrideSpeed = 0.0f;
  // Points are unregistered by address, so these must be the very objects that were registered,
  // not copies.
  for (zyn::WorldPoint& point : tracked) zyn::UnregisterWorldPoint(&point);
}

int32_t HeroicApproachMotion(HeroicApproach& run, NpcComponent& npc, const zyn::Instance* target, int32_t requirement,
                             uint32_t now) {
  // Comes before the target test, so a lost target does not fail the action while the NPC is
  // locked or busy.
  if (npc.IsControlLocked() || npc.IsStateBusy()) return kMotionGoesOn;
  if (target == nullptr) return kMotionFailed;
  const NpcData& data = *npc.npcData;
  if (requirement == kApproachRequirement) {
    const float reach = data.heroicAttack.heroicInterceptDistance;
    // Both sides are squared, which saves a root: with a reach of 300, a target 250 away gives
    // 62500 <= 90000 and the approach is done.
    if (zyn::DistanceSquared3(target->position, npc.instance->position) <= reach * reach) return kMotionDone;
  }
  if (run.approachStart == 0 || !(data.heroicAttack.heroicWatchSpeed > 0.0f)) return kMotionGoesOn;
  return WatchApproachSpeed(run, npc, data.heroicAttack.heroicWatchSpeed,
                            (data.heroicAttack.heroicFlags & NpcHeroicBlock::kGivesUpWhenSlow) != 0, now);
}

int32_t WatchApproachSpeed(HeroicApproach& run, NpcComponent& npc, float speedFactor, bool givesUp, uint32_t now) {
  if (npc.locomotion.mover == nullptr || !npc.moverRunning) {
    // A halt of the mover restarts the slow time but keeps the peak speed.
    run.slowSince = 0;
    return kMotionGoesOn;
  }
  const zyn::Vector3 velocity = npc.locomotion.mover->GetVelocity();
  run.approachSpeed = velocity.Length();
  if (run.approachSpeed > run.peakApproachSpeed) run.peakApproachSpeed = run.approachSpeed;
  const float expected = npc.GetRunSpeed() * speedFactor;
  // The peak must have passed the expected speed first, so speeding up from rest is not taken for
  // slowness. With 500 expected and a peak of 520, a speed of 440 is slow (below 450) and 460 is
  // not.
  if (expected < run.peakApproachSpeed && expected * kSlowShare > run.approachSpeed) {
    if (run.slowSince == 0) run.slowSince = now;
    // Unsigned subtraction keeps the elapsed time right when the clock wraps. Without `givesUp`,
    // slowness is only recorded in `slowSince`.
    if (givesUp && now - run.slowSince >= kSlowGiveUpMs) return kMotionFailed;
    return kMotionGoesOn;
  }
  // One update at sufficient speed clears the time, so the 1.5 s must be unbroken.
  run.slowSince = 0;
  return kMotionGoesOn;
}
