/*
 * Takes an NPC out of the world on the spot, through an exit point or by hiding from the camera
 * until it may go. Precondition chooses the exit and writes it into the step's parameters, where
 * the constructor, Start and the updates read it through Exit; clearing exitValid there gives the
 * exit up. Start has to run before the updates, since it settles whether the NPC stands at its
 * exit. UpdateMotion watches the exit, Update does the hiding, turning and exit request, and both
 * leave the world through Leave.
 */
#include "game/npc/conduct/ActionDespawn.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/NpcCameraView.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/goap/GoapActionEndings.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/squads/Squad.h"

namespace {

using Move = GOAP::MoveRequirement;

constexpr float kExitBandSq = Action_Despawn::kExitBand * Action_Despawn::kExitBand;
/// An exit farther than this (squared 50000) is lost; one nearer than 10000 (squared) that
/// comes into view is given up for hiding.
constexpr float kExitLostSq = 2.5e9f;
constexpr float kExitInViewSq = 1.0e8f;
/// The camera this near (squared 10000) makes a hiding NPC look for a new hiding point.
constexpr float kCameraNearSq = 1.0e8f;
/// A hiding move ends once its goal lies this near the NPC on the navigation.
constexpr float kHideArrival = 250.0f;
/// A flee point this near (squared 100) the NPC is no hiding point: points away from the
/// camera are tried instead, this far along the camera's line.
constexpr float kHideTooNearSq = 10000.0f;
constexpr float kHideReach = 100000.0f;
/// The exit request is played facing the point this far behind the exit, its way turned by -90.
constexpr float kExitFacingReach = 300.0f;
/// Bits of the locomotion's second step flags.
constexpr uint8_t kLinkStopPushed = 0x8;
constexpr uint8_t kFacingNone = 0;

zyn::Vector3 Pos(const float* p) { return {p[0], p[1], p[2], 0.0f}; }

// Copies just the identity of the exit; exitValid is left to the caller, so ids may be stored for
// an exit that is not valid.
void Store(GOAP::ExitArguments& e, const NpcExitBlock& b, int32_t sub) {
  e.exitUnit = b.exitPoint.unitId;
  e.exitIndex = b.exitPoint.index;
  e.exitSubPoint = sub;
}

// An exit that is not valid or no longer resolves counts as not hidden.
bool ExitHidden(const GOAP::ExitArguments& e) {
  const zyn::ExitPoint* exit = e.exitValid != 0 ? ResolveExitPoint({e.exitUnit, e.exitIndex}) : nullptr;
  return exit != nullptr && (exit->flags & zyn::ExitPoint::kHidden) != 0;
}

/// The mover under way again: no link stop, the move allowed, running and unpaused.
void ReleaseMover(NpcComponent& npc) {
  // Hide calls this on each pass; a moverMode of 0 means the mover is already released and nothing
  // is touched.
  NpcLocomotion& loco = npc.locomotion;
  if (loco.moverMode == 0) return;
  // Reads moveAllowed as the stop left it, so this must stand before SetMoveAllowed(true).
  if (npc.moverRunning && !npc.moveAllowed) loco.stepFlags2 |= kLinkStopPushed;
  loco.stepFlags2 = static_cast<uint8_t>(loco.stepFlags2 & ~NpcLocomotion::kLinkStop);
  npc.SetMoveAllowed(true);
  if (loco.mover != nullptr && loco.mover->IsPaused()) loco.mover->SetPaused(false);
  npc.SetMoverEnabled(true);
  loco.moverMode = 0;
}

/// Of the points away from the camera K along and across its line to the NPC, the one whose
/// navigation point lies farthest from the NPC.
zyn::Vector3 FarthestFromCamera(NpcComponent& npc, const zyn::Vector3& camera) {
  const zyn::Vector3 at = npc.instance->position;
  zyn::Vector3 line = zyn::vec::Sub(camera, at);
  const float length = std::sqrt(zyn::Dot3(line, line));
  // The line runs from the NPC to the camera, stretched to kHideReach. When both stand on the same
  // point its length is 0, and the x axis replaces it to avoid dividing by zero.
  line = length > 0.0f ? zyn::vec::Scale(line, kHideReach / length) : zyn::Vector3{kHideReach, 0.0f, 0.0f, 0.0f};
  const zyn::Vector3 across = {line.y, -line.x, 0.0f, 0.0f};  // the line crossed with the up axis
  // With the NPC at the origin and the camera at x = 500, the first two points lie at x = 100500
  // and x = -99500; the other two lie 100000 to either side of the camera.
  const zyn::Vector3 candidates[] = {zyn::vec::Add(camera, line), zyn::vec::Sub(camera, line),
                                     zyn::vec::Add(camera, across), zyn::vec::Sub(camera, across)};
  zyn::Vector3 best = at;
  // Starting below zero lets the first candidate win even when its navigation point is the NPC's
  // own position.
  float bestSq = -1.0f;
  for (const zyn::Vector3& candidate : candidates) {
    zyn::Vector3 onMesh = candidate;
    npc.ProjectionDistanceSq(candidate, &onMesh, 0.0f);
    const float q = zyn::DistanceSquared3(at, onMesh);
    if (q > bestSq) {
      bestSq = q;
      best = onMesh;
    }
  }
  return best;
}

}  // namespace

