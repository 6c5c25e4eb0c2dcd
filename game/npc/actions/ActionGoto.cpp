// The go-to action's precondition, life and phases; its per-frame move step is in
// ActionGotoMove.cpp.
#include "game/npc/actions/ActionGoto.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/CharacterNavArea.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/GoalVariables.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSlotBodies.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/physics/effects/BattleStimulus.h"

namespace {

using Move = GOAP::MoveRequirement;

/// The slack of an off-mesh tolerant destination.
constexpr float kOffMeshSlack = 150.0f;
/// Start: this near (squared) counts as standing at the destination.
constexpr float kStartsAtDestinationSquared = 0.1f;
/// A close start needs a band starting nearer than this.
constexpr float kCloseStartBand = 100.0f;
/// Stimulus kinds of a flanking and of a cover move.
constexpr int32_t kFlankingStimulus = 12, kCoverStimulus = 11;
/// The goal kinds whose cover moves say so: the guard-point goal and the attack goal.
constexpr int8_t kGuardPointGoal = 11, kAttackGoal = 1;
/// Another fighter this near a cover point (height counted double) keeps the NPC out of it.
constexpr float kCoverOccupiedRadius = 75.0f;
/// An animation request that fails this many times in a row ends the move.
constexpr int32_t kMostCommandFailures = 2;
/// A move order that is no longer active.
constexpr int32_t kOrderSuperseded = NpcMoveRequest::kSuperseded;

// The retreat is measured from the NPC's own position, straight away from `away`, not from the
// edge of the wanted band. With a back-away distance of 200 the point lies 1.5 * 200 = 300 behind
// the NPC. When both points coincide there is no direction to retreat in, and `from` comes back
// unchanged.
zyn::Vector3 RetreatPoint(const zyn::Vector3& from, const zyn::Vector3& away, float backAwayDistance) {
  zyn::Vector3 d = zyn::vec::Sub(from, away);
  if (!d.IsNormalizable()) return from;
  d.NormalizeOrZero();
  return zyn::vec::Add(from, zyn::vec::Scale(d, Action_Goto::kRetreatFactor * backAwayDistance));
}

void SendNpcEvent(NpcComponent& npc, const char* name) {
  if (zyn::EventManager* events = zyn::GetEventManager()) events->SendByName(name, npc.instance, 0, nullptr, 0);
}

void SetCoverApproach(NpcComponent& npc, bool on) { SetNpcBoolVariable(npc.instance, "cover_approach", on); }

/// The status of a ticket: its carrier's while it has one.
int32_t StatusOf(const NpcRequestSlot& ticket) { return ticket.link != nullptr ? ticket.link->status : ticket.status; }

}  // namespace

// Without the flag the result is a default reference, which GotoCoverPoint turns into null before
// it tries to resolve anything.
NpcCoverRef GotoCoverRef(const GOAP::MoveRequirement& r) {
  return r.Has3(Move::kMarkupDestination) ? NpcCoverRef{r.markupUnit, r.markupIndex} : NpcCoverRef{};
}

// Callers treat null as a plain move. A cover point that stops resolving during the walk therefore
// turns the rest of the move into an ordinary one instead of failing it here.
zyn::CoverPoint* GotoCoverPoint(const GOAP::MoveRequirement& r) {
  const NpcCoverRef ref = GotoCoverRef(r);
  return ref.IsSet() ? ResolveNpcCover(ref) : nullptr;
}

void RestoreNpcSpeedFactor(NpcComponent& npc) {
  if (npc.locomotion.speedFactors[0] == 1.0f) return;
  npc.locomotion.speedFactors[0] = 1.0f;
  npc.ApplySpeedScale();
}

// The whole parameter block is replaced before the flag is written, so nothing from an earlier
// candidate stays in the step. A requirement that carries the flight flag is turned down by
// Action_Goto::Precondition.
void StoreStepFlightChoice(GoapPlanStep* step, bool fly) {
  if (step == nullptr) return;
  step->childParams[1] = GoapActionParams{};
  GOAP::MoveRequirementOf(step->childParams[1]).flags = fly ? GOAP::MoveRequirement::kFlightOnly : 0;
}

