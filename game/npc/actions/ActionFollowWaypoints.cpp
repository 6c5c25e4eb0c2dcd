/*
 * Walks an NPC along a set of waypoints, with optional stops that turn it and play animations.
 * Update runs a phase machine: order the walk, wait for arrival, perform the stop, choose the next
 * waypoint, and so on until none is left. The current set and index live on the NPC rather than in
 * the action, so Update fails as soon as the NPC's set differs from the requirement's. The
 * constructor and destructor pair the set's use count, and the destructor also reverts the
 * variables that Start applied.
 */
#include "game/npc/actions/ActionFollowWaypoints.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/core/random/Random.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

using WaypointWant = GOAP::WaypointRequirement;

/// A set kind (or a waypoint kind) from this one up makes its waypoints threat-sensitive.
constexpr int8_t kThreatSensitiveKind = 2;
/// The stuck test of a walk, in seconds; the two limit reasons it tolerates.
constexpr float kStuckSeconds = 1.5f;
constexpr int32_t kStuckAtLimitA = 5, kStuckAtLimitB = 6;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr uint8_t kFacingOff = 1;
/// Ticket statuses of an animation command.
constexpr int32_t kCommandRunning = NpcRequestSlot::kRunning;

// Resolved anew on each use and null when the set cannot be found, so callers test the result
// before touching it.
const zyn::WaypointSet* SetOf(const WaypointWant& r) {
  return zyn::ResolveWaypointSet(zyn::UnitMarkerRef{r.waypointUnit, r.waypointSet});
}

bool IsNpcsSet(const NpcComponent& npc, const WaypointWant& r) {
  const zyn::UnitMarkerRef current = npc.GetWaypointSet();
  return current.unitId == r.waypointUnit && current.index == r.waypointSet;
}

// Also turns away the index -1 that Start uses for no next waypoint, and a set without a point
// array.
bool ValidIndex(const zyn::WaypointSet& set, int32_t index) {
  return set.points.Get() != nullptr && index >= 0 && static_cast<uint32_t>(index) < set.pointCount;
}

/// Whether the NPC's hostile target stands within the waypoint tuning's threat distance.
bool ThreatNear(NpcComponent& npc) {
  zyn::Instance* target = npc.GetTarget();
  if (target == nullptr || !npc.IsHostileTo(target)) return false;
  return npc.GetTargetInfo(*target).distance <= npc.npcData->waypointTuning.threatDistance;
}

// A negative override means the set's mode applies. With set mode 2, an override of -1 gives 2,
// while 0 gives 0 and exempts that one waypoint from the threat test.
int8_t KindOf(const zyn::WaypointSet& set, int32_t index) {
  const int8_t own = ValidIndex(set, index) ? set.points.Get()[index].modeOverride : zyn::WaypointPoint::kUseSetMode;
  return own < 0 ? set.mode : own;
}

/// Ends the NPC's walk: its waypoint's variables reverted, the set, run and follow bits cleared.
void EndWalk(NpcComponent& npc) { npc.ClearWaypointSet(); }

// Start applies the list with invert false and the destructor undoes it with invert true; both run
// it from first to last.
void ApplySetAssignments(const zyn::WaypointSet& set, const zyn::Instance* instance, bool invert) {
  if (set.assignments.Get() == nullptr) return;
  for (uint32_t i = 0; i < set.assignmentCount; ++i)
    zyn::ApplyStoredVariableAssignment(set.assignments.Get()[i], instance, invert);
}

/// A float in [0, 1) from the NPCs' generator (24 bits, exact in a float).
constexpr uint32_t kUnitDrawSteps = 1u << 24;
float RandomUnit() { return static_cast<float>(zyn::RandomBelow(kUnitDrawSteps)) / static_cast<float>(kUnitDrawSteps); }
/// Whether a draw in [0, 1) falls under `chance`: always for 1.0, never for 0.0.
bool Chance(float chance) { return RandomUnit() < chance; }

/// The point's orientation in world axes: its angles after the set's frame.
zyn::Euler WorldOrientation(const zyn::WaypointSet& set, const zyn::WaypointPoint& point) {
  // The point's angles are in degrees and relative to the set, so turning the set turns the facing
  // at its stops too.
  zyn::Matrix local;
  local.FromEuler({point.angles[0] * kDegreesToRadians, point.angles[1] * kDegreesToRadians,
                   point.angles[2] * kDegreesToRadians, zyn::kEulerOrderDefault});
  zyn::Matrix frame = zyn::WaypointSetFrame(set);
  zyn::Matrix world;
  zyn::MatrixMultiply(&world, frame, local);
  zyn::Euler out;
  zyn::MatrixToEuler(&out, world, zyn::kEulerOrderDefault);
  return out;
}

