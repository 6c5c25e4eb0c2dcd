/*
 * Runs an NPC away from a threat and keeps choosing new destinations until it has escaped.
 * Precondition refuses plans that lead nowhere useful, and may ask for a despawn instead. Start
 * records the threat and the deadlines and orders the first run through Replan, which Update calls
 * again whenever the re-plan time has come. The threat's position and the destination live in two
 * registered world points, which Replan refreshes and the end tests in Update read. Setting the
 * re-plan time to zero is how Update forces an early re-plan.
 */
#include "game/npc/actions/ActionFlee.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/actions/FleeGeometry.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapActionEndings.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

using Move = GOAP::MoveRequirement;

/// A destination nearer than this (squared 200) is refused unless the NPC panics.
constexpr float kLeastFleeSq = 40000.0f;
/// A destination must lie this much farther from the NPC than from the navigation.
constexpr float kLeastRunOffNavigation = 200.0f;
/// A boosted escape ends at its destination within this (squared 50).
constexpr float kBoostArrivalSq = 2500.0f;
/// The facing value of the run: along the movement.
constexpr uint8_t kRunFacingValue = 1;
constexpr float kMsPerSecond = 1000.0f;

bool Despawns(const NpcData& data) { return (data.focusOptions & NpcData::kFleeDespawnsAtEnd) != 0; }

// Both are needed: the option in the NPC data and a target currently marked unreachable.
bool FleesToCover(const NpcComponent& npc) {
  return (npc.npcData->focusOptions & NpcData::kFleeToCoverWhenUnreachable) != 0 && npc.sighting.targetUnreachable;
}

/// Panicked: in a panicked threat state, or boosted while the threat record is off.
bool Panicked(const NpcComponent& npc) {
  return npc.threat.IsEnabled() ? npc.threat.IsPanicked() : npc.commands.speedBoost;
}

/// A two-dimensional flyer that is not a free flyer is asked to take to its flight first.
void AskForFlight(NpcComponent& npc) {
  if (npc.CanFly2D() && !npc.locomotion.canFly) npc.RequestTransition(Action_Flee::kFlyingFleeTransition);
}

void Set(zyn::WorldPoint& point, const zyn::Vector3& v) { point.Set(v.x, v.y, v.z); }

}  // namespace

// Rejects NPCs that cannot move over the navigation first, then a missing threat, then
// destinations that are not worth the run. Only the last of these refusals can ask for a despawn.
bool Action_Flee::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  if (npc->locomotion.mover == nullptr || (npc->npcData->hitFlags & NpcData::kStationary) != 0 ||
      npc->locomotion.offMesh)
    return false;
  const bool panicked = Panicked(*npc);
  const Move& r = GOAP::MoveRequirementOf(wanted);
  zyn::Instance* subject = zyn::GetInstance(r.targetInstance);
  // An instance that is gone is acceptable only when the requirement carries a fixed position to
  // flee from.
  if (subject == nullptr && !r.Has(Move::kFixedPosition)) return false;
  if (FleesToCover(*npc) && npc->GetCurrentCoverPoint() != nullptr) {
    // The cover it holds is where it goes: the cover approach takes it there.
    npc->coverRefs[NpcComponent::kApproachedCover] = npc->coverRefs[NpcComponent::kReservedCover];
    return false;
  }
  const zyn::Vector3 threat = r.Has(Move::kFixedPosition) ? r.position : subject->position;
  const zyn::Vector3 destination = npc->FindFleeDestination(subject, threat);
  const float q = zyn::DistanceSquared3(npc->instance->position, destination);
  // The comparison is between squares: a destination 150 away gives 22500, under 40000, and is
  // refused unless the NPC panics.
  if (!panicked && q < kLeastFleeSq) return false;
  zyn::Vector3 onNavigation;
  const float e = std::sqrt(npc->ProjectionDistanceSq(destination, &onNavigation, 0.0f));
  // The destination's distance off the navigation is subtracted from its distance to the NPC. A
  // point 500 away and 50 off the navigation leaves 450 and is accepted; one 300 away and 150 off
  // leaves 150 and is refused.
  if (std::sqrt(q) - e >= kLeastRunOffNavigation) {
    if (GoapPlanStep* step = agent.Candidates().scratchStep)
      *reinterpret_cast<uint8_t*>(&step->childParams[0]) = 0;
    return true;
  }
  // With no worthwhile destination left, the NPC asks to despawn if its data says so, or if the
  // threat is already at the despawn distance. A negative distance disables the second case.
  const float despawnDistance = npc->npcData->flee.despawnDistance;
  if (Despawns(*npc->npcData) && !npc->despawnRequested)
    npc->RequestDespawn(false);
  else if (despawnDistance >= 0.0f && zyn::Distance(npc->instance->position, threat) >= despawnDistance)
    npc->RequestDespawn(false);
  return false;
}

