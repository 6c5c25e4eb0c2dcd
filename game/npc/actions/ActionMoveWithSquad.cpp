/*
 * Keeps a following squad member moving to its formation slot, npc.goalPoint, and ends when the
 * move does. Start joins the squad, saves the path-sharing override and sends the first order.
 * Update then finishes the slide, lets UpdateFormation set facing and speed, and hands over to
 * UpdatePassageAndMove, which steers through a reserved passage point or straight to the slot. A
 * stuck move or a lost squad fails the action. The destructor gives back the passage, the move
 * order, the speed factor and the point member's path penalty.
 */
#include "game/npc/actions/ActionMoveWithSquad.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/actions/SquadMoveTuning.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadSettings.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

/// The slot is out of reach for a landing flight beyond this.
constexpr float kFlightSlotReach = 600.0f;
/// The close approach faces a target within the surround distance times this plus the margin
/// (or the definition's attention distance when larger), while the slot lies farther than the
/// slot margin from the target.
constexpr float kSurroundShare = 1.1f;
constexpr float kSurroundMargin = 150.0f;
// This is 75 squared, to match the squared distance it is compared with.
constexpr float kSlotOffTargetSquared = 5625.0f;
/// A maneuvering member slows while its slot lies between these angles off its facing.
constexpr float kManeuverSideFrom = 0.5235988f, kManeuverSideTo = 2.6179938f;
/// Mixed squads: a lower rank behind the NPC slows it most, one ahead and near a little.
constexpr float kBehindRadians = 1.5707964f;
constexpr float kBehindFactor = 0.25f;
constexpr float kNearAheadDistance = 200.0f;
constexpr float kNearAheadFactor = 0.67f;
/// A member farther than members x the step plus the base from the point member hurries.
constexpr float kLagStep = 50.0f, kLagBase = 200.0f;
constexpr float kLagFactor = 1.5f;
/// A squad at its own hold point walks a quarter faster.
constexpr float kHoldPointFactor = 1.25f;
/// How long the planner leaves the action alone after its end or a stuck move.
constexpr float kMoveAvoidSeconds = 1.0f;
/// A target this near hurries the controller's next decision.
constexpr float kHurryTargetDistance = 500.0f;
constexpr float kHurriedDelay = 0.1f;

bool IsPointMember(const NpcComponent& npc) { return npc.keepGoal; }