// Marking the order superseded also matters for planning: Precondition takes an order's goal as
// the NPC's future position only while its state is active or suspended.
void StopNpcMoveOrder(NpcComponent& npc) {
  npc.moveRequests[0].state = kOrderSuperseded;
  if (npc.locomotion.mover != nullptr) npc.locomotion.mover->RequestStop(0);
}

// The tests settle the destination first, then the distance band, then whether the navigation mesh
// reaches near enough. `cost` is touched only after every test has passed, so a refused candidate
// leaves it as it was.
bool Action_Goto::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float& cost) {
  NpcComponent* npc = agent.Owner() != nullptr ? agent.Owner()->npc : nullptr;
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return false;
  const Move& r = GOAP::MoveRequirementOf(wanted);
  if (!npc->AcceptsCommands() || npc->awareness.playerAhead.current != 0 || npc->awareness.npcAhead.current != 0)
    return false;
  // An NPC in the air may plan this walk only when the requirement explicitly allows walking.
  if (!r.Has(Move::kWalkAllowed) && (npc->IsFlying2D() || npc->locomotion.flying)) return false;
  if (r.Has(Move::kFlightOnly)) return false;
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  bool fromInstance = target != nullptr && !r.Has(Move::kFixedPosition);
  zyn::Vector3 d = fromInstance ? target->position : r.position;
  // Written before the remaining tests, so the scratch step's first requirement is cleared even if
  // the candidate is refused further down.
  if (GoapPlanStep* step = agent.Candidates().scratchStep) step->childParams[0].value.truth = 0;
  if (r.Has3(Move::kMarkupDestination)) {
    // A cover point another NPC holds (or that is shut) cannot be walked into.
    const zyn::CoverPoint* cover = GotoCoverPoint(r);
    if (cover == nullptr || !IsCoverPointAvailable(cover, npc->instance, NpcNow())) return false;
    // From here the cover point replaces the target instance as destination. `fromInstance` has to
    // go false as well, or the area lookup below would use the target's area instead of the
    // point's.
    d = CoverPointPosition(*cover);
    fromInstance = false;
  }
  // Where the NPC will stand when the move starts: the goal its mover is headed for (an order
  // under way, or one waiting to resume), or where it stands. A stopped order's goal is where
  // it no longer goes (a stop never issued leaves the world's origin there).
  const NpcData& data = *npc->npcData;
  const bool walks = npc->locomotion.mover != nullptr && (data.hitFlags & NpcData::kStationary) == 0 && !npc->locomotion.offMesh;
  const int32_t order = npc->moveRequests[0].state;
  const bool headed = order == NpcMoveRequest::kActive || order == NpcMoveRequest::kSuspended;
  const zyn::Vector3 p = walks && npc->moverRunning && headed ? npc->moveRequests[0].goal : npc->instance->position;
  const float distance = zyn::Distance(p, d);
  // An NPC that cannot walk passes only if it is within the band already. With a band of 100 to
  // 300, a distance of 350 is refused at once, while a walking NPC goes on to the tests below.
  if (!walks && (distance < r.minDistance || distance > r.maxDistance)) return false;
  if (r.giveUpDistance > 0.0f && distance > r.giveUpDistance && !r.Has(Move::kSoftFailure)) return false;
  bool backAway = false;
  // Too close: the missing distance must not exceed what the NPC may back away. With a minimum of
  // 300, a distance of 180 and a back-away distance of 150, the shortfall of 120 is accepted and
  // the destination becomes a point 225 behind the NPC. With a back-away distance of 100 the same
  // case is refused.
  if (r.minDistance > 0.0f && distance < r.minDistance) {
    if (r.minDistance - distance > data.backAwayDistance) return false;
    d = RetreatPoint(npc->instance->position, d, data.backAwayDistance);
    backAway = true;
  }
  bfx::AreaHandle area;
  // A retreat point no longer lies at the target, so it needs the search around a position even
  // when the destination came from an instance.
  if (fromInstance && !backAway)
    zyn::GetCharacterNavArea(&area, target, npc->QueryLayer());
  else
    zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, d, npc->QueryLayer(), Action_Goto::kAreaSearchRange);
  if (!area.IsValid()) return false;
  // How far the destination lies from the nearest point of its area. That gap has to fit into the
  // arrival radius, since the NPC can get no nearer than the mesh lets it. With a maximum distance
  // of 100, a gap of exactly 100 still passes; with the off-mesh tolerance the limit is 250, and a
  // gap of exactly 250 is refused.
  const float offMesh = std::sqrt(zyn::DistanceSquared3(zyn::GetNavigationQueries().ClosestPoint(area, d), d));
  const float allowed = r.maxDistance + (r.Has(Move::kOffMeshTolerant) ? kOffMeshSlack : 0.0f);
  if (r.Has(Move::kOffMeshTolerant) ? offMesh >= allowed : offMesh > allowed) return false;
  float w = data.gotoCostWeight;
  if (backAway) w *= data.backAwayCostFactor;
  // Only the way beyond the arrival radius costs anything, measured from where the NPC stands now.
  // With a weight of 2, a maximum distance of 100 and a destination 600 away, 500 * 0.01 * 2 = 10
  // is added. A weight of zero makes distance free.
  const float beyond = zyn::Distance(npc->instance->position, d) - r.maxDistance;
  if (w > 0.0f && beyond > 0.0f) cost += beyond * 0.01f * w;
  return true;
}

