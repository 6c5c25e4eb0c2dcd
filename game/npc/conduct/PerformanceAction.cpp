/*
 * Runs a performance as a small state machine over one request ticket. Start makes the subject the
 * attack target, and Update then waits on the pending request, counts it when it completes, or
 * turns the NPC and issues the next one. The derived kind steers this through its tuning and check
 * hooks. Update fails as soon as the attack target is no longer the subject, so it relies on a
 * successful Start, and the destructor gives up ticket and target however the action ended.
 */
#include "game/npc/conduct/PerformanceAction.h"

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/conduct/ConductSteps.h"

zyn::Vector3 PerformanceApproachPoint(zyn::Instance& subject) { return GetNpcAttackWorld().AttackPoint(subject, -1); }

PerformanceAction::~PerformanceAction() {
  ReleaseConductTicket(ticket);
  if (NpcComponent* npc = ConductNpc(*this)) {
    SetConductAttackTarget(*npc, nullptr);
    npc->UpdateSquadFollow(true);
  }
}

int32_t PerformanceAction::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kFailed;
  // Running commands are aborted before the checks, so even a refused start interrupts them.
  npc->AbortCommands(0);
  zyn::Instance* subject = ActionSubject(*this);
  if (subject == nullptr) return kFailed;
  if (CheckStart(*npc, *subject) != kRunning) return kFailed;
  PauseFlyer(*npc);
  SetConductAttackTarget(*npc, subject);
  npc->UpdateSquadFollow(true);
  StandStill(*npc);
  if (FacesSubject()) npc->SetLookAtTarget(subject, 0, 0);
  return kRunning;
}

bool PerformanceAction::InRange(NpcComponent& npc, zyn::Instance& subject, const Tuning& tuning) const {
  const float reach = kRangeSlack * tuning.range;
  // Squares are compared to spare a root: a range of 10 gives a reach of 10.5, so squared
  // distances up to 110.25 pass.
  return zyn::DistanceSquared3(npc.instance->position, PerformanceApproachPoint(subject)) <= reach * reach;
}

int32_t PerformanceAction::Finish(const Tuning& tuning) {
  if (tuning.barSeconds > 0.0f) AvoidFor(tuning.barSeconds);
  return kDone;
}

int32_t PerformanceAction::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* subject = ActionSubject(*this);
  if (npc == nullptr || subject == nullptr || npc->GetAttackTarget() != subject) return kFailed;
  if (const NpcComponent* other = GetInstanceNpcComponent(subject); other != nullptr && !other->active) return kFailed;
  if (const int32_t own = CheckUpdate(*npc, *subject); own != kRunning) return own;
  const Tuning tuning = KindTuning(*npc->npcData);
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket);
    if (status == NpcRequestSlot::kRunning) return kRunning;
    // The ticket is cleared before the status is judged, so the next pass or the destructor does
    // not meet the ended request again.
    ticket = NpcRequestSlot{};
    requestPending_ = 0;
    if (status != NpcRequestSlot::kCompleted) return EndedStatus(status);
    ++performCount_;
    if (performCount_ >= tuning.performances) return Finish(tuning);
  }
  if (EndsEarly(*npc)) return Finish(tuning);
  if (!InRange(*npc, *subject, tuning)) return kFailed;
  if (FacesSubject() && !TurnTowardsInstance(*npc, *subject, dt, kConductFacingTolerance)) return kRunning;
  ticket = PlayActionRequest(*npc, tuning.request);
  if (ConductTicketStatus(ticket) == NpcRequestSlot::kRunning) {
    requestPending_ = 1;
    // An accepted request resets the count, so only refusals in a row fail the action.
    requestFailures_ = 0;
    return kRunning;
  }
  ticket = NpcRequestSlot{};
  // A request that is not running right after it was issued counts as refused and is tried again
  // on the next update until the limit is reached.
  return ++requestFailures_ >= kConductRequestRefusals ? kFailed : kRunning;
}