// Such an NPC uses neither exit nor hiding place: Precondition, the constructor, Start and both
// updates branch on this first.
bool DespawnsInPlace(const NpcComponent& npc) { return npc.despawnRequested && npc.despawnWaits; }

// Resolves the exit anew on each call, since the stored ids may stop resolving. A sub-point index
// that is negative or out of range falls back to the exit's own position with a zero direction.
// The sub-point's command wins unless it is 0: 0 on the sub-point and 12 on the exit give 12. On
// false the outputs are not written.
bool ExitTransform(const GOAP::ExitArguments& exit, zyn::Vector3* position, zyn::Vector3* direction, int32_t* request) {
  const zyn::ExitPoint* point = ResolveExitPoint({exit.exitUnit, exit.exitIndex});
  if (point == nullptr) return false;
  const zyn::ExitSubPoint* sub = nullptr;
  if (exit.exitSubPoint >= 0 && point->subPoints.Get() != nullptr &&
      static_cast<uint32_t>(exit.exitSubPoint) < point->subPointCount)
    sub = &point->subPoints.Get()[exit.exitSubPoint];
  *position = sub != nullptr ? Pos(sub->position) : Pos(point->position);
  *direction = sub != nullptr ? Pos(sub->direction) : zyn::Vector3{};
  *request = sub != nullptr && sub->exitCommand != 0 ? sub->exitCommand : point->exitCommand;
  return true;
}

// Finding no exit does not refuse the action: exitValid becomes 0, the destination stays the NPC's
// own position, and the NPC hides instead. Once the NPC is known to be usable, the one refusal
// left is an NPC that is to despawn in place but may not yet.
bool Action_Despawn::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams& stepParams, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  zyn::Vector3 destination = npc->instance->position;
  GOAP::ExitArguments& exit = GOAP::ExitArgumentsOf(stepParams);
  if (DespawnsInPlace(*npc)) {
    if (!npc->IsDespawnable()) return false;
  } else {
    NpcExitBlock block;
    // The search starts from the exit assigned to the NPC.
    block.exitPoint = {npc->assignedExitUnit, npc->assignedExitIndex};
    int32_t sub = -1;
    const bool found = FindExitPoint(block, &sub, *npc, kExitSearchDistance, true);
    Store(exit, block, sub);
    exit.exitValid = found ? 1 : 0;
    zyn::Vector3 p, direction;
    int32_t request = 0;
    // From here on p is read only while exitValid is set, because it has no value when the search
    // or the lookup failed.
    if (found && !ExitTransform(exit, &p, &direction, &request)) exit.exitValid = 0;
    // An exit already within kExitBand is turned down if the camera sees it, unless it is flagged
    // hidden.
    if (exit.exitValid != 0 && zyn::DistanceSquared3(p, npc->instance->position) < kExitBandSq && !ExitHidden(exit) &&
        IsInCameraView(p))
      exit.exitValid = 0;
    if (exit.exitValid != 0) destination = p;
  }
  // The walk to the exit is asked for as the step's child requirement. Its maxDistance is the same
  // kExitBand that Start tests, so an NPC that completes the move counts as being at the exit.
  if (GoapPlanStep* step = agent.Candidates().scratchStep) {
    Move& move = GOAP::MoveRequirementOf(step->childParams[0]);
    move.Reset();
    move.position = destination;
    move.minDistance = 0.0f;
    move.maxDistance = kExitBand;
    move.giveUpDistance = kExitGiveUpDistance;
    // The other flag bits are kept; just the named ones are switched on or off.
    move.flags = static_cast<uint8_t>((move.flags | Move::kFixedPosition) & ~Move::kCheckDirectPath);
    move.flags2 = static_cast<uint8_t>((move.flags2 | Move::kRun) & ~Move::kSightAtEnd);
  }
  return true;
}