bool SameXYZ(const zyn::Vector3& a, const zyn::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// Whether the squad takes part, not waiting, in the engagement of `target`.
bool SquadEngages(const Squad& squad, zyn::Instance& target) {
  uint32_t count = 0;
  const EngagementClaimant* claimants = BattleConductor::Get().GetClaimants(&target, &count);
  // A null claimant list counts as no claims. The squad's first entry decides, and a squad without
  // an entry does not engage.
  for (uint32_t i = 0; claimants != nullptr && i < count; ++i)
    if (claimants[i].claimant == squad.owner->handle) return (claimants[i].flags & EngagementClaimant::kWaiting) == 0;
  return false;
}

/// Step 2 of the formation: whether the NPC should face the target while it moves.
bool WantsToFace(NpcComponent& npc, const Squad& squad, zyn::Instance& target, float aimDistSq) {
  const NpcData& data = *npc.npcData;
  if ((data.hitFlags & NpcData::kNeverFacesWhileMoving) != 0) return false;
  if (squad.engagementMode == Squad::kModeClose) {
    // With a surroundDistance of 400 the reach is 400 * 1.1 + 150 = 590, unless attentionDistance
    // is larger. The slot test below drops the facing when the slot is within 75 of the target,
    // and the angle test drops it when the target is too far off to the side.
    const float h = std::max(squad.surroundDistance * kSurroundShare + kSurroundMargin, data.attentionDistance);
    return aimDistSq < h * h && zyn::DistanceSquared3(npc.goalPoint, target.position) > kSlotOffTargetSquared &&
           std::fabs(npc.GetFacingAngleTo(target.position)) <= data.attentionDegrees * SenSys::kDegreesToRadians;
  }
  if (squad.engagementMode == Squad::kModeWait) return SquadEngages(squad, target);
  return false;
}

/// Step 3 of the formation: the speed factor against the rest of the squad.
float PaceFactor(NpcComponent& npc, const Squad& squad, bool faces) {
  const zyn::Vector3& at = npc.instance->position;
  // The three rules exclude each other: a maneuvering squad ignores ranks and lag, and a mixed
  // squad ignores lag.
  if (squad.maneuvering) {
    const float reduced = squad.Settings().Float(squad_settings::kManeuverSpeedFactor);
    // The limits are 30 and 150 degrees, so only a slot off to the side slows the member. At 90
    // degrees (1.57) it takes the reduced factor, at 20 degrees (0.35) it keeps full speed.
    const float slotAngle = std::fabs(npc.GetFacingAngleTo(npc.goalPoint));
    if (faces && squad.engagementMode == Squad::kModeClose && reduced != 1.0f && slotAngle > kManeuverSideFrom &&
        slotAngle < kManeuverSideTo)
      return reduced;
    return 1.0f;
  }
  if (squad.mixedKinds) {
    float factor = 1.0f;
    const int8_t rank = npc.npcData->squadRank;
    for (int32_t i = 0; i < squad.memberCount; ++i) {
      const NpcComponent* other = squad.MemberNpcAt(i);
      if (other == nullptr || other == &npc || other->npcData == nullptr || other->npcData->squadRank >= rank) continue;
      const zyn::Vector3& there = other->instance->position;
      // One lower-ranked member more than 90 degrees off the facing settles the result, even if an
      // earlier one ahead had already set the milder factor. That is why the near-ahead case only
      // records its factor and the loop goes on.
      if (std::fabs(npc.GetFacingAngleTo(there)) > kBehindRadians) return kBehindFactor;
      if (zyn::Distance(at, there) < kNearAheadDistance) factor = kNearAheadFactor;
    }
    return factor;
  }
  const zyn::Instance* point = squad.LeaderInstance();
  if (point == nullptr || point == npc.instance || SameXYZ(point->position, at)) return 1.0f;
  // The allowance grows with the squad: four members give 4 * 50 + 200 = 400, so a member 401 from
  // the point member hurries and one at 400 does not.
  const float lag = static_cast<float>(squad.memberCount) * kLagStep + kLagBase;
  return zyn::Distance(at, point->position) > lag ? kLagFactor : 1.0f;
}

/// The squad stands at a hold point it holds itself.
bool AtOwnHoldPoint(const Squad& squad) {
  if (!squad.holdsMarkerReservation) return false;
  const zyn::SquadMarker* point = squad.HoldPointMarker();
  // The reservation flag alone is not enough; the marker must also name this squad's owner as its
  // occupant.
  return point != nullptr && point->occupant.Get() == squad.owner;
}

}  // namespace

bool Action_MoveWithSquad::UpdateFormation(NpcComponent& npc, Squad& squad) {
  zyn::Instance* target = squad.Target();
  // Without a target there is nothing to face or pace against, so this path leaves the move speed
  // as it was.
  if (target == nullptr) {
    StopNpcFacing(npc);
    npc.ApplyMovementProfile(false);
    return false;
  }
  const zyn::Vector3 aim = npc.AimPoint(target, -1);
  const float aimDistSq = zyn::DistanceSquared3(npc.instance->position, aim);
  bool faces = false;
  // An airborne NPC keeps its facing and move subject untouched, and faces stays false for the
  // pace and speed below.
  if (!npc.airborne) {
    faces = WantsToFace(npc, squad, *target, aimDistSq);
    if (faces && NpcMayFaceWhileMoving(npc)) {
      npc.FaceTowards(aim, false);
    } else {
      // Wanting to face is not enough: above its speed limit the NPC may not, and the pace and the
      // run choice must then treat it as not facing.
      faces = false;
      StopNpcFacing(npc);
    }
    npc.moveSubject = target->handle;
    npc.moveSubjectIndices[0] = npc.moveSubjectIndices[1] = -1;
  }
  npc.ApplyMovementProfile(false);
  float factor = PaceFactor(npc, squad, faces);
  float distance = zyn::DistanceSquared3(npc.instance->position, npc.goalPoint);
  if (AtOwnHoldPoint(squad)) {
    // This multiplies the pace factor, so a lagging member goes at 1.5 * 1.25 = 1.875.
    factor *= kHoldPointFactor;
    distance = -1.0f;  // counts as far: no slow-down near the slot
  }
  // A member that faces the target is not told to run; one that does not is.
  npc.UpdateMoveSpeed(distance, factor, false, !faces, false, false, 0.0f, 0.0f, 0.0f, 1.0f);
  return faces;
}