Action_Goto::Action_Goto(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {
  // The destination is registered by address, so it must be unregistered before this object's
  // memory goes; the destructor does that even when there is no NPC.
  zyn::RegisterWorldPoint(&destination_);
  Move& r = Requirement();
  // This writes into the plan step's own parameters. With a live target the stored position is
  // dropped, and the destination stays at the origin until Start() reads the target's position.
  if (!r.Has(Move::kFixedPosition) && zyn::GetInstance(r.targetInstance) != nullptr) r.position = {};
  SetDestination(r.position);
  // Due immediately, so the first move order does not wait for a replanning interval.
  replanAt_ = NpcNow();
  if (NpcComponent* npc = Npc(); npc != nullptr && GotoCoverPoint(r) != nullptr)
    npc->coverRefs[NpcComponent::kApproachedCover] = GotoCoverRef(r);
}

// Runs however the move ended, so each step has to cope with a move that never got as far as
// needing it. Cover is released while the requirement can still be read, and following the squad
// is not taken up again by an NPC that is in cover.
Action_Goto::~Action_Goto() {
  if (NpcComponent* npc = Npc()) {
    SetCoverApproach(*npc, false);
    if (phase_ == kSlide) npc->AbortCommands(NpcComponent::kSlideCommandId);
    ReleaseCover(*npc);
    ReleasePassage(*npc);
    StopNpcMoveOrder(*npc);
    RestoreNpcSpeedFactor(*npc);
    if (!npc->inCover) npc->UpdateSquadFollow(false);
  }
  ticket_ = NpcRequestSlot{};
  zyn::UnregisterWorldPoint(&destination_);
}

// The reference points into the plan step, so writes through it outlast the call: Start() adds a
// flag this way. The fallback is one static shared by all these actions and is reset at each use,
// so nothing written to it is kept.
GOAP::MoveRequirement& Action_Goto::Requirement() const {
  static GoapActionParams unplanned;  // an action outside a plan step moves nowhere
  GoapActionParams* params = GetParams();
  if (params == nullptr) {
    unplanned = GoapActionParams{};
    GOAP::MoveRequirementOf(unplanned).Reset();
    return GOAP::MoveRequirementOf(unplanned);
  }
  return GOAP::MoveRequirementOf(*params);
}

// A non-null result guarantees both the instance and the NPC data, which is why the other methods
// use them without testing.
NpcComponent* Action_Goto::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

// Only failures returned through here are softened. Paths that return 2 directly, such as those in
// Start() or a cover point occupied by an ally, fail the step even under `kSoftFailure`.
int32_t Action_Goto::Fail() const { return Requirement().Has(Move::kSoftFailure) ? kGoapSucceeded : 2; }

float Action_Goto::GetCost(float baseCost) {
  const NpcComponent* npc = Npc();
  if (npc == nullptr) return TravelActionCost(baseCost, 0.0f, {}, nullptr, 0.0f);
  const Move& r = Requirement();
  zyn::Vector3 d = DestinationPoint();
  const zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  // Reads the target's live position, because `destination_` does not hold it before Start() has
  // run. A requirement with neither a fixed position nor a live target passes no destination at
  // all.
  if (!r.Has(Move::kFixedPosition)) d = target != nullptr ? target->position : d;
  const bool hasDestination = r.Has(Move::kFixedPosition) || target != nullptr;
  return TravelActionCost(baseCost, npc->npcData->gotoCostWeight, npc->instance->position,
                          hasDestination ? &d : nullptr, r.maxDistance);
}

int32_t Action_Goto::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr || npc->locomotion.mover == nullptr || (npc->npcData->hitFlags & NpcData::kStationary) != 0)
    return 2;
  npc->AbortCommands(0);
  Move& r = Requirement();
  const NpcCoverRef coverRef = GotoCoverRef(r);
  const zyn::CoverPoint* cover = GotoCoverPoint(r);
  // Stored in the requirement itself, so the later per-frame calls see it too.
  if (cover != nullptr) r.flags |= Move::kCheckDirectPath;
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  if (!r.Has(Move::kFixedPosition)) {
    if (target == nullptr) return 2;
    SetDestination(target->position);
  }
  const float d2 = zyn::DistanceSquared3(npc->instance->position, DestinationPoint());
  // Already settled in the very cover asked for. The flag must be set before returning, otherwise
  // ReleaseCover() would make the NPC leave that cover when the action is destroyed.
  if (cover != nullptr && npc->commands.coverReserved && npc->coverRefs[NpcComponent::kReservedCover] == coverRef &&
      npc->inCover && npc->CheckCover(true)) {
    gotoFlags_ |= kCoverReached;
    return kGoapSucceeded;
  }
  // Finishes without moving when the NPC stands inside the band. Distances are compared squared:
  // for a band of 0 to 100, an NPC 60 away has 3600 against 10000. Cover, a direct-path check or
  // sight at the end need the full move, and so does an NPC that must first get out of cover.
  if (cover == nullptr && !r.Has(Move::kCheckDirectPath) && !r.Has2(Move::kSightAtEnd) && !npc->inCover &&
      r.minDistance * r.minDistance <= d2 && d2 <= r.maxDistance * r.maxDistance) {
    // Practically on top of the destination (within about 0.32) the direction to it means little,
    // so the facing test is skipped. Elsewhere the NPC must already face it within the tolerance,
    // or the move runs in order to turn it.
    if (d2 <= kStartsAtDestinationSquared || r.facingTolerance >= Move::kNoFacing ||
        std::fabs(npc->GetFacingAngleTo(DestinationPoint())) < r.facingTolerance)
      return kGoapSucceeded;
  }
  if (r.minDistance > 0.0f && d2 < r.minDistance * r.minDistance) gotoFlags_ |= kBackingAway;
  if (npc->GetSquadInstance() != nullptr) npc->FollowSquad(false);
  int32_t stimulusKind = 0;
  // Flanking takes precedence over cover: a flanking move to a cover point still reserves the
  // point, but sends the flanking event and stimulus instead of the cover ones.
  if (r.Has3(Move::kFlanking)) {
    npc->PlayVoiceEntry(npc->npcData->flankingBark);
    SendNpcEvent(*npc, "evActionFlankingStarted");
    stimulusKind = kFlankingStimulus;
  }
  if (cover != nullptr) {
    if (!ReserveCoverPoint(coverRef, *npc->instance, true)) return 2;
    if (!r.Has3(Move::kFlanking)) {
      stimulusKind = kCoverStimulus;
      SendNpcEvent(*npc, CoverMoveEvent(*npc));
    }
  }
  // A radius of zero in the NPC data keeps the move silent to other fighters.
  if (stimulusKind != 0 && npc->npcData->moveStimulusRadius > 0.0f) {
    zyn::BattleStimulus stimulus;
    stimulus.Init(stimulusKind, npc->instance, npc->npcData->moveStimulusRadius);
    stimulus.position = npc->instance->position;
    stimulus.flags |= zyn::BattleStimulus::kPositionSet;
    stimulus.other = target;
    BattleConductor::Get().BroadcastStimulus(stimulus);
  }
  const float closeStart = npc->npcData->closeStartDistance;
  gotoFlags_ &= static_cast<uint8_t>(~kCloseStart);
  // Meant for short moves to a live target begun at low speed; fixed positions, cover points and
  // bands starting at 100 or beyond are excluded.
  if (target != nullptr && !r.Has(Move::kFixedPosition) && cover == nullptr && r.minDistance < kCloseStartBand &&
      d2 <= closeStart * closeStart &&
      npc->locomotion.mover->GetSpeed() <= npc->npcData->faceWhileMovingSpeed)
    gotoFlags_ |= kCloseStart;
  npc->ApplyMovementProfile(false);
  return kGoapRunning;
}