zyn::Vector3 ForwardOf(const zyn::Euler& angles) {
  zyn::Euler plain = angles;
  // Angles in the XYZr order are converted before the matrix is built. Zero angles give the
  // identity matrix, and so a forward of (0, -1, 0).
  if (angles.order == zyn::kEulerOrderXYZr) zyn::EulerFromXYZr(&plain, angles);
  zyn::Matrix m;
  m.FromEuler(plain);
  return {-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f};
}

}  // namespace

// A negative `last` means nothing has been played yet. An empty list also gives 0, so the caller
// must check the count before using the index.
int32_t NextStopAnimation(const zyn::WaypointPoint& point, int32_t last) {
  const uint32_t count = point.animations.Get() != nullptr ? point.animationCount : 0;
  if (count <= 1) return 0;
  // In order with three animations, -1 leads to 0, 0 to 1, and 2 wraps round to 0.
  if ((point.stopFlags & zyn::WaypointPoint::kAnimationsInOrder) != 0)
    return last >= 0 && static_cast<uint32_t>(last) + 1 < count ? last + 1 : 0;
  // Never the one just played: a draw among the others.
  const bool lastInList = last >= 0 && static_cast<uint32_t>(last) < count;
  // Drawing from one fewer and stepping over the last keeps the others equally likely: with four
  // animations and last 1, draws 0, 1, 2 become 0, 2, 3.
  const auto draw = static_cast<int32_t>(zyn::RandomBelow(lastInList ? count - 1 : count));
  return lastInList && draw >= last ? draw + 1 : draw;
}

bool NpcAtWaypoint(const NpcComponent& npc, const zyn::Vector3& point, int32_t arrivalKind) {
  const NpcData::WaypointTuning& tuning = npc.npcData->waypointTuning;
  const float radius = arrivalKind == WaypointWant::kNearArrival ? tuning.nearArrival : tuning.farArrival;
  const zyn::Vector3& at = npc.instance->position;
  // With a tolerance, only standing too far above the point fails, and the radius is then measured
  // flat. At tolerance 100 and radius 50, an NPC 80 above and 30 aside has arrived; without a
  // tolerance its full distance of about 85 is too far.
  if (tuning.heightTolerance > 0.0f) {
    if (at.z - point.z > tuning.heightTolerance) return false;
    const float dx = at.x - point.x, dy = at.y - point.y;
    return dx * dx + dy * dy <= radius * radius;
  }
  return zyn::DistanceSquared3(at, point) <= radius * radius;
}

bool NpcComponent::TurnToOrientation(const zyn::Euler& orientation, zyn::Instance& body, float dt, float rate,
                                     int32_t mode) {
  // The NPC's forward is the negative second row of its matrix: it ends facing the way an
  // instance with these angles faces. Both sides are measured from the angles themselves.
  const zyn::Vector3 wanted = ForwardOf(orientation);
  // The distance only turns the direction into a point to aim at; it is no place the NPC goes to.
  constexpr float kAhead = 1000.0f;
  const zyn::Vector3 point = {body.position.x + kAhead * wanted.x, body.position.y + kAhead * wanted.y,
                              body.position.z + kAhead * wanted.z, 0.0f};
  constexpr float kTurnDone = 0.05f;  // radians
  // Only yaw is compared, to about 2.9 degrees. The turn below always returns false, so completion
  // is reported by a later call.
  if (std::fabs(zyn::YawDifferenceFromFacing(body.position, ForwardOf(body.rotation), point)) <= kTurnDone) return true;
  TurnTo(point, dt, kTurnDone, rate > 0.0f ? rate : DefaultTurnRate(), static_cast<float>(mode));
  return false;
}

