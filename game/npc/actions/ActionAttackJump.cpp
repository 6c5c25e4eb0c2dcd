/*
 * Carries out an attack in which the NPC leaps onto its subject, as a small state machine stepped
 * by Update. Precondition and Start pass the data block's values to the shared single-request
 * helpers. Update then polls the running request, lets RunPhase act on its status and submits the
 * request RunPhase asked for. RunPhase plays nothing itself: it advances `phase`, clears both
 * request flags when it does, and hands the wanted request back through a pointer. In flight it
 * writes the instance position directly, frame by frame.
 */
#include "game/npc/actions/ActionAttackJump.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/SingleRequestAttack.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {

constexpr int32_t kNoRequest = 0;
constexpr int32_t kNoStatus = -1;
/// A flight that moves less than this share of a frame's step from its launch point is stuck.
constexpr float kStuckShare = 0.2f;
constexpr float kShortStep = 0.1f;

// Precondition and Start both build their tuning here, so planning and starting work from the same
// numbers. With any one of the three requests 0, requestsUsable is false.
SingleRequestTuning JumpTuning(const NpcJumpBlock& j) {
  SingleRequestTuning t;
  t.attackType = j.jumpAttackType;
  t.requestsUsable = j.jumpLaunchRequest != 0 && j.jumpFlightRequest != 0 && j.jumpLandRequest != 0;
  t.needsRecentSight = (j.jumpFlags & NpcJumpBlock::kNeedsRecentSight) != 0;
  t.approachRuns = (j.jumpFlags & NpcJumpBlock::kApproachRuns) != 0;
  t.minStartDistance = j.jumpMinStartDistance;
  t.bandMin = j.jumpBandMin;
  t.bandMax = j.jumpBandMax;
  t.searchRange = j.jumpSearchRange;
  t.viewAngle = j.jumpViewAngle;
  t.maxElevation = j.jumpMaxElevation;
  t.minHealth = j.jumpMinHealth;
  t.approachSpeed = j.jumpApproachSpeed;
  return t;
}

}  // namespace

Action_Attack_Jump::Action_Attack_Jump(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  if (NpcComponent* npc = Npc()) {
    const NpcJumpBlock& j = npc->npcData->jumpAttack;
    attackType = j.jumpAttackType;
    targetDriftLimit = j.jumpBandMax;
    slotCooldown = j.jumpSlotCooldown;
  }
}

bool Action_Attack_Jump::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float& cost) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr) return false;
  return SingleRequestPrecondition(agent, wanted, cost, JumpTuning(npc->npcData->jumpAttack));
}

int32_t Action_Attack_Jump::Start() {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  return StartSingleRequest(*this, *npc, *target, JumpTuning(npc->npcData->jumpAttack));
}