int32_t Action_Goto::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  npc->ApplyMovementProfile(false);
  // Checked on every update, because the reservation made in Start() can be lost while the NPC is
  // still walking.
  if (const zyn::CoverPoint* cover = GotoCoverPoint(Requirement()); cover != nullptr && !HoldsCoverPoint(*cover, *npc->instance))
    return Fail();
  // Lets a phase change take effect within the same update: a finished slide goes straight on to
  // the move step, and an arrival without any issued order goes back to the approach phases at
  // once.
  for (;;) {
    if (phase_ != kMoving) {
      const int32_t approach = UpdateApproach(*npc, dt);
      // Zero alone does not mean the frame is over. If the approach has just switched to moving,
      // control falls through to the move step.
      if (approach != kGoapRunning || phase_ != kMoving) return approach;
    }
    if (npc->MayNotMove() || npc->StatePropertyTrue(npc_entries::kHoldsMove)) {
      npc->locomotion.stuckTimerRunning = false;  // waiting is not being stuck
      return kGoapRunning;
    }
    // Start() turned squad following off, so finding it on and not refused means the squad has
    // taken the NPC over, and this move gives way.
    if (npc->commands.squadFollow && !npc->commands.squadFollowRefused) return Fail();
    const int32_t move = UpdateMove(*npc, dt);
    if (move == 2) return 2;
    if (move == kGoapSucceeded) {
      StopNpcMoveOrder(*npc);
      phase_ = kArrived;
      // Once an order has gone out, the arrival phase waits for the next update.
      if ((gotoFlags_ & kMoveIssued) != 0) return kGoapRunning;
      continue;
    }
    break;
  }
  const Move& r = Requirement();
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  // The mover finished its order, but that order's goal may be out of date when the target has
  // moved. The goal is compared with the present destination, with 10 percent of slack: for an
  // arrival radius of 100 a goal 108 away is accepted and one 112 away fails.
  if ((gotoFlags_ & kMoveIssued) != 0) {
    if (npc->IsMoveFinished()) {
      const float radius = 1.1f * ArrivalRadius(*npc);
      const float off = zyn::Distance(npc->moveRequests[0].goal, DestinationPoint());
      if ((r.minDistance > 0.0f && off < r.minDistance) || off > radius) return Fail();
      // With sight required at the end, a finished walk that sees the target stays in the moving
      // phase and leaves the ending to UpdateMove(); without sight it fails outright.
      if (r.Has2(Move::kSightAtEnd)) {
        if (target == nullptr || !Sees(*npc, target, nullptr, 0)) return 2;
      } else {
        phase_ = kArrived;
      }
    }
    // A negative time switches the stuck test off. The phase is tested again because the block
    // above may just have set it to arrived.
    if (phase_ == kMoving && r.stuckSeconds >= 0.0f && npc->CheckStuck(r.stuckSeconds) != 0) return Fail();
    // Near its target the NPC should react quickly. The delay is only ever lowered to 0.1 here,
    // and a shorter one is kept.
    if (r.hurryDistance > 0.0f && target != nullptr && npc->GetTargetInfo(*target).distance <= r.hurryDistance &&
        Owner() != nullptr && Owner()->reactionDelay > 0.1f)
      Owner()->reactionDelay = 0.1f;
  }
  if (!r.Has(Move::kFixedPosition) && target != nullptr) {
    npc->moveSubject = target->handle;
    npc->moveSubjectIndices[0] = npc->moveSubjectIndices[1] = -1;
  }
  return kGoapRunning;
}

