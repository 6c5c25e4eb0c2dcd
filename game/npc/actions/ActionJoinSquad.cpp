/*
 * Brings a strayed member back by re-ordering a walk to the squad object until the NPC can switch
 * to following. Precondition filters the candidates, Start tries the approach once, and Update
 * repeats it on frames when the NPC may move. The stage gates the orders: Update plays the slide
 * and sets kSlid, and the next UpdateApproach turns that into kMoving and sends the first order.
 * The destructor uses stage_ and completed_ to tell whether the slide still has to be aborted.
 */
#include "game/npc/actions/ActionJoinSquad.h"

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/actions/SquadMoveTuning.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

/// How long the planner leaves the join alone after a failed approach.
constexpr float kJoinAvoidSeconds = 3.0f;

float JoinDistanceSquared() {
  const float d = GetSquadMoveTuning().joinDistance;
  return d * d;
}

}  // namespace

bool Action_JoinSquad::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  const NpcData& data = *npc->npcData;
  if (npc->locomotion.mover == nullptr || (data.hitFlags & NpcData::kStationary) != 0 || npc->locomotion.offMesh)
    return false;
  zyn::Instance* squadObject = npc->GetSquadInstance();
  const Squad* squad = GetSquadOfInstance(squadObject);
  if (squad == nullptr || npc->commands.squadFollow) return false;
  if (squad->MemberIndex(npc->instance) < 0) {
    // A squad that does not count the NPC is no squad of its own.
    npc->JoinSquad(nullptr);
    return false;
  }
  uint8_t land = 0;
  const bool fly = npc->ShouldFlyTo(squadObject->position, &land);
  StoreStepFlightChoice(agent.Candidates().scratchStep, fly);
  const float d2 = zyn::DistanceSquared3(npc->instance->position, squadObject->position);
  // Within the join distance neither a landing flight nor cover holds the NPC back. The flight
  // choice is already stored on the scratch step by then.
  if (d2 <= JoinDistanceSquared()) return true;
  if (fly && land != 0) return false;
  const float cover = data.coverApproachMinDistance;
  // Both sides are squared. With a coverApproachMinDistance of 300, an NPC in cover 250 away
  // (62500 < 90000) stays put, while one 350 away may go.
  return !(npc->inCover && d2 < cover * cover);
}

Action_JoinSquad::Action_JoinSquad(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {
  zyn::RegisterWorldPoint(&squadPosition_);
}

Action_JoinSquad::~Action_JoinSquad() {
  if (NpcComponent* npc = Npc()) {
    // The join can succeed while the slide still runs, because Update tries the approach first;
    // completed_ then keeps the slide from being aborted.
    if (stage_ == kSlide && completed_ == 0) npc->AbortCommands(NpcComponent::kSlideCommandId);
    StopNpcMoveOrder(*npc);
    RestoreNpcSpeedFactor(*npc);
  }
  zyn::UnregisterWorldPoint(&squadPosition_);
}

NpcComponent* Action_JoinSquad::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

int32_t Action_JoinSquad::UpdateApproach(NpcComponent& npc, float) {
  zyn::Instance* squadObject = npc.GetSquadInstance();
  if (GetSquadOfInstance(squadObject) == nullptr || npc.commands.squadFollow) return 2;
  const zyn::Vector3& at = npc.instance->position;
  const float toSquad = zyn::DistanceSquared3(at, squadObject->position);
  // The second test lets a member follow from afar when its slot is the nearer goal: with the
  // squad object 900 away and the slot 600 away, 360000 < 810000 and the join is complete.
  if (toSquad <= JoinDistanceSquared() || zyn::DistanceSquared3(at, npc.goalPoint) < toSquad) {
    if (npc.FollowSquad(true)) ++GetGoapKindCounts().squadJoins;
    completed_ = 1;
    return kGoapSucceeded;
  }
  if (stage_ == kSlid) stage_ = kMoving;
  const uint32_t now = NpcNow();
  // The signed difference keeps the timer right when the clock wraps: due at 0xFFFFFF00 with now
  // at 0x10 gives 272, so the order goes out.
  if (stage_ != kMoving || static_cast<int32_t>(now - nextMoveTime_) < 0) return kGoapRunning;
  nextMoveTime_ = now + kReorderMs;
  KeepSquadPosition(squadObject->position);
  SwitchMoverToMoving(npc);
  npc.Goto(SquadPosition(), true, false, -1.0f, -1.0f, nullptr);
  return kGoapRunning;
}

int32_t Action_JoinSquad::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  npc->AbortCommands(0);
  const int32_t r = UpdateApproach(*npc, 0.0f);
  if (r == kGoapRunning) npc->ResumeFlight();
  // The approach records this position only when it orders a move, which it does not do during the
  // slide, so the point is first set here.
  if (const zyn::Instance* squadObject = npc->GetSquadInstance()) KeepSquadPosition(squadObject->position);
  npc->moveSubject = {0, 0};
  npc->moveSubjectIndices[0] = npc->moveSubjectIndices[1] = -1;
  npc->SyncMoverToInstance({});
  return r;
}

int32_t Action_JoinSquad::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  if (walkSet_ != 0 && npc->highAlert) {
    walkSet_ = 0;
    npc->SetSpeedMode(false, false);
  }
  if (npc->MayNotMove() || npc->StatePropertyTrue(npc_entries::kHoldsMove)) {
    npc->locomotion.stuckTimerRunning = false;  // waiting is not being stuck
    return kGoapRunning;
  }
  const int32_t r = UpdateApproach(*npc, dt);
  if (r != kGoapRunning) return r;
  if (stage_ == kSlide) {
    if (npc->PreMoveSlide(dt, sliding_ == 0)) {
      stage_ = kSlid;
      sliding_ = 0;
      walkSet_ = npc->highAlert ? 0 : 1;
      npc->SetSpeedMode(walkSet_ != 0, false);
      StopNpcFacing(*npc);
      npc->locomotion.stuckTimerRunning = false;
    } else {
      sliding_ = 1;
    }
  }
  if (stage_ != kMoving) return kGoapRunning;
  // In range, UpdateApproach would have returned success above, so a finished move has ended short
  // of the squad and falls through to failure. A stuck move gets the grace time first, counted
  // from stuckSince_.
  if (!npc->IsMoveFinished()) {
    if (npc->CheckStuck(kSquadMoveStuckSeconds) == 0) {
      stuckSince_ = 0;
      return kGoapRunning;
    }
    const uint32_t now = NpcNow();
    if (stuckSince_ == 0) stuckSince_ = now;
    if (now - stuckSince_ <= kSquadMoveStuckGraceMs) return kGoapRunning;
  }
  AvoidFor(kJoinAvoidSeconds);
  return 2;
}