Action_Flee::Action_Flee(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {
  // Registration hands out the addresses of members of this object, so both points must be
  // released before it is destroyed.
  zyn::RegisterWorldPoint(&tracked_[kThreatPoint]);
  zyn::RegisterWorldPoint(&tracked_[kDestination]);
}

Action_Flee::~Action_Flee() {
  // With an NPC, the shared ending receives the points along with the NPC; without one, they still
  // have to be unregistered here.
  if (NpcComponent* npc = Npc())
    EndFleeAction(*npc, tracked_);
  else
    for (zyn::WorldPoint& point : tracked_) zyn::UnregisterWorldPoint(&point);
}

const GOAP::MoveRequirement& Action_Flee::Requirement() const {
  static GoapActionParams unplanned;  // an action outside a plan step flees nothing
  const GoapActionParams* params = GetParams();
  if (params == nullptr) {
    // The fallback record is rebuilt on every call, so nothing left in it by an earlier use
    // carries over.
    unplanned = GoapActionParams{};
    GOAP::MoveRequirementOf(unplanned).Reset();
    return GOAP::MoveRequirementOf(unplanned);
  }
  return GOAP::MoveRequirementOf(*params);
}

NpcComponent* Action_Flee::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  // Gives null unless the instance and the NPC data are present too, so callers need just one
  // check before using either.
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

int32_t Action_Flee::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kGoapRunning;
  // Remembered so that Update can end the escape when a forced target existed at the start and is
  // later gone.
  forcedAtStart_ = npc->GetForcedFleeTarget() != nullptr ? 1 : 0;
  const Move& r = Requirement();
  zyn::Instance* subject = zyn::GetInstance(r.targetInstance);
  // The threat is kept as a handle and looked up again at each re-plan, since the instance may
  // disappear during the run.
  threat_ = subject != nullptr ? subject->handle : zyn::InstanceHandle{0, 0};
  Set(tracked_[kThreatPoint], subject != nullptr ? npc->AimPoint(subject, -1) : r.position);
  if (npc->commands.squadFollow) npc->PauseSquadFollow();
  AskForFlight(*npc);
  const NpcData& data = *npc->npcData;
  npc->overrideSpeed = data.speedMode.overrideSpeed;
  const uint32_t now = NpcNow();
  // A time limit of zero or less gives 0, which Update takes as no deadline.
  giveUpTime_ = data.flee.timeLimit > 0.0f ? now + NpcMsOf(data.flee.timeLimit) : 0;
  replanTime_ = now + NpcMsOf(FleeReplanSeconds(data.flee.replanPeriod));
  // Replan compares its find with the current destination, so that must hold a real position
  // first; the NPC's own serves as the starting value.
  Set(tracked_[kDestination], npc->instance->position);
  Replan(*npc, subject, tracked_[kThreatPoint]);
  npc->ResumeFlight();
  npc->SetOrientedMovement(true, false, kRunFacingValue);
  boostAtStart_ = npc->commands.speedBoost ? 1 : 0;
  npc->fleeing = true;
  npc->ApplyMovementProfile(false);
  npc->moveSubject = {0, 0};
  npc->moveSubjectIndices[0] = npc->moveSubjectIndices[1] = -1;
  npc->SyncMoverToInstance({});
  return kGoapRunning;
}

bool Action_Flee::Replan(NpcComponent& npc, zyn::Instance* subject, zyn::WorldPoint& threatPosition) {
  zyn::Instance* focus = nullptr;
  zyn::Vector3 focusPoint;
  // The subject's aim point comes first and the NPC's focus is second choice. With neither, the
  // last known threat position stays in use.
  if (subject != nullptr)
    Set(threatPosition, npc.AimPoint(subject, -1));
  else if (npc.GetFocus(&focus, &focusPoint, true))
    Set(threatPosition, focusPoint);
  const zyn::Vector3 found = npc.FindFleeDestination(subject, At(threatPosition));
  const zyn::Vector3 at = npc.instance->position;
  const zyn::Vector3 toThreat = subject != nullptr ? zyn::vec::Sub(subject->position, at) : zyn::Vector3{};
  // When the old destination is kept, nothing is ordered and the present run goes on undisturbed.
  if (KeepsFleeDestination(found, FleeDestination(), at, toThreat)) return false;
  Set(tracked_[kDestination], found);
  ++GetGoapKindCounts().fleeReplans;
  npc.SetSpeedMode(false, false);
  npc.SetSpeedFactor1(1.0f);
  SwitchMoverToMoving(npc);
  AskForFlight(npc);
  npc.Goto(found, false, true, -1.0f, -1.0f, nullptr);
  return true;
}