// Handles a finished animation request first, then runs through the phases, several in one call
// where nothing has to be waited for. The request's result is carried in `done`, which tells the
// current phase that its animation has ended.
int32_t Action_Goto::UpdateApproach(NpcComponent& npc, float dt) {
  npc.ApplyMovementProfile(false);
  bool done = false;
  if ((gotoFlags_ & kTicketPending) != 0 && StatusOf(ticket_) != NpcRequestSlot::kRunning) {
    const int32_t status = StatusOf(ticket_);
    gotoFlags_ &= static_cast<uint8_t>(~kTicketPending);
    ticket_ = NpcRequestSlot{};
    // The exit animation does not itself take the NPC out of its cover, so that is done here,
    // before the status is looked at, and therefore after a failed animation too.
    if (phase_ == kLeaveCover) npc.LeaveCover(false);
    if (status != kGoapSucceeded) return status;
    done = true;
  }
  const NpcCoverRef coverRef = GotoCoverRef(Requirement());
  const zyn::CoverPoint* cover = GotoCoverPoint(Requirement());
  for (;;) {
    switch (phase_) {
      case kLeaveCover: {
        // With `done` set the old cover was already left above, so the choice of an exit animation
        // must not be made a second time.
        if (!done) {
          if ((gotoFlags_ & kTicketPending) != 0) return kGoapRunning;
          if (npc.commands.coverReserved) {
            const NpcCoverRef held = npc.coverRefs[NpcComponent::kReservedCover];
            const bool heldIsGoal = cover != nullptr && held == coverRef;
            if (npc.inCover && npc.CheckCover(true)) {
              if (heldIsGoal) {
                gotoFlags_ |= kCoverReached;
                return kGoapSucceeded;
              }
              const zyn::CoverPoint* heldPoint = ResolveNpcCover(held);
              const zyn::CoverDescriptor* data = heldPoint != nullptr ? heldPoint->descriptor.Get() : nullptr;
              // The phase stays at leaving cover, so this case is entered again on the next
              // update, either to wait for the animation or to retry a request that did not start.
              if (data != nullptr && data->exitCommand != 0) return StartCoverAnimation(npc, data->exitCommand, kGoapRunning);
              npc.LeaveCover(false);
            } else if (!heldIsGoal) {
              npc.LeaveCover(false);
            }
          }
        }
        // The destination point becomes the NPC's cover; a refusal fails the move once the
        // phase has moved on.
        const bool entered = cover == nullptr || npc.EnterCover(coverRef);
        gotoFlags_ &= static_cast<uint8_t>(~kMoveIssued);
        phase_ = kSlide;
        if (!entered) return 2;
        continue;
      }
      case kSlide:
        // The second argument is true only for the first call of a slide; `kSliding` remembers
        // that it has begun.
        if (npc.PreMoveSlide(dt, (gotoFlags_ & kSliding) == 0)) {
          gotoFlags_ &= static_cast<uint8_t>(~kSliding);
          phase_ = kMoving;
          npc.WarpMover(nullptr);
          return kGoapRunning;
        }
        gotoFlags_ |= kSliding;
        return kGoapRunning;
      case kArrived:
        // A cover move skips the turn toward the target, as its enter animation and settling
        // follow instead.
        if (cover == nullptr) {
          if (UpdateArrival(npc, dt) == kGoapRunning) return kGoapRunning;
          if (phase_ != kArrived) return kGoapRunning;
        }
        phase_ = kEnterCover;
        continue;
      default:  // kEnterCover
        return EnterCoverPoint(npc, cover, done);
    }
  }
}