int32_t Action_Attack_Jump::RunPhase(NpcComponent& npc, float dt, int32_t status, int32_t* request) {
  const NpcJumpBlock& j = npc.npcData->jumpAttack;
  if (phase == kLaunch) {
    if (!requestRunning) {
      zyn::Instance* target = Target();
      if (target == nullptr) return kFailed;
      // The turn may take several frames, during which no request is running. The tolerance is
      // stored in degrees and converted to radians; sight is tested after the turn, right before
      // the request goes out.
      if (!TurnTowardsInstance(npc, *target, dt, j.jumpTurnTolerance / kNpcDegreesPerRadian)) return kRunning;
      if (!GetNpcAttackWorld().Sees(npc, *target)) return kFailed;
      *request = j.jumpLaunchRequest;
      return kRunning;
    }
    // The strike is counted in the first step after the request was accepted, so a launch that
    // failed to start is not counted.
    if (requestJustStarted) {
      attackState |= kStrikeRunning;
      ++strikeCount;
      ++GetGoapKindCounts().strikes;
    }
    if (status == NpcRequestSlot::kCompleted) {
      phase = kFlight;
      // With both flags cleared the next phase sees no request of its own, which is its cue to ask
      // for one.
      requestRunning = requestJustStarted = false;
    }
    return kRunning;
  }
  if (phase == kFlight) {
    const zyn::Instance* subject = zyn::GetInstance(WantedEffect()->subject);
    if (subject == nullptr) {
      phase = kLanding;
      requestRunning = requestJustStarted = false;
      return kRunning;
    }
    targetPosition = subject->position;
    // A reference, not a copy: the assignment at the end of this phase moves the NPC itself.
    zyn::Vector3& own = npc.instance->position;
    if (zyn::Distance(own, targetPosition) <= j.jumpLandDistance) {
      phase = kLanding;
      requestRunning = requestJustStarted = false;
      return kRunning;
    }
    const float stepLength = dt * j.jumpFlightSpeed;
    if (!requestRunning) {
      // The stuck test measures from this point. At 600 units per second and a 0.05 s frame a step
      // is 30, so on later frames an NPC less than 6 units from here fails the attack.
      launchPosition = own;
      *request = j.jumpFlightRequest;
    } else if (zyn::Distance(own, launchPosition) < kStuckShare * stepLength) {
      return kFailed;
    }
    zyn::Vector3 delta = {targetPosition.x - own.x, targetPosition.y - own.y, targetPosition.z - own.z, 0.0f};
    const float remaining = std::sqrt(zyn::Dot3(delta, delta));
    // Never past the subject: the last step stops on it.
    const float move = std::min(stepLength, remaining);
    // With 50 units left and a step of 20 the scale is 0.4; with 12 left it is 1. Below kShortStep
    // the division is skipped, which also covers a remaining distance of 0.
    const float scale = remaining < kShortStep ? 1.0f : move / remaining;
    own = {own.x + delta.x * scale, own.y + delta.y * scale, own.z + delta.z * scale, own.w};
    return kRunning;
  }
  if (!requestRunning) {
    *request = j.jumpLandRequest;
  } else if (status == NpcRequestSlot::kCompleted) {
    attackState |= kStrikeDone;
    GetNpcStrikeWorld().AttackFinished(npc, attackType, NpcStrikeWorld::kJumpKind, actionIndex_, j.jumpRetryDelay,
                                       j.jumpLockoutExtra);
    return kDone;
  }
  return kRunning;
}

int32_t Action_Attack_Jump::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  const int32_t status = requestRunning ? StrikeTicketStatus(ticket) : kNoStatus;
  // A completed request is let through because the phases act on it; other end states become the
  // action's result, reported with both delays 0.
  if (requestRunning && status != NpcRequestSlot::kRunning && status != NpcRequestSlot::kCompleted) {
    GetNpcStrikeWorld().AttackFinished(*npc, attackType, NpcStrikeWorld::kJumpKind, actionIndex_, 0.0f, 0.0f);
    return status;
  }
  int32_t request = kNoRequest;
  // The repeat happens once at most. If the subject is already within landing distance when the
  // launch completes, the phase changes twice and the landing request goes out on the next Update.
  const int32_t before = phase;
  int32_t result = RunPhase(*npc, dt, status, &request);
  // A phase that changed runs once more in the same frame, with no request of its own yet.
  if (result == kRunning && phase != before) result = RunPhase(*npc, dt, kNoStatus, &request);
  // Cleared after RunPhase has read it and before a new request may set it, so the flag lasts for
  // one step.
  requestJustStarted = false;
  if (request != kNoRequest) {
    ticket = GetNpcStrikeWorld().PlayRequest(*npc, request);
    if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning) {
      // The phase stays as it is, so the next Update asks for the same request again until the
      // failures in a row reach the limit.
      requestRunning = false;
      if (++commandFailures >= kMostRequestFailures) result = kFailed;
    } else {
      requestRunning = true;
      commandFailures = 0;
      requestJustStarted = true;
    }
  }
  return result;
}