Action_Despawn::Action_Despawn(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {
  NpcComponent* npc = ConductNpc(*this);
  GOAP::ExitArguments* exit = Exit();
  if (npc == nullptr) return;
  if (!DespawnsInPlace(*npc) && exit != nullptr && exit->exitValid != 0) {
    // The first member with a valid exit sets it for the squad; an exit the squad already has is
    // not replaced.
    if (Squad* squad = GetSquadOfInstance(npc->GetSquadInstance()); squad != nullptr && !squad->HasExitPoint())
      squad->SetExitPoint({exit->exitUnit, exit->exitIndex}, exit->exitSubPoint);
  }
  // Leaving the follow state also clears the mover's flock group, so the squad's flock no longer
  // steers the NPC on its way out.
  if (npc->commands.squadFollow) npc->FollowSquad(false);
}

// Undoes the run override, profile and speed that Start set. Without an NPC there is nothing to
// restore, and just the ticket is released.
Action_Despawn::~Action_Despawn() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) {
    ReleaseConductTicket(ticket_);
    return;
  }
  // A request that has already ended is not handed on; EndDespawnAction then gets null.
  NpcRequestSlot* held = ticket_.link != nullptr && ticket_.IsRunning() ? &ticket_ : nullptr;
  EndDespawnAction(*npc, held);
  npc->commands.speedOverride = 0;
  npc->commands.movementProfile = NpcCommandState::kNoProfile;
  npc->overrideSpeed = 0.0f;
}

GOAP::ExitArguments* Action_Despawn::Exit() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::ExitArgumentsOf(*params) : nullptr;
}

// Sets the running speed first, in each of the three ways out, then decides between exit and
// hiding by how far the child move brought the NPC.
int32_t Action_Despawn::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  npc->commands.speedOverride = NpcCommandState::kOverrideRun;
  npc->SetSpeedMode(false, false);
  npc->overrideSpeed = npc->npcData->speedMode.overrideSpeed;
  npc->ApplyMovementProfile(false);
  if (DespawnsInPlace(*npc) || despawned_ != 0) return kConductRunning;
  // Gives Hide a usable point to fall back on before it has chosen a hiding place.
  hidePoint_ = npc->instance->position;
  GOAP::ExitArguments* exit = Exit();
  if (exit == nullptr || exit->exitValid == 0) return kConductRunning;
  zyn::Vector3 p, direction;
  int32_t request = 0;
  if (!ExitTransform(*exit, &p, &direction, &request)) return kConductFailed;
  if (zyn::DistanceSquared3(p, npc->instance->position) > kExitBandSq)
    exit->exitValid = 0;  // too far: it hides instead
  else
    atExit_ = 1;
  return kConductRunning;
}

// Makes no movement itself: it lets the NPC go as soon as it may despawn and otherwise checks that
// the exit still exists and is near enough.
int32_t Action_Despawn::UpdateMotion(float, int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  if (DespawnsInPlace(*npc) || despawned_ != 0) return kConductRunning;
  if (npc->IsDespawnable()) return Leave(*npc);
  GOAP::ExitArguments* exit = Exit();
  if (exit == nullptr || exit->exitValid == 0) return kConductRunning;
  zyn::Vector3 p, direction;
  int32_t request = 0;
  // An exit that no longer resolves fails the action, except while the NPC's body is held.
  if (!ExitTransform(*exit, &p, &direction, &request)) return BodyHeld(*npc) ? kConductRunning : kConductFailed;
  const float q = zyn::DistanceSquared3(p, npc->instance->position);
  if (q > kExitLostSq) return kConductFailed;
  if (q < kExitInViewSq && !ExitHidden(*exit) && IsInCameraView(p)) exit->exitValid = 0;
  return kConductRunning;
}

// Answers running rather than done. The despawned_ mark makes later calls of Update and
// UpdateMotion return early, so Despawn is not called a second time.
int32_t Action_Despawn::Leave(NpcComponent& npc) {
  npc.Despawn();
  despawned_ = 1;
  return kConductRunning;
}