// Called each update while in the last phase. It requests the enter animation once, waits while
// the ticket is pending, and settles the NPC when `done` arrives or no animation is needed.
int32_t Action_Goto::EnterCoverPoint(NpcComponent& npc, const zyn::CoverPoint* cover, bool done) {
  const Move& r = Requirement();
  if (done) {
    gotoFlags_ |= kCoverReached;
  } else if ((gotoFlags_ & kTicketPending) == 0) {
    SetCoverApproach(npc, false);
    if (cover == nullptr) return kGoapSucceeded;
    const zyn::CoverDescriptor* data = cover->descriptor.Get();
    int32_t enter = 0;
    // A retry after a request that did not start: the cover was already occupied on the first try,
    // so only the animation is asked for again.
    if (commandFailures_ > 0) {
      enter = data != nullptr ? data->enterCommand : 0;
    } else if (npc.inCover) {
      gotoFlags_ |= kCoverReached;
    } else {
      // Tested just before occupying the point, since an ally may have stopped beside it during
      // the walk despite the reservation.
      if (BattleConductor::Get().IsAllyNear(npc.instance, CoverPointPosition(*cover), kCoverOccupiedRadius)) return 2;
      StopNpcMoveOrder(npc);
      npc.OccupyCover();
      enter = data != nullptr ? data->enterCommand : 0;
      if (enter == 0) gotoFlags_ |= kCoverReached;
    }
    if (enter != 0) return StartCoverAnimation(npc, enter, kGoapRunning);
  }
  // Not reached yet means the enter animation is still running.
  if ((gotoFlags_ & kCoverReached) == 0) return kGoapRunning;
  // The cover may have become useless during the animation. Clearing the flag makes ReleaseCover()
  // leave it at teardown instead of keeping the NPC there.
  if (!npc.CheckCover(true)) {
    gotoFlags_ &= static_cast<uint8_t>(~kCoverReached);
    return 2;
  }
  npc.SettleInCover();
  if (r.Has3(Move::kFlanking)) SendNpcEvent(npc, "evActionFlankingFinished");
  return kGoapSucceeded;
}

