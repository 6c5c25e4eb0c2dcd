/*
 * Keeps an NPC standing, turned to its target and replaying its idle request until the plan moves
 * on. Start records in idleState_ what cover the NPC idles in, and Update reads those bits each
 * frame to decide whether Face may turn it. The request and the turn exclude each other: Face
 * releases a running request while it turns, and Update plays a new one only on a frame without a
 * turn.
 */
#include "game/npc/conduct/ActionIdle.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/conduct/PerformanceAction.h"
#include "game/npc/goap/GoapActionEndings.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

/// A cover arc narrower than this (degrees) is looked out of rather than faced along.
constexpr float kNarrowCoverArc = 135.0f;
/// The outward point lies this far out of the cover along its direction.
constexpr float kOutwardReach = 500.0f;
/// While turning, it turns until within 1 degree.
constexpr float kTurningTolerance = 0.017453292f;
/// It turns only toward a point within 60 degrees of its aim, or one 90 degrees or more away.
constexpr float kAimTurnLimit = 1.0471976f;
constexpr float kFarAwayAngle = 1.5707964f;
/// A point this near (squared 300) is turned to directly.
constexpr float kNearPointSq = 90000.0f;

bool NarrowArc(const zyn::CoverPoint& spot) {
  // A spot without a descriptor counts as wide, and so does an arc of exactly 135 degrees.
  return spot.descriptor != nullptr && spot.descriptor->coverAngle < kNarrowCoverArc;
}

bool DirectionalCover(const zyn::CoverPoint* spot) {
  return spot != nullptr && spot->descriptor != nullptr &&
         (spot->descriptor->flags & zyn::CoverDescriptor::kDirectional) != 0;
}

/// The point out of the cover: its marker position less 500 along its cover direction.
zyn::Vector3 Outward(const zyn::CoverPoint& spot) {
  const zyn::Vector3 at = {spot.position[0], spot.position[1], spot.position[2], 0.0f};
  const zyn::Vector3 direction = {spot.frame[4], spot.frame[5], spot.frame[6], 0.0f};
  // With the marker at x 1000 and a direction of (1, 0, 0) the point lies at x 500.
  return zyn::vec::Sub(at, zyn::vec::Scale(direction, kOutwardReach));
}

/// Whether the plan's goal is the relaxed one (the boost-requirement goal).
bool UnderRelaxedGoal(const GOAP::Action& action) {
  // The plan's goal picks a row of the agent's definition, and that row's native kind decides. A
  // missing agent, definition or row counts as not relaxed.
  const GoapAgent* agent = action.Plan().Agent();
  const GoapAgentDefinition* definition = agent != nullptr ? agent->Definition() : nullptr;
  const GoapGoalRow* goal = definition != nullptr ? definition->Goal(action.Plan().Goal()) : nullptr;
  return goal != nullptr && goal->nativeKind == GOAP::kGoalBoostRequirementMet;
}

}  // namespace

Action_Idle::~Action_Idle() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) {
    ReleaseConductTicket(ticket_);
    return;
  }
  // The ticket is handed on only while its request runs, otherwise null goes in its place; link is
  // tested before IsRunning is asked.
  NpcRequestSlot* held = ticket_.link != nullptr && ticket_.IsRunning() ? &ticket_ : nullptr;
  zyn::InstanceHandle registrations[2] = {};
  EndIdleAction(*npc, held, registrations);
}

int32_t Action_Idle::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  startPosition_ = npc->instance->position;
  npc->AbortCommands(0);
  const zyn::CoverPoint* spot = npc->GetCurrentCoverPoint();
  if (spot != nullptr && npc->inCover && CoverForbidsTaunts(spot)) idleState_ |= kCoverForbidsTaunts;
  zyn::Instance* target = npc->GetTarget();
  if (npc->coverCheckActive && spot != nullptr) {
    idleState_ |= kIdlingInCover;
    if (target == nullptr || NarrowArc(*spot)) {
      lookPoint_ = Outward(*spot);
      idleState_ |= kLookPointSet;
    }
  }
  if (target != nullptr) npc->SetLookAtTarget(target, 0, 0);
  PauseFlyer(*npc);
  // A Start that finds keepIdleTime already set leaves the earlier stamp alone, so restarting idle
  // does not reset the time while the flag stays set.
  if (!npc->keepIdleTime) npc->idleEndedTime = NpcNow();
  npc->keepIdleTime = true;
  npc->locomotion.groundFollow = true;
  npc->SetSpeedMode(true, true);
  npc->ApplyMovementProfile(false);
  return kConductRunning;
}

