// The stay in cover: its precondition and the move to the point, the stay's length, what pins
// the NPC down, and the request that keeps it hidden while it watches its threat.
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/tactics/ActionCover.h"
#include "game/npc/tactics/CoverSpots.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

using Move = GOAP::MoveRequirement;

/// The walk gives up this much beyond the distance at the start.
constexpr float kCoverGiveUpSlack = 1000.0f;
/// Above this arc (degrees) the NPC tracks its target from the cover rather than watching ahead.
constexpr float kTrackingArc = 135.0f;
/// Behind an instance the arc is this (degrees).
constexpr float kBehindInstanceArc = 60.0f;
/// Without tracking it faces this far along the cover's outward direction.
constexpr float kLookAhead = 500.0f;
constexpr uint32_t kTrackingTurnFlags = 5;
constexpr const char* kPinnedVariable = "npc_pinned";

zyn::Vector3 Along(const zyn::Vector3& from, const zyn::Vector3& direction, float distance) {
  return {from.x + direction.x * distance, from.y + direction.y * distance, from.z + direction.z * distance, 0.0f};
}

/// The horizontal angle between two directions (radians, 0 for a degenerate one).
float FlatAngle(const zyn::Vector3& a, const zyn::Vector3& b) {
  // Lengths are divided out, so callers may pass unnormalised vectors. The degenerate 0 reads as
  // "straight at it": a target directly above or below the NPC therefore passes the gaze test in
  // Pinned.
  const float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  float c = (a.x * b.x + a.y * b.y) / (la * lb);
  // Rounding can push the cosine slightly past 1, for which acos gives NaN, and every comparison
  // with NaN is false.
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  return std::acos(c);
}

zyn::Vector3 From(const zyn::Vector3& a, const zyn::Vector3& b) { return {b.x - a.x, b.y - a.y, b.z - a.z, 0.0f}; }

}  // namespace

// Null means either that the step does not hide behind an instance or that the instance is gone.
// Callers that must tell the two apart test the flag themselves.
zyn::Instance* Action_Cover_Use::CoverInstance() const {
  return (Effect().coverFlags & GOAP::CoverArguments::kBehindInstance) != 0 ? zyn::GetInstance(Effect().coverInstance)
                                                                            : nullptr;
}

// Answers whether the cover is worth planning for, then writes the walk into the first child
// requirement of the scratch step. A cover point takes precedence over an instance when both
// resolve, and only the point is tested for protection.
bool Action_Cover_Use::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return false;
  const GOAP::CoverArguments& e = GOAP::CoverArgumentsOf(wanted);
  const NpcCoverRef ref = {e.coverUnit, e.coverIndex};
  zyn::CoverPoint* spot = ref.unitId >= 0 ? ResolveNpcCover(ref) : nullptr;
  zyn::Instance* behind =
      (e.coverFlags & GOAP::CoverArguments::kBehindInstance) != 0 ? zyn::GetInstance(e.coverInstance) : nullptr;
  if (spot != nullptr) {
    if (!npc->CoverProtects(*spot, nullptr, e.minThreatDistance)) return false;
  } else if (behind == nullptr) {
    return false;
  }
  // Without a scratch step there is no walk to fill in, and the answer alone counts.
  GoapPlanStep* step = agent.Candidates().scratchStep;
  if (step == nullptr) return true;
  Move& r = GOAP::MoveRequirementOf(step->childParams[0]);
  // Must come before the flag changes below, which add to or clear bits in what is already there.
  r.Reset();
  r.flags3 = static_cast<uint8_t>(spot != nullptr ? r.flags3 | Move::kMarkupDestination : r.flags3 & ~Move::kMarkupDestination);
  r.markupUnit = e.coverUnit;
  r.markupIndex = e.coverIndex;
  // behind cannot be null here: with no point and no instance the method has already returned.
  r.position = spot != nullptr ? SpotMarkerPosition(ref) : CoverPositionBehind(*behind);
  r.flags |= Move::kFixedPosition;
  r.minDistance = 0.0f;
  r.maxDistance = spot != nullptr ? CoverApproachMaximum(*spot) : kCoverBehindDistance;
  // Measured from where the NPC stands now: 800 away gives a limit of 1800, which leaves room for
  // a detour.
  r.giveUpDistance = npc->DistanceTo(r.position) + kCoverGiveUpSlack;
  r.flags2 |= Move::kNoTargetFacing | Move::kRun;
  r.speedScale = npc->npcData->closedCoverSpeedFactor;
  // A flyer loses the walking permission and gets the flight arrival instead.
  if (npc->CanFly2D()) r.flags = static_cast<uint8_t>((r.flags & ~Move::kWalkAllowed) | Move::kFlightArrivalAction);
  return true;
}