int32_t Action_Goto::StartCoverAnimation(NpcComponent& npc, int32_t command, int32_t phaseResult) {
  // Set for the first try only; a retry uses the variables already in place.
  if (commandFailures_ == 0) SetGoalVariables(npc, Requirement());
  ticket_ = NpcRequestSlot{};
  NpcCommandData request;
  request.value = command;
  ticket_ = npc.IssueCommand(NpcComponent::kRequestIdCommand, request);
  const int32_t status = StatusOf(ticket_);
  if (status != NpcRequestSlot::kRunning && status != NpcRequestSlot::kCompleted) {
    // Not started: tried again on the next update, given up after two tries in a row.
    return ++commandFailures_ >= kMostCommandFailures ? status : phaseResult;
  }
  // A request that completed at once is marked pending as well, so the next update picks it up
  // through the same path as one that took time.
  gotoFlags_ |= kTicketPending;
  commandFailures_ = 0;
  return phaseResult;
}

// Distinguishes three states of the destination cover: not this NPC's reserved cover, so just the
// reservation is dropped; reserved but not reached, so it is left; reached, so the NPC stays in it
// after the action is gone.
void Action_Goto::ReleaseCover(NpcComponent& npc) {
  const Move& r = Requirement();
  const NpcCoverRef ref = GotoCoverRef(r);
  if (GotoCoverPoint(r) == nullptr) return;
  if (!(npc.commands.coverReserved && npc.coverRefs[NpcComponent::kReservedCover] == ref))
    ReserveCoverPoint(ref, *npc.instance, false);  // only a place this NPC holds is let go
  else if ((gotoFlags_ & kCoverReached) == 0)
    npc.LeaveCover(true);
  // Cleared only while it still names this move's point, so a reference written since for another
  // cover survives.
  if (npc.coverRefs[NpcComponent::kApproachedCover] == ref) npc.coverRefs[NpcComponent::kApproachedCover] = {};
}