bool Action_FollowWaypoints::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  GoapActionParams copy = wanted;
  const WaypointWant& w = GOAP::WaypointRequirementOf(copy);
  const zyn::WaypointSet* set = SetOf(w);
  if (set == nullptr) return false;
  // This applies only when the step continues the set the NPC already has. It looks at the set's
  // mode, while Update looks at the single waypoint's.
  if (w.assignSet == 0 && set->mode >= kThreatSensitiveKind && ThreatNear(*npc)) return false;
  if (!ValidIndex(*set, w.waypointIndex)) return false;
  zyn::Vector3 p = zyn::WaypointSetPoint(*set, w.waypointIndex);
  if (NpcAtWaypoint(*npc, p, w.arrivalKind)) {
    const int32_t next = npc->NextWaypointIndex(w.waypointIndex, set);
    // Standing on the last waypoint leaves nothing to walk. This test then has a lasting effect:
    // it ends the walk on the NPC if that is the set it follows.
    if (next == w.waypointIndex || !ValidIndex(*set, next)) {
      if (IsNpcsSet(*npc, w)) EndWalk(*npc);
      return false;
    }
    p = zyn::WaypointSetPoint(*set, next);
  }
  uint8_t land = 0;
  const bool fly = npc->ShouldFlyTo(p, &land);
  GoapPlanStep* step = agent.Candidates().scratchStep;
  StoreStepFlightChoice(step, fly);
  // The raw point stands in when projection fails, so the arrival test below has a usable position
  // either way.
  zyn::Vector3 onMesh = p;
  if (!npc->ProjectPoint(p, &onMesh)) onMesh = p;
  // The projected point can already be within reach although the raw one was not, and then there
  // is no walk to plan. A flight with `land` left at 0 goes ahead regardless.
  if (NpcAtWaypoint(*npc, onMesh, w.arrivalKind) && !(fly && land == 0)) return false;
  if (step != nullptr) *reinterpret_cast<uint8_t*>(&step->childParams[0]) = 0;
  return true;
}

Action_FollowWaypoints::Action_FollowWaypoints(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {
  // Counted at construction, before Start, so the destructor's decrement fits an action that never
  // ran. The requirement must still name the same set by then.
  if (zyn::WaypointSet* set = const_cast<zyn::WaypointSet*>(SetOf(Requirement()))) ++set->useCount;
}

Action_FollowWaypoints::~Action_FollowWaypoints() {
  ticket_ = NpcRequestSlot{};
  NpcComponent* npc = Npc();
  if (npc != nullptr) {
    // Only this phase has a move order of this action under way; in the others there is none to
    // stop.
    if (phase_ == kWalking) StopNpcMoveOrder(*npc);
    RestoreNpcSpeedFactor(*npc);
    npc->UpdateSquadFollow(false);
    npc->followingWaypoints = false;
  }
  const WaypointWant& r = Requirement();
  zyn::WaypointSet* set = const_cast<zyn::WaypointSet*>(SetOf(r));
  if (set == nullptr) return;
  if (set->useCount > 0) --set->useCount;
  if (npc == nullptr) return;
  // Only Start sets this mark, so an action that never started does not revert variables it never
  // applied.
  if (setVariablesApplied_ != 0) ApplySetAssignments(*set, npc->instance, true);
  // An interrupted step that merely continued an existing set leaves it on the NPC, so a later
  // step can resume it. A set that has since replaced this one is not cleared either.
  if ((phase_ == kFinished || r.assignSet != 0) && IsNpcsSet(*npc, r)) {
    EndWalk(*npc);
    if (phase_ == kFinished) npc->markers.waypointFlags |= NpcMarkerRefs::kWaypointsFinished;
  }
}

const GOAP::WaypointRequirement& Action_FollowWaypoints::Requirement() const {
  static GoapActionParams unplanned;  // an action outside a plan step walks no set
  GoapActionParams* params = GetParams();
  if (params == nullptr) {
    // Blanked again on each call, so an action without parameters reads a freshly reset
    // requirement.
    unplanned = GoapActionParams{};
    GOAP::WaypointRequirementOf(unplanned).Reset();
    return GOAP::WaypointRequirementOf(unplanned);
  }
  return GOAP::WaypointRequirementOf(*params);
}

NpcComponent* Action_FollowWaypoints::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

int32_t Action_FollowWaypoints::TicketStatus() const {
  return ticket_.link != nullptr ? ticket_.link->status : ticket_.status;
}

int32_t Action_FollowWaypoints::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  npc->AbortCommands(0);
  npc->ResumeFlight();
  RestoreNpcSpeedFactor(*npc);
  npc->PauseSquadFollow();
  npc->SetSpeedMode((npc->markers.waypointFlags & NpcMarkerRefs::kLoopWaypoints) == 0, false);
  const WaypointWant& r = Requirement();
  const zyn::WaypointSet* set = SetOf(r);
  if (set == nullptr) return 2;
  // Marked along with the assignments, so the destructor reverts them even when Start fails
  // further down.
  setVariablesApplied_ = 1;
  ApplySetAssignments(*set, npc->instance, false);
  if (r.assignSet != 0) {
    int32_t h = r.waypointIndex;
    const int32_t next = set->pointCount > 1 && ValidIndex(*set, h) ? npc->NextWaypointIndex(h, set) : -1;
    if (ValidIndex(*set, next) && next != r.waypointIndex) {
      // Already nearer the way toward the next waypoint than the first one: join there.
      const zyn::Vector3 a = zyn::WaypointSetPoint(*set, h);
      const zyn::Vector3 b = zyn::WaypointSetPoint(*set, next);
      const zyn::Vector3& at = npc->instance->position;
      float s = 0.0f;
      zyn::Vector3 onSegment;
      // Both sides are squared distances. With a at (0, 0), b at (100, 0) and the NPC at (60, 20),
      // 400 is less than 4000, so it heads for b. At (-30, 0) both are 900, so it begins at a.
      if (zyn::ClosestPointOnSegment(&s, &onSegment, at, a, b) < zyn::DistanceSquared3(at, a)) h = next;
    }
    // The index chosen above is stored on the NPC, where Update reads it; the requirement keeps
    // the one originally asked for.
    npc->SetWaypointSet({r.waypointUnit, r.waypointSet}, static_cast<float>(r.arrivalKind), h, r.run != 0, true);
  } else if (!IsNpcsSet(*npc, r)) {
    return 2;
  }
  npc->followingWaypoints = true;
  npc->moveSubject = {0, 0};
  npc->moveSubjectIndices[0] = npc->moveSubjectIndices[1] = -1;
  npc->SyncMoverToInstance({});
  return kGoapRunning;
}