bool Action_Cover_Use::ForgetsAssigned(const NpcComponent& npc) const {
  return npc.stayInCover && (npc.npcData->focusOptions & NpcData::kStayForgetsAssignedCover) != 0;
}

// Clears the pinned variable however the stay ends, since Update, which otherwise writes it, no
// longer runs.
Action_Cover_Use::~Action_Cover_Use() {
  ReleaseTicket();
  if (NpcComponent* npc = ConductNpc(*this)) SetNpcBoolVariable(npc->instance, kPinnedVariable, false);
}

int32_t Action_Cover_Use::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return Keep(2);
  npc->AbortCommands(0);
  const GOAP::CoverArguments& e = Effect();
  const bool behindInstance = (e.coverFlags & GOAP::CoverArguments::kBehindInstance) != 0;
  zyn::Instance* behind = CoverInstance();
  // Tested before the point, so a step that has both the flag and a point needs both to hold.
  if (behindInstance && !OffersCover(behind)) return Keep(2);
  if (Spot() != nullptr) {
    // The walk must have ended at this very point; being in some other valid cover is not enough.
    if (!npc->CheckCover(true) || !IsCurrentSpot(*npc, SpotRef())) return Keep(2);
  } else if (behind == nullptr || npc->DistanceSquaredTo(CoverPositionBehind(*behind)) > kCoverBehindDistanceSq) {
    return Keep(2);
  }
  const bool forgets = ForgetsAssigned(*npc);
  if (forgets) npc->assignedCover = {};
  // A random length is drawn only for a real range: 2 to 5 gives something between them, while a
  // maximum of 1 or -1 with a minimum of 2 gives exactly 2.
  const float stay = e.maxTime >= 0.0f && e.maxTime > e.minTime ? zyn::RandomFloatInRange(e.minTime, e.maxTime) : e.minTime;
  // A zero stay is over at once unless the NPC is told to hold cover or to stay, both of which
  // outlast the timer in Update as well.
  if (stay <= 0.0f && !npc->holdCover && !forgets) return Keep(kGoapSucceeded);
  stayEnd_ = NpcArmFor(stay);
  StandStill(*npc);
  return Keep(kGoapRunning);
}

// Behind an instance only that instance matters. At a point, the NPC must still be in cover there
// and the point must be enabled and usable.
bool Action_Cover_Use::Valid(NpcComponent& npc) const {
  if ((Effect().coverFlags & GOAP::CoverArguments::kBehindInstance) != 0) return OffersCover(CoverInstance());
  const zyn::CoverPoint* spot = Spot();
  return spot != nullptr && IsCurrentSpot(npc, SpotRef()) && npc.inCover && (spot->flags & zyn::CoverPoint::kDisabled) == 0 &&
         IsSpotUsable(SpotRef());
}

// Two things pin the NPC. The target's gaze counts at any time, with exposureGate serving only as
// an on/off switch. Suppression counts until stayEnd_, and after it only with
// kStayWhileSuppressed, so a stay without that flag ends on time even under fire if nobody is
// looking.
bool Action_Cover_Use::Pinned(NpcComponent& npc, zyn::Instance* target, uint32_t now) const {
  const GOAP::CoverArguments& e = Effect();
  bool lookedAt = false;
  if (target != nullptr && e.exposureGate > 0.0f)
    lookedAt = FlatAngle(FacingOf(*target), From(target->position, npc.instance->position)) < kPinningGaze;
  const bool suppressedCounts = now < stayEnd_ || (e.coverFlags & GOAP::CoverArguments::kStayWhileSuppressed) != 0;
  return lookedAt || (npc.suppressed && suppressedCounts);
}

