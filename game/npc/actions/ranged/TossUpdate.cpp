// Toss mode of the ranged attack: walk up to the object, turn to it and pick it up, turn to
// the target and throw, then rest and go for the next one.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/conduct/CarryCues.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {

/// Whether the NPC faces `point` within `angleDegrees`, else turns towards it and reports the
/// turn's answer.
bool FaceOrTurn(NpcComponent& npc, const zyn::Vector3& point, float dt, float angleDegrees, float toleranceDegrees) {
  // The limit comes in degrees and is compared in radians. The absolute value lets a point on
  // either side pass, and a point within the limit starts no turn.
  if (std::fabs(npc.GetFacingAngleTo(point)) <= angleDegrees / kNpcDegreesPerRadian) return true;
  return TurnNpcTowards(npc, point, dt, toleranceDegrees / kNpcDegreesPerRadian);
}

}  // namespace

// Runs one step of the cycle fetch, pick up, aim, throw and back to fetch. It serves the cues
// first, checks the hands against the flag, then either submits the request for a state just
// entered or polls the one already playing. A request submitted here is polled from the next call
// on.
int32_t Action_Attack_Toss::UpdateToss(float dt, NpcComponent& npc) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  NpcCarrying& carrying = GetNpcCarrying();
  zyn::Instance* target = Target();
  GOAP::AttackEffect* effect = Effect();
  zyn::Instance* object = effect != nullptr ? zyn::GetInstance(effect->tossObject) : nullptr;
  if (!CheckTarget(npc, target, false)) return kFailed;
  // The animations' cues (their instance variables, or the flags set for them) count only while
  // their own request plays: a cue left set takes nothing up while the NPC walks or turns, and
  // lets nothing go before it aims.
  const bool pickupCue = tossState == kTossPickingUp && (npc.pickupAttachDue || PickupAttachDue(npc));
  const bool releaseCue = tossState == kTossThrowing && (npc.throwReleaseDue || ThrowReleaseDue(npc));
  // Cues are served before the hands are tested below, so that test sees the result of this call's
  // pick-up or throw.
  if (pickupCue && object != nullptr) {
    npc.pickupAttachDue = false;
    carrying.PickUpObject(npc, *object);
    if (carrying.CarriedObject(npc) == nullptr) return kFailed;
  } else if (releaseCue) {
    npc.throwReleaseDue = false;
    npc.aimError = 0.0f;
    carrying.ThrowCarriedObject(npc);
    // Clearing the flag along with the throw keeps the test below from taking the emptied hands
    // for a lost object and failing the action.
    requestFlags &= static_cast<uint8_t>(~kHoldsObject);
  }
  const bool held = carrying.CarriedObject(npc) != nullptr;
  // The flag remembers that something was held. Hands found empty while it is still set mean the
  // object went without a throw, which ends the action.
  if ((requestFlags & kHoldsObject) == 0 && held) requestFlags |= kHoldsObject;
  else if ((requestFlags & kHoldsObject) != 0 && !held) return kFailed;
  const uint32_t now = NpcNow();
  int32_t request = 0;
  if (tossState == kTossFetch || tossState == kTossAim) {
    // The rest after a throw holds back fetching and aiming alike, before any turning starts.
    if (now < nextShotTime) return kRunning;
    if (tossState == kTossFetch) {
      if (object == nullptr) return kFailed;
      if (!FaceOrTurn(npc, object->position, dt, data.tossPickupAngle, data.tossTurnTolerance)) return kRunning;
      previousTossState = kTossFetch;
      tossState = kTossPickingUp;
      if (GetInstanceNpcComponent(object) != nullptr) {
        carrying.SetCarriedObject(npc, object);
        request = data.pickupCharacterRequest;
      } else {
        request = data.pickupRequest;
      }
    } else {
      // With a limit of 0 degrees nearly every call goes through the turn, so its tolerance
      // decides when the NPC faces the target. Without a target the throw needs no turn.
      const bool facing = target == nullptr || FaceOrTurn(npc, target->position, dt, 0.0f, data.tossTurnTolerance);
      if (!facing || !carrying.CarryReady(npc)) return kRunning;
      npc.SetAttackTarget(target);
      request = data.throwRequest;
      previousTossState = kTossAim;
      tossState = kTossThrowing;
    }
  }
  if (tossState != kTossPickingUp && tossState != kTossThrowing) return kRunning;
  // Non-zero only in the call that changed the state; later calls skip to the status below.
  if (request != 0) {
    if (!Submit(npc, request)) {
      // Counts failures in a row, since an accepted request sets the count back to 0.
      if (++requestRetries >= kMostRequestFailures) return kFailed;
      previousTossState = tossState;
      tossState = kTossAim;
      return kRunning;
    }
    requestRetries = 0;
    npc.SetProxyMaskBit(false, 0);
    if (tossState == kTossThrowing) {
      npc.firing = true;
      npc.mobileFiring = false;
      npc.shieldBroken = false;
      if (target != nullptr && npc.GetSquadInstance() != nullptr) world.SquadAttackNotice(npc, *target);
    }
    return kRunning;
  }
  const int32_t status = CollectStatus();
  if (status == NpcRequestSlot::kRunning) return kRunning;
  if (tossState == kTossPickingUp) {
    // A pick-up that ends with empty hands finishes the action as done, not failed.
    if (carrying.CarriedObject(npc) == nullptr) return kDone;
    requestFlags |= kObjectInHands;
    if (target == nullptr && effect != nullptr) {
      if (zyn::Instance* current = npc.GetTarget()) effect->chosenTarget = current->handle;
    }
    previousTossState = kTossPickingUp;
    tossState = kTossAim;
    return kRunning;
  }
  npc.firing = false;
  npc.mobileFiring = false;
  CountShot(npc);
  if (target != nullptr) world.RegisterAttack(npc, *target, data.attackKind);
  ++shotsFired;
  ++GetGoapKindCounts().throws;
  // A negative limit never ends the cycle. With a limit of 2, the first throw goes on to rest and
  // the second returns here, before any rest or idle request.
  if (maxShots >= 0 && shotsFired >= maxShots) return kDone;
  // A maximum of 0 gives no rest: the next shot time is then now, and fetching goes on with the
  // next call.
  const float t = data.burstIntervalMax > 0.0f ? RandomSecondsAbove(data.burstIntervalMin, data.burstIntervalMax) : 0.0f;
  nextShotTime = now + NpcMsOf(t);
  tossState = kTossFetch;
  return Submit(npc, data.idleRequest) ? kRunning : kFailed;
}