int32_t Action_FollowWaypoints::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  // The hold covers the walking phases only; a stop keeps its turn, animation and wait running.
  if (phase_ != kAtWaypoint && (npc->MayNotMove() || npc->StatePropertyTrue(npc_entries::kHoldsMove))) {
    npc->locomotion.stuckTimerRunning = false;  // waiting is not being stuck
    return kGoapRunning;
  }
  const WaypointWant& r = Requirement();
  const zyn::WaypointSet* set = SetOf(r);
  if (set == nullptr || !IsNpcsSet(*npc, r)) return 2;
  if ((set->flags & zyn::WaypointSet::kNotInModeOne) != 0 && npc->highAlert) return 2;
  int32_t d = npc->markers.waypointIndex;
  if (!ValidIndex(*set, d)) return 2;
  // Checked on each update, so a hostile target that comes near ends the walk between two
  // waypoints as well. A step that assigned the set itself ignores it.
  if (r.assignSet == 0 && KindOf(*set, d) >= kThreatSensitiveKind && ThreatNear(*npc)) return 2;
  int32_t f = kGoapRunning;
  // Phase changes carry on within the same update: arriving, choosing the next waypoint and
  // ordering the walk can take one call. The loop cannot spin, because each round through the
  // waypoints passes kGo, which returns.
  for (;;) {
    const zyn::WaypointPoint& point = set->points.Get()[d];
    const zyn::Vector3 p = zyn::WaypointSetPoint(*set, d);
    switch (phase_) {
      case kGo:
        SwitchMoverToMoving(*npc);
        npc->SetOrientedMovement(true, false, kFacingOff);
        npc->Goto(p, false, false, -1.0f, -1.0f, nullptr);
        // Cleared so that time counted on the previous leg does not go toward the 1.5 seconds of
        // this one.
        npc->locomotion.stuckTimerRunning = false;
        phase_ = kWalking;
        return f;
      case kWalking: {
        if (NpcAtWaypoint(*npc, p, r.arrivalKind)) {
          npc->markers.waypointHint = d;
          ++GetGoapKindCounts().waypointsReached;
          // A waypoint without animations is never a stop, whatever its chance. With a chance of
          // 0.25, about one arrival in four stops.
          phase_ = point.animationCount > 0 && Chance(point.stopChance) ? kAtWaypoint : kNextWaypoint;
          continue;
        }
        // A move that has finished without arriving becomes -1 and fails at once, with no wait for
        // the stuck timer.
        const int32_t stuck = npc->IsMoveFinished() ? -1 : npc->CheckStuck(kStuckSeconds);
        if (stuck == 0 || stuck == kStuckAtLimitA || stuck == kStuckAtLimitB) return f;
        return 2;
      }
      case kAtWaypoint:
        // False means the stop goes on or its animation failed, and f already holds the matching
        // result. True means the phase has moved to kNextWaypoint.
        if (!UpdateStop(*npc, point, *set, d, dt, &f)) return f;
        continue;
      case kNextWaypoint: {
        const int32_t next = npc->NextWaypointIndex(d, set);
        // Getting the same index back marks the end of the path as much as an invalid one. The
        // finished phase is what makes the destructor clear the walk and set the finished flag.
        if (!ValidIndex(*set, next) || next == d) {
          phase_ = kFinished;
          return kGoapSucceeded;
        }
        // The NPC's index and the local one must change together, since the next update starts
        // from the NPC's.
        npc->SetWaypointIndex(next);
        d = next;
        phase_ = kGo;
        continue;
      }
      default:
        return f;
    }
  }
}