int32_t Action_Flee::Update(float) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  // While this state property holds the NPC's movement, neither deadlines nor arrival are looked
  // at.
  if (npc->StatePropertyTrue(npc_entries::kHoldsMove)) return kGoapRunning;
  npc->ApplyMovementProfile(false);
  const NpcData& data = *npc->npcData;
  const uint32_t now = NpcNow();
  const bool arrived = npc->IsMoveFinished();
  const float period = FleeReplanSeconds(data.flee.replanPeriod);
  bool coverFlee = false;
  if (FleesToCover(*npc)) {
    coverFlee = npc->GetCurrentCoverPoint() != nullptr;
    // In a flight to cover, arriving is the goal itself, so it ends in success instead of leading
    // to another re-plan.
    if (arrived) return kGoapSucceeded;
  } else if (arrived) {
    // Zero lets the time check below pass in this same update.
    replanTime_ = 0;
  } else if (const float lead = data.flee.replanLead; lead > 0.0f) {
    // Half the lead time after the last re-plan, a run about to end is re-planned at once.
    const float secondsLeft = static_cast<float>(static_cast<int32_t>(replanTime_ - now)) / kMsPerSecond;
    const float runSpeed = npc->GetRunSpeed();
    // With a period of 4 seconds and a lead of 2, this opens once less than 3 seconds remain, one
    // second after the last re-plan. A run with 500 left at speed 400 would end in 1.25 seconds,
    // under the lead, so it is re-planned now.
    if (secondsLeft < period - 0.5f * lead && runSpeed > 0.0f &&
        zyn::Distance(npc->instance->position, FleeDestination()) / runSpeed < lead)
      replanTime_ = 0;
  }
  // Passing the deadline does not end the action: the NPC asks to despawn and keeps fleeing.
  if (giveUpTime_ != 0 && now >= giveUpTime_ && !npc->despawnRequested) {
    npc->RequestDespawn(false);
    return kGoapRunning;
  }
  // Everything below runs only when a re-plan is due, so the end of an escape is noticed at that
  // pace and not every frame.
  if (now < replanTime_) return kGoapRunning;
  replanTime_ = now + NpcMsOf(period);
  zyn::Instance* subject = zyn::GetInstance(threat_);
  zyn::Instance* forced = npc->GetForcedFleeTarget();
  // A forced target replaces the recorded threat for this pass only; threat_ itself is unchanged.
  if (forced != nullptr) subject = forced;
  // Distance ends the escape only without a forced target, panic or held cover. It is measured to
  // the threat position of the previous re-plan, because Replan runs further down.
  if (forced == nullptr && !npc->threat.IsPanicked() && !coverFlee) {
    if (forcedAtStart_ != 0) return kGoapSucceeded;  // the forced target is gone
    const float safe = FleeSafeDistance(data.focusRange, subject != nullptr);
    if (zyn::DistanceSquared3(npc->instance->position, ThreatPosition()) > safe * safe) return kGoapSucceeded;
  }
  // An escape begun with the speed boost is tied to it: losing the boost gives 2, while coming
  // within 50 of the destination ends the boost and succeeds.
  if (boostAtStart_ != 0) {
    if (!npc->commands.speedBoost) return 2;
    if (zyn::DistanceSquared3(npc->instance->position, FleeDestination()) <= kBoostArrivalSq) {
      npc->EndSpeedBoost();
      return kGoapSucceeded;
    }
  }
  const bool changed = Replan(*npc, subject, tracked_[kThreatPoint]);
  // Having arrived with no better destination found, the NPC has nowhere left to run, so the
  // despawn is asked for where the data allows it.
  if (!changed && arrived && Despawns(data) && !npc->despawnRequested) {
    npc->RequestDespawn(false);
    return kGoapRunning;
  }
  // Needs an instance as the threat; a negative distance disables it. The action still reports
  // running after asking.
  if (data.flee.despawnDistance >= 0.0f && subject != nullptr &&
      npc->GetTargetInfo(*subject).distance > data.flee.despawnDistance)
    npc->RequestDespawn(false);
  return kGoapRunning;
}