bool Action_MoveWithSquad::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  const NpcData& data = *npc->npcData;
  if (npc->locomotion.mover == nullptr || (data.hitFlags & NpcData::kStationary) != 0 || npc->locomotion.offMesh)
    return false;
  if (GetSquadOfInstance(npc->GetSquadInstance()) == nullptr || npc->IsInSquadPlace()) return false;
  uint8_t land = 0;
  const bool fly = npc->ShouldFlyTo(npc->goalPoint, &land);
  GoapPlanStep* step = agent.Candidates().scratchStep;
  StoreStepFlightChoice(step, fly);
  const float slotDistSq = zyn::DistanceSquared3(npc->instance->position, npc->goalPoint);
  // A flight that ends in a landing is accepted only for a slot within 600; one that does not land
  // has no such limit.
  if (slotDistSq > kFlightSlotReach * kFlightSlotReach && fly && land != 0) return false;
  if (npc->inCover && slotDistSq < data.coverApproachMinDistance * data.coverApproachMinDistance) return false;
  if ((data.hitFlags & NpcData::kNeverFacesWhileMoving) != 0 && npc->IsTurnedAwayFromTarget(slotDistSq)) return false;
  if (step != nullptr) *reinterpret_cast<uint8_t*>(&step->childParams[2]) = 0;
  return true;
}

Action_MoveWithSquad::Action_MoveWithSquad(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {}

Action_MoveWithSquad::~Action_MoveWithSquad() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  if (stage_ == kSlide) npc->AbortCommands(NpcComponent::kSlideCommandId);
  // Start saves the override before it sets pointMode_, so the saved value is restored only when
  // there is one.
  if (pointMode_ != 0) ApplyPointMode(*npc, false);
  ReleasePassagePoint(passage_, *npc->instance);
  passage_ = {};
  StopNpcMoveOrder(*npc);
  RestoreNpcSpeedFactor(*npc);
}

NpcComponent* Action_MoveWithSquad::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

void Action_MoveWithSquad::ApplyPointMode(NpcComponent& npc, bool on) {
  if (on) {
    npc.ApplySquadPathPenalty(true);
    return;
  }
  // The override it had comes back; the mover keeps the definition's squad value.
  npc.SetPathSharingPenalty(npc.npcData->squadPathPenalty);
  // Written last, so that the saved value is what remains in the field whatever the call above
  // does to it.
  npc.locomotion.pathSharingOverride = savedMoverSpeedValue_;
}

int32_t Action_MoveWithSquad::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  npc->AbortCommands(0);
  zyn::Instance* squadObject = npc->GetSquadInstance();
  Squad* squad = GetSquadOfInstance(squadObject);
  if (squad == nullptr) return 2;
  npc->JoinSquad(squadObject);
  // JoinSquad may leave the NPC not following; without that flag Update would fail too, so the
  // action ends before any order goes out.
  if (!npc->commands.squadFollow) return 2;
  npc->FollowSquad(true);
  npc->moveSubject = {0, 0};
  npc->moveSubjectIndices[0] = npc->moveSubjectIndices[1] = -1;
  npc->SetSpeedMode(true, false);
  UpdateFormation(*npc, *squad);
  // Must come before ApplyPointMode, or the point member's own penalty could be saved as the value
  // to restore.
  savedMoverSpeedValue_ = npc->locomotion.pathSharingOverride;
  pointMode_ = IsPointMember(*npc) ? 1 : 0;
  if (pointMode_ != 0) ApplyPointMode(*npc, true);
  SwitchMoverToMoving(*npc);
  npc->MoveToSquadSlot(true);
  npc->ResumeFlight();
  npc->locomotion.stuckTimerRunning = false;
  npc->ApplyMovementProfile(false);
  npc->SyncMoverToInstance({});
  return kGoapRunning;
}