bool Action_Idle::Face(NpcComponent& npc, float dt) {
  zyn::Instance* target = npc.GetTarget();
  if (target == nullptr || !npc.IsSensing()) return false;
  const zyn::CoverPoint* spot = npc.GetCurrentCoverPoint();
  if (DirectionalCover(spot)) return false;
  const bool inCover = (idleState_ & kIdlingInCover) != 0;
  const zyn::Vector3 f = inCover && spot != nullptr && NarrowArc(*spot) ? Outward(*spot) : PerformanceApproachPoint(*target);
  const bool turning = (idleState_ & kTurning) != 0;
  // Two tolerances keep it from starting and stopping around one angle. With idleFacingTolerance
  // 20, a target 15 degrees off is left alone, but a turn begun at 25 carries on through 15, until
  // it is within 1 degree or the turn call below reports it faced.
  const float tolerance = turning ? kTurningTolerance : npc.npcData->idleFacingTolerance * kConductRadiansPerDegree;
  const float facing = std::fabs(npc.GetFacingAngleTo(f));
  if (facing < tolerance) return false;
  // The first test reads the aim, the second the body's facing. With both 70 degrees off neither
  // holds and the NPC stays as it is; with both at 50 or at 120 it turns.
  if (!(std::fabs(npc.GetAimAngleTo(f, false)) < kAimTurnLimit || facing >= kFarAwayAngle)) return false;
  StandStill(npc);
  bool faced;
  if ((idleState_ & kCoverForbidsTaunts) != 0)
    faced = npc.TurnToward(f, dt, 0.0f, 0.0f, kConductSlowTurnFlags);
  else if (inCover || zyn::DistanceSquared3(npc.instance->position, f) < kNearPointSq)
    faced = TurnToFace(npc, f, dt, kConductFacingTolerance);
  else
    faced = TurnTowardsInstance(npc, *target, dt, kConductFacingTolerance);
  // Clearing the bit along with the ticket lets Update play the idle request again after the turn,
  // instead of checking a released ticket.
  if (!faced && (idleState_ & kRequestPending) != 0) {
    ReleaseConductTicket(ticket_);
    idleState_ &= static_cast<uint8_t>(~kRequestPending);
  }
  return !faced;
}

int32_t Action_Idle::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr || npc->dead) return kConductFailed;
  const NpcData& data = *npc->npcData;
  const bool relaxedEnd = (data.boostFlags & NpcData::kBoostRequired) != 0;
  if (relaxedEnd && UnderRelaxedGoal(*this) && !npc->commands.speedBoost) return kConductDone;
  if (!relaxedEnd && npc->GetTarget() != nullptr) {
    // Only ever shortens the time: a commit of 3 seconds becomes 0.2, one of 0.1 stays.
    if (GoapAgent* agent = npc->GetGoapAgent(); agent != nullptr && agent->CommitTime() > kReplanSoonSeconds)
      agent->SetCommitTime(kReplanSoonSeconds);
  }
  if ((idleState_ & kRequestPending) != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == NpcRequestSlot::kCompleted) {
      ticket_ = NpcRequestSlot{};
      idleState_ &= static_cast<uint8_t>(~kRequestPending);
    } else if (status != NpcRequestSlot::kRunning) {
      // Any other status ends the action and is handed back unchanged as its result.
      return status;
    }
  }
  bool turning = false;
  const bool facesTarget = (data.boostFlags & NpcData::kIdleFacesTarget) != 0;
  // Cover that forbids taunts stops the facing only when the NPC was not idling in cover at Start.
  const bool coverAllows = (idleState_ & kCoverForbidsTaunts) == 0 || (idleState_ & kIdlingInCover) != 0;
  if (facesTarget && coverAllows && npc->sighting.friendInvestigatingUntil == 0) turning = Face(*npc, dt);
  // Written after Face, which reads the bit as the last frame left it to choose its tolerance. It
  // is also cleared on frames where Face is not called.
  idleState_ = static_cast<uint8_t>(turning ? idleState_ | kTurning : idleState_ & ~kTurning);
  if ((idleState_ & kRequestPending) == 0 && !turning) {
    ticket_ = PlayActionRequest(*npc, kIdleRequest);
    if (ConductTicketStatus(ticket_) == NpcRequestSlot::kRunning) {
      idleState_ |= kRequestPending;
      requestFailures_ = 0;
    } else {
      ticket_ = NpcRequestSlot{};
      if (++requestFailures_ >= kConductRequestRefusals) return kConductFailed;
    }
  }
  npc->UpdateSquadFollow(true);
  npc->UpdateProbeBlocked();
  return kConductRunning;
}