int32_t Action_Cover_Use::Update(float) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr || !Valid(*npc)) return Keep(2);
  const GOAP::CoverArguments& e = Effect();
  const uint32_t now = NpcNow();
  zyn::Instance* target = npc->GetTarget();
  const bool pinned = Pinned(*npc, target, now);
  // Written before the test that may end the stay, so the variable matches the state on which that
  // decision rests.
  SetNpcBoolVariable(npc->instance, kPinnedVariable, pinned);
  zyn::CoverPoint* spot = (e.coverFlags & GOAP::CoverArguments::kBehindInstance) != 0 ? nullptr : Spot();
  const bool forgets = spot != nullptr && ForgetsAssigned(*npc);
  // Repeated each frame, so a point assigned during the stay is dropped too.
  if (forgets) npc->assignedCover = {};
  // The timer alone does not end the stay: being pinned, holding cover or the forget rule each
  // keep it going past stayEnd_.
  if (!pinned && !npc->holdCover && !forgets && now >= stayEnd_) return Keep(kGoapSucceeded);
  zyn::Vector3 facing = {};
  zyn::Vector3 outward = {};
  float arc = 0.0f;
  if (spot != nullptr) {
    if (!npc->CoverProtects(*spot, nullptr, e.minThreatDistance)) return Keep(2);
    facing = SpotMarkerPosition(SpotRef());
    const zyn::Vector3 d = CoverPointDirection(*spot);
    outward = {-d.x, -d.y, -d.z, 0.0f};
    arc = CoverArcDegrees(*spot);
  } else {
    // Used without a null test because Valid has already passed this instance through OffersCover
    // in the same call.
    zyn::Instance* behind = CoverInstance();
    facing = behind->position;
    const zyn::Vector3 f = FacingOf(*behind);
    outward = {-f.x, -f.y, -f.z, 0.0f};
    arc = kBehindInstanceArc;
  }
  int32_t result = kGoapRunning;
  if (requestPending_ != 0) {
    // A finished request clears the pending mark and is asked for again below. A failed one keeps
    // the mark, so its status is returned after this block.
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapSucceeded)
      requestPending_ = 0;
    else if (status != kGoapRunning)
      result = status;
    if (requestPending_ != 0 && status == kGoapRunning && target != nullptr) {
      // A wide arc lets the NPC turn with its target. With a narrower one the NPC keeps its
      // direction, and a target outside the arc ends the stay as done: at arc 60, a target 70
      // degrees off ends it and one 50 degrees off does not.
      if (arc > kTrackingArc)
        npc->TurnToward(target->position, 1.0f, 0.0f, kTacticsDefaultTurnRate, kTrackingTurnFlags);
      else if (FlatAngle(outward, From(facing, target->position)) > arc * kTacticsRadiansPerDegree)
        result = kGoapSucceeded;
    }
    if (requestPending_ != 0) return Keep(result);
  }
  // A marker at x 0 with an outward direction of +x gives a look point at x 500. A wide arc
  // without a target falls back to the marker itself.
  const zyn::Vector3 look =
      arc > kTrackingArc ? (target != nullptr ? target->position : facing) : Along(facing, outward, kLookAhead);
  if (!FacePoint(*npc, look, 0.0f)) return Keep(result);
  // A refusal is not fatal here; the pending mark stays clear and the next frame asks again.
  Request(*npc, kStayRequest);
  return Keep(result);
}

int32_t Action_Cover_Use::UpdateMotion(float, int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kGoapRunning;
  // While the body is held the checks below are put off, so the move is not failed in that time.
  if (BodyHeld(*npc)) return kGoapRunning;
  if (zyn::CoverPoint* spot = Spot()) return npc->CoverProtects(*spot, nullptr, Effect().minThreatDistance) ? kGoapRunning : 2;
  zyn::Instance* behind = CoverInstance();
  if (!OffersCover(behind)) return 2;
  // Writes to the same child requirement that Precondition filled, so the walk's goal keeps up
  // with an instance that moves.
  if (GoapPlanStep* step = Plan().StepAt(Step())) GOAP::MoveRequirementOf(step->childParams[0]).position = CoverPositionBehind(*behind);
  return kGoapRunning;
}