const char* Action_Goto::CoverMoveEvent(const NpcComponent& npc) const {
  const GoapAgentDefinition* definition = Plan().Agent() != nullptr ? Plan().Agent()->Definition() : nullptr;
  const GoapGoalRow* goal = definition != nullptr ? definition->Goal(Plan().Goal()) : nullptr;
  if (goal != nullptr && goal->nativeKind == kGuardPointGoal) return "evActionMoveToGuardPoint";
  // A suppressed NPC with the attack goal falls through to the general cover event.
  if (goal != nullptr && goal->nativeKind == kAttackGoal && !npc.suppressed) return "evActionMoveToCoverToAttack";
  return "evActionMoveToCover";
}

int32_t Action_Goto::UpdateArrival(NpcComponent& npc, float dt) {
  const Move& r = Requirement();
  if (r.facingTolerance >= Move::kNoFacing) return kGoapSucceeded;
  // The move step is repeated while the NPC turns, so a target that walks out of the band puts the
  // action back into the moving phase.
  if (UpdateMove(npc, dt) != kGoapSucceeded) {
    phase_ = kMoving;
    npc.WarpMover(nullptr);
    return kGoapRunning;
  }
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  if (target == nullptr) return kGoapSucceeded;
  const zyn::Vector3 aim = npc.AimPoint(target, -1);
  // Movement is held while turning, so the NPC pivots on the spot.
  if (npc.moveAllowed) npc.SetMoveAllowed(false);
  return npc.TurnToward(aim, 1.0f, r.facingTolerance, 0.0f, 0) ? kGoapSucceeded : kGoapRunning;
}

bool Action_Goto::TargetCharges(NpcComponent& npc) const {
  const Move& r = Requirement();
  // A scale of 1 would leave the radius unchanged, so the approach test is spared.
  if (r.Has(Move::kFixedPosition) || r.chargeRadiusScale == 1.0f) return false;
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  return target != nullptr && npc.IsApproachedBy(*target);
}

float Action_Goto::ArrivalRadius(NpcComponent& npc) const {
  const Move& r = Requirement();
  // With a maximum distance of 200 and a scale of 0.5, a charging target must be within 100 before
  // the NPC counts as arrived.
  return TargetCharges(npc) ? r.maxDistance * r.chargeRadiusScale : r.maxDistance;
}

bool Action_Goto::Sees(NpcComponent& npc, zyn::Instance* target, const zyn::Vector3* aim, uint8_t options) const {
  NpcSightQuery query;
  query.Init(npc, target);
  // Options are added to the flags after Init(), so whatever it sets up is kept.
  query.flags = static_cast<uint8_t>(query.flags | options);
  if (Requirement().Has3(Move::kBodySightTest)) query.flags |= NpcSightQuery::kBodyShape;
  if (aim != nullptr) {
    query.targetPoint = *aim;
    query.flags |= NpcSightQuery::kExplicitTargetPoint;
  }
  return query.Test(nullptr);
}