int32_t Action_MoveWithSquad::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  if (npc->MayNotMove()) return kGoapRunning;
  Squad* squad = GetSquadOfInstance(npc->GetSquadInstance());
  if (squad == nullptr || !npc->commands.squadFollow) return 2;
  if (npc->StatePropertyTrue(npc_entries::kHoldsMove)) {
    npc->locomotion.stuckTimerRunning = false;
    return kGoapRunning;
  }
  if (stage_ == kSlide) {
    // The second argument is true only on the slide's first call; sliding_ remembers that it has
    // begun. Until the slide ends, neither formation nor passage is updated.
    if (!npc->PreMoveSlide(dt, sliding_ == 0)) {
      sliding_ = 1;
      return kGoapRunning;
    }
    stage_ = kSlid;
    sliding_ = 0;
  }
  UpdateFormation(*npc, *squad);
  // Read before this frame's orders go out, so it tells about the move ordered earlier.
  const bool arrived = npc->IsMoveFinished();
  const uint8_t pointNow = IsPointMember(*npc) ? 1 : 0;
  // The point role can pass to another member during the action, so the path penalty follows it
  // here. The override saved in Start is the one put back.
  if (pointNow != pointMode_) {
    pointMode_ = pointNow;
    ApplyPointMode(*npc, pointNow != 0);
  }
  if (UpdatePassageAndMove(*npc, arrived)) {
    AvoidFor(kMoveAvoidSeconds);
    // The end of the move is not yet success. With an inPlaceDistance of 100, stopping 80 from the
    // slot succeeds (6400 <= 10000) and stopping 120 away fails. The planner's pause applies
    // either way.
    const float reach = GetSquadMoveTuning().inPlaceDistance;
    return zyn::DistanceSquared3(npc->instance->position, npc->goalPoint) <= reach * reach ? kGoapSucceeded : 2;
  }
  const uint32_t now = NpcNow();
  if (npc->CheckStuck(kSquadMoveStuckSeconds) != 0) {
    if (stuckSince_ == 0) stuckSince_ = now;
    // Being stuck has to last longer than the grace time; one frame without it clears stuckSince_
    // and the count starts over.
    if (now - stuckSince_ > kSquadMoveStuckGraceMs) {
      AvoidFor(kMoveAvoidSeconds);
      return 2;
    }
  } else {
    stuckSince_ = 0;
  }
  const float slotDistSq = zyn::DistanceSquared3(npc->instance->position, npc->goalPoint);
  if ((npc->npcData->hitFlags & NpcData::kNeverFacesWhileMoving) != 0 && npc->IsTurnedAwayFromTarget(slotDistSq))
    return 2;
  if (zyn::Instance* target = npc->GetTarget();
      target != nullptr && npc->GetTargetInfo(*target).distance < kHurryTargetDistance && Owner() != nullptr)
    Owner()->reactionDelay = std::min(Owner()->reactionDelay, kHurriedDelay);
  return kGoapRunning;
}

bool Action_MoveWithSquad::UpdatePassageAndMove(NpcComponent& npc, bool arrived) {
  const zyn::Vector3& at = npc.instance->position;
  const bool heldAtStart = passage_.IsSet();
  const zyn::PassagePoint* held = ResolvePassagePoint(passage_);
  bool stays = false;
  // A held point is kept only while it resolves, the move to it is unfinished and it still lies on
  // the way to the slot. Otherwise it is released, which covers a handle that no longer resolves.
  if (held != nullptr && !arrived && IsPassageOnTheWay(at, npc.goalPoint, *held)) {
    stays = true;
  } else if (heldAtStart) {
    ReleasePassagePoint(passage_, *npc.instance);
    passage_ = {};
    // The finished move led to the passage point, not to the slot, so it must not end the action.
    arrived = false;
  }
  bool reserved = false;
  // No new point is sought in the frame that releases one; that frame orders the move to the slot.
  if (!heldAtStart) {
    // A point reserved now is walked to from the next update on.
    passage_ = ReservePassagePoint(*npc.instance, npc.goalPoint);
    reserved = passage_.IsSet();
  }
  const bool done = arrived && !heldAtStart && !reserved;
  // Leaving a passage point calls for a new order to the slot. With no point held at the start,
  // only a changed goal does, so an undisturbed walk is not ordered again every frame.
  const bool reorder = (heldAtStart && !stays) || (!heldAtStart && npc.goalChanged);
  if (reorder || stays) {
    if (stage_ == kSlid) stage_ = kMoving;
    if (stage_ == kMoving) {
      SwitchMoverToMoving(npc);
      if (stays) {
        npc.Goto(PassagePointPosition(*held), false, false, -1.0f, -1.0f, nullptr);
      } else {
        const uint32_t now = NpcNow();
        const bool reselect = static_cast<int32_t>(now - nextSlotCheck_) >= 0;
        // Reselection is limited to once per kSlotCheckMs. Between checks the order still goes
        // out, but with reselect false.
        if (reselect) nextSlotCheck_ = now + kSlotCheckMs;
        npc.MoveToSquadSlot(reselect);
      }
    }
  }
  return done;
}