bool Action_FollowWaypoints::UpdateStop(NpcComponent& npc, const zyn::WaypointPoint& point,
                                        const zyn::WaypointSet& set, int32_t, float dt, int32_t* result) {
  const uint32_t now = NpcNow();
  // The count doubles as the stop's state: at zero the NPC is still turning, above zero an
  // animation has been requested.
  if (animationsPlayed_ > 0) {
    if (TicketStatus() != kCommandRunning) {
      ticket_ = NpcRequestSlot{};
      // Each further animation needs a new draw, up to the limit. With a chance of 0.5 and a limit
      // of 3, a second follows half the time and a third a quarter of the time.
      if (animationsPlayed_ < point.mostAnimations && Chance(point.stopChance)) {
        if (!PlayAnimation(npc, point)) *result = 2;
        return false;
      }
      phase_ = kNextWaypoint;
      animationsPlayed_ = 0;
      return true;
    }
    // The wait caps a running animation rather than prolonging a finished one, and 0 means no cap.
    if (waitUntil_ != 0 && now >= waitUntil_) {
      phase_ = kNextWaypoint;
      animationsPlayed_ = 0;
      return true;
    }
    return false;
  }
  if ((point.stopFlags & zyn::WaypointPoint::kTurnAtStop) != 0) {
    // Worked out once per stop and reused on each frame of the turn; the mark is cleared
    // afterwards so the next stop computes its own.
    if (orientationReady_ == 0) {
      stopOrientation_ = WorldOrientation(set, point);
      orientationReady_ = 1;
    }
    if (!npc.TurnToOrientation(stopOrientation_, *npc.instance, dt, -1.0f, 0)) return false;
  }
  // Forgets the previous stop's animation, so the first choice here is made as if nothing had been
  // played.
  lastAnimation_ = -1;
  orientationReady_ = 0;
  if (!PlayAnimation(npc, point)) *result = 2;
  return false;
}

bool Action_FollowWaypoints::PlayAnimation(NpcComponent& npc, const zyn::WaypointPoint& point) {
  const auto count = static_cast<int32_t>(point.animations.Get() != nullptr ? point.animationCount : 0);
  const int32_t index = NextStopAnimation(point, lastAnimation_);
  // Counted before the command's outcome is known, so a failed start uses up one of the stop's
  // animations too.
  ++animationsPlayed_;
  lastAnimation_ = index;
  ticket_ = NpcRequestSlot{};
  bool started = true;
  // Without a list there is no command to issue and the call counts as started; index 0 is then
  // never read.
  if (count > 0) {
    NpcCommandData request;
    request.value = point.animations.Get()[index];
    ticket_ = npc.IssueCommand(NpcComponent::kRequestIdCommand, request);
    const int32_t status = TicketStatus();
    // Only a running command counts here, unlike FlightAction::Play, which also takes one that
    // completed at once.
    started = status == NpcRequestSlot::kRunning;
  }
  if (point.mostWait >= 0.0f) {
    // With leastWait 2, mostWait 6 and a draw of 0.25 the wait is 3 seconds, stored as now + 3000.
    // The clamp to zero matters because a negative float has no defined conversion to an unsigned
    // integer.
    const float seconds = point.leastWait + RandomUnit() * (point.mostWait - point.leastWait);
    waitUntil_ = NpcNow() + static_cast<uint32_t>(std::fmax(seconds, 0.0f) * 1000.0f);
  } else {
    waitUntil_ = 0;
  }
  return started;
}