// Picks a hiding place, starts the move there and keeps the mover running. A new place is chosen
// at once when none is being headed for; otherwise the current one is judged again when
// nextReplan_ has passed.
void Action_Despawn::Hide(NpcComponent& npc, const zyn::Vector3& camera, bool exitHidden) {
  npc.ApplyMovementProfile(false);
  const zyn::Vector3 at = npc.instance->position;
  if (hiding_ != 0) {
    // Arrival is measured to the navigation point, because the hiding point itself may lie far off
    // the navigation, where the NPC could not come within 250 of it.
    zyn::Vector3 goalOnMesh = hidePoint_;
    npc.ProjectionDistanceSq(hidePoint_, &goalOnMesh, 0.0f);
    if (npc.IsMoveFinished() || zyn::DistanceSquared3(at, goalOnMesh) <= kHideArrival * kHideArrival) hiding_ = 0;
  }
  const uint32_t now = NpcNow();
  if (hiding_ == 0 || now >= nextReplan_) {
    // A move begun in this call does not restart the timer, so it may be judged again on the very
    // next call.
    if (hiding_ != 0) nextReplan_ = now + kHideReplanMs;
    const bool keep = hiding_ != 0 && (exitHidden || !IsInCameraView(hidePoint_));
    // A hiding point in view is dropped only if the camera is close: at 8000 the square is 6.4e7
    // and a new point is sought, at 12000 it is 1.44e8 and the NPC keeps its course.
    if (!keep && (hiding_ == 0 || zyn::DistanceSquared3(camera, at) <= kCameraNearSq)) {
      zyn::Instance* focus = nullptr;
      zyn::Vector3 focusPoint = hidePoint_;
      // Resets the point on failure, in case the call changed it before giving up.
      if (!npc.GetFocus(&focus, &focusPoint, true)) focusPoint = hidePoint_;
      hidePoint_ = npc.FindFleeDestination(focus, focusPoint);
      zyn::Vector3 onMesh = hidePoint_;
      npc.ProjectionDistanceSq(hidePoint_, &onMesh, 0.0f);
      // A flee point 60 away gives 3600, below 10000, and would leave the NPC nearly where it
      // stands.
      if (zyn::DistanceSquared3(at, onMesh) < kHideTooNearSq) hidePoint_ = FarthestFromCamera(npc, camera);
      npc.Goto(hidePoint_, false, false, -1.0f, -1.0f, nullptr);
      hiding_ = 1;
    }
  }
  npc.SetOrientedMovement(true, false, kFacingNone);
  npc.SetSpeedMode(false, false);
  npc.SetSpeedFactor1(1.0f);
  ReleaseMover(npc);
}

// Runs in a fixed order: note whether the NPC may go, hide if it is not at an exit, then leave or
// work on the exit request. The exit request takes several calls: turn, play, wait for its end,
// leave.
int32_t Action_Despawn::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  if (despawned_ != 0) return kConductRunning;
  // Despawning in place does not wait here: if it is not allowed at this moment, the action fails.
  if (DespawnsInPlace(*npc)) return npc->IsDespawnable() ? Leave(*npc) : kConductFailed;
  zyn::Vector3 camera;
  if (!CurrentCameraPosition(&camera)) return kConductFailed;
  if (npc->IsDespawnable()) {
    // Setting both marks skips the exit's own request: the NPC leaves within this call, even with
    // a request still running.
    atExit_ = 1;
    readyToDespawn_ = 1;
  } else if (exitRequestPending_ != 0 && ConductTicketStatus(ticket_) != NpcRequestSlot::kRunning) {
    // However the request ended, it is no longer running, so the NPC may go.
    exitRequestPending_ = 0;
    readyToDespawn_ = 1;
  }
  GOAP::ExitArguments* exit = Exit();
  const bool exitValid = exit != nullptr && exit->exitValid != 0;
  const bool exitHidden = exitValid && ExitHidden(*exit);
  if (atExit_ == 0 && !BodyHeld(*npc) && !exitHidden) Hide(*npc, camera, exitHidden);
  npc->SetSpeedMode(false, false);
  if (npc->locomotion.speedFactors[0] != 1.0f) npc->SetSpeedFactor1(1.0f);
  // Stands before the request block so that an NPC ready to go does not play the exit request
  // again.
  if (atExit_ != 0 && exitRequestPending_ == 0 && readyToDespawn_ != 0) return Leave(*npc);
  if (exitRequestPending_ == 0 && exitValid && atExit_ != 0) {
    zyn::Vector3 p, direction;
    int32_t request = 0;
    if (!ExitTransform(*exit, &p, &direction, &request)) return kConductFailed;
    // An exit without a command needs no turning or request; the last check below lets the NPC
    // leave in this same call.
    if (request == 0) {
      readyToDespawn_ = 1;
    } else {
      StandStill(*npc);
      const zyn::Vector3 turned = {direction.y, -direction.x, 0.0f, 0.0f};  // the way out turned by -90 degrees
      // Without a sub-point the direction is zero, and the NPC faces the exit point itself.
      const zyn::Vector3 facing = zyn::vec::Sub(p, zyn::vec::Scale(turned, kExitFacingReach));
      // Until the NPC faces the point within the tolerance, nothing is played and the next call
      // goes on turning.
      if (TurnToFace(*npc, facing, dt, kConductFacingTolerance)) {
        ticket_ = PlayActionRequest(*npc, request);
        if (ConductTicketStatus(ticket_) == NpcRequestSlot::kRunning) {
          exitRequestPending_ = 1;
        } else {
          // A refused request leaves a blank ticket, and the next call tries again. The count is
          // not reset between tries, so refusals add up until the limit fails the action.
          ticket_ = NpcRequestSlot{};
          if (++requestFailures_ >= kConductRequestRefusals) return kConductFailed;
        }
      }
    }
  }
  if (readyToDespawn_ != 0) return Leave(*npc);
  return kConductRunning;
}
