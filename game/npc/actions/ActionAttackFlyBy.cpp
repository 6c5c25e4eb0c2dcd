/*
 * Runs a passing attack as one request, with planning and start delegated to the shared
 * single-request functions through a tuning record built from the NPC's data. Start clears the
 * chosen side; Update then checks the band, picks the side once, turns the NPC and plays the
 * matching request. Later updates follow the ticket and report the end to the strike world, with
 * the retry and lockout times only for a completed pass.
 */
#include "game/npc/actions/ActionAttackFlyBy.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/SingleRequestAttack.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {


// Precondition and Start both build their tuning here, so the band and sight rules used in
// planning are also those used at the start. Only flyByRequest has to be set; the other-side
// request is optional.
SingleRequestTuning FlyByTuning(const NpcFlyByBlock& f) {
  SingleRequestTuning t;
  t.attackType = f.flyByAttackType;
  t.requestsUsable = f.flyByRequest >= 1;
  t.needsRecentSight = (f.flyByFlags & NpcFlyByBlock::kNeedsRecentSight) != 0;
  t.approachRuns = (f.flyByFlags & NpcFlyByBlock::kApproachRuns) != 0;
  t.minStartDistance = f.flyByMinStartDistance;
  t.bandMin = f.flyByBandMin;
  t.bandMax = f.flyByBandMax;
  t.searchRange = f.flyBySearchRange;
  t.viewAngle = f.flyByViewAngle;
  t.maxElevation = f.flyByMaxElevation;
  t.minHealth = f.flyByMinHealth;
  t.approachSpeed = f.flyByApproachSpeed;
  return t;
}

}  // namespace

Action_Attack_FlyBy::Action_Attack_FlyBy(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  if (NpcComponent* npc = Npc()) {
    const NpcFlyByBlock& f = npc->npcData->flyByAttack;
    attackType = f.flyByAttackType;
    targetDriftLimit = f.flyByBandMax;
    slotCooldown = f.flyBySlotCooldown;
  }
}

bool Action_Attack_FlyBy::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&,
                                       float& cost) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr) return false;
  return SingleRequestPrecondition(agent, wanted, cost, FlyByTuning(npc->npcData->flyByAttack));
}

int32_t Action_Attack_FlyBy::Start() {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  const int32_t r = StartSingleRequest(*this, *npc, *target, FlyByTuning(npc->npcData->flyByAttack));
  // Only a successful start clears the side, so that each run chooses it afresh from where the NPC
  // then stands.
  if (r == kRunning) passSide = 0;
  return r;
}

int32_t Action_Attack_FlyBy::Update(float dt) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  // The target must also still be the NPC's current attack target; if the NPC switches to another
  // one, the action fails.
  if (npc == nullptr || target == nullptr || npc->GetAttackTarget() != target) return kFailed;
  const NpcFlyByBlock& f = npc->npcData->flyByAttack;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  if ((attackState & kStrikeRunning) != 0) {
    const int32_t status = StrikeTicketStatus(ticket);
    if (status == NpcRequestSlot::kRunning) return kRunning;
    // A broken pass is reported with zero delays, so it brings no retry or lockout time, and the
    // ticket's status becomes the action's result.
    if (status != NpcRequestSlot::kCompleted) {
      strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kFlyByKind, actionIndex_, 0.0f, 0.0f);
      return status;
    }
    attackState |= kStrikeDone;
    strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kFlyByKind, actionIndex_, f.flyByRetryDelay,
                          f.flyByLockoutExtra);
    return kDone;
  }
  // The effect needs no null test of its own: Target() comes from the same effect and was found
  // non-null above.
  const int32_t slot = WantedEffect()->slot;
  if (!WithinUpdateBand(*npc, *target, slot, f.flyByBandMin, f.flyByBandMax)) return kFailed;
  // Chosen before turning and then kept, because turning swings the side axis and could flip the
  // answer between updates. The spacing serves only as a switch here. If a condition fails,
  // passSide stays 0 and flyByRequest is played.
  if (f.flyBySideSpacing > 0.0f && passSide == 0 && f.flyByOtherSideRequest != 0) {
    const zyn::Vector3 axis = GetInstanceMirroredSide(*npc->instance);
    const zyn::Vector3 point = GetNpcAttackWorld().AttackPoint(*target, slot);
    const zyn::Vector3& own = npc->instance->position;
    // Projects the offset to the attack point on the mirrored side axis. With the NPC at the
    // origin, axis (1, 0, 0) and point (30, 200, 0) the result is 30, so passSide is 1; a point at
    // x = -30 gives -1. Exactly 0 also gives -1.
    const float side = (point.x - own.x) * axis.x + (point.y - own.y) * axis.y + (point.z - own.z) * axis.z;
    passSide = side > 0.0f ? 1 : -1;
  }
  // The data holds the tolerance in degrees, while the turn function takes radians.
  if (!TurnTowardsInstance(*npc, *target, dt, f.flyByTurnTolerance / kNpcDegreesPerRadian)) return kRunning;
  // Sight is tested only once the NPC faces the target, and losing it fails the action at once
  // instead of waiting.
  if (!GetNpcAttackWorld().Sees(*npc, *target)) return kFailed;
  ticket = strike.PlayRequest(*npc, passSide < 0 ? f.flyByOtherSideRequest : f.flyByRequest);
  // A request that didn't start is tried again on the next update until the failure limit is
  // reached; a success resets the count.
  if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning) return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
  attackState |= kStrikeRunning;
  ++strikeCount;
  commandFailures = 0;
  ++GetGoapKindCounts().passes;
  ++GetGoapKindCounts().strikes;
  return kRunning;
}
