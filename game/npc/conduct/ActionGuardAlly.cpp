/*
 * Holds an NPC on a point between an ally and a threat. Each frame Update asks GuardAllyStep
 * whether the guard goes on, works out the point afresh, sends the NPC there if it has strayed,
 * turns it to the threat and then plays the guard request. Walking, turning and playing share one
 * ticket and its pending flag, so a new walk or a turn first gives up the running request.
 */
#include "game/npc/conduct/ActionGuardAlly.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/goap/GoapActionPreconditions.h"
#include "game/npc/goap/GoapSlotBodies.h"

bool GuardPosition(const NpcData& data, const zyn::Vector3& ally, const zyn::Vector3& threat, zyn::Vector3* out) {
  const zyn::Vector3 along = zyn::vec::Sub(threat, ally);
  const float g = std::sqrt(zyn::Dot3(along, along));
  // The negated form also turns down a NaN distance, and the second test keeps the division below
  // from zero when guardThreatMin is 0. With guardAllyDistance 200 and the threat 800 away the
  // factor is 0.25, so the point lies a quarter of the way to the threat.
  if (!(g >= data.guardThreatMin && g <= data.guardThreatMax) || !(g > 0.0f)) return false;
  *out = zyn::vec::Add(ally, zyn::vec::Scale(along, data.guardAllyDistance / g));
  return true;
}

bool Action_GuardAlly::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams,
                                    float& cost) {
  return GuardAllyPrecondition(agent, wanted, stepParams, cost);
}

const GOAP::GuardArguments* Action_GuardAlly::Arguments() const {
  const GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::GuardArgumentsOf(*params) : nullptr;
}

Action_GuardAlly::~Action_GuardAlly() {
  // Comes before the NPC is looked up, so the ticket is let go even when there is no NPC.
  ReleaseConductTicket(ticket_);
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  SetConductAttackTarget(*npc, nullptr);
  npc->UpdateSquadFollow(true);
  const GOAP::GuardArguments* arguments = Arguments();
  NpcComponent* ally = arguments != nullptr ? GetInstanceNpcComponent(zyn::GetInstance(arguments->ally)) : nullptr;
  // Only the guard that registered lets go of the ally: another may guard it now.
  if (ally != nullptr && registered_) ally->guarded = false;
}

int32_t Action_GuardAlly::Start() {
  NpcComponent* npc = ConductNpc(*this);
  const GOAP::GuardArguments* arguments = Arguments();
  if (npc == nullptr || arguments == nullptr) return kConductFailed;
  npc->AbortCommands(0);
  started_ = 1;
  const int32_t result = GuardAllyStep(*npc, *arguments, true, registered_);
  npc->ApplyMovementProfile(false);
  npc->SetLookAtTarget(nullptr, 0, 0);
  return result;
}

int32_t Action_GuardAlly::UpdateMotion(float, int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  const GOAP::GuardArguments* arguments = Arguments();
  if (npc == nullptr || arguments == nullptr) return kConductFailed;
  return GuardAllyMotion(*npc, *arguments, started_ != 0, registered_);
}

int32_t Action_GuardAlly::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  const GOAP::GuardArguments* arguments = Arguments();
  if (npc == nullptr || arguments == nullptr) return kConductFailed;
  // Has to run first: the lines below dereference the ally and the threat without testing either.
  if (const int32_t check = GuardAllyStep(*npc, *arguments, true, registered_); check != kConductRunning) return check;
  zyn::Instance* threat = zyn::GetInstance(arguments->threat);
  zyn::Instance* ally = zyn::GetInstance(arguments->ally);
  zyn::Vector3 g;
  if (!GuardPosition(*npc->npcData, ally->position, threat->position, &g)) return kConductFailed;
  const uint32_t now = NpcNow();
  bool ordered = false;
  if (zyn::DistanceSquared3(npc->instance->position, g) > kStrayDistanceSq) {
    const bool idleAndDue = moving_ == 0 && now >= nextMoveTime_;
    // A walk under way is redirected only for a real shift of the guard point: 40 units give 1600,
    // under the 2500 of kRetarget squared, and the old order stands; 60 give 3600 and a fresh
    // Goto.
    const bool goalMoved = moving_ != 0 && !npc->IsMoveFinished() &&
                           zyn::DistanceSquared3(g, moveTarget_) > kRetarget * kRetarget;
    if (idleAndDue || goalMoved) {
      moveTarget_ = g;
      moving_ = 1;
      ReleaseConductTicket(ticket_);
      requestPending_ = 0;
      npc->Goto(g, true, true, -1.0f, -1.0f, nullptr);
      ordered = true;
    }
  }
  // An order given this frame is not tested for arrival yet. Arriving at 10000 allows the next
  // walk from 11000 and the next request after 10250.
  if (moving_ != 0 && !ordered) {
    if (!BodyHeld(*npc) && npc->IsMoveFinished()) {
      moving_ = 0;
      nextMoveTime_ = now + kMovePauseMs;
      nextGuardAnimation_ = now + kRequestPauseMs;
    } else if (NpcMayFaceWhileMoving(*npc)) {
      npc->FaceTowards(threat->position, false);
      return kConductRunning;
    }
  }
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == NpcRequestSlot::kCompleted) {
      ticket_ = NpcRequestSlot{};
      requestPending_ = 0;
    } else if (status != NpcRequestSlot::kRunning) {
      return kConductFailed;
    }
  }
  if (std::fabs(npc->GetFacingAngleTo(threat->position)) > kFacingLimit) {
    // The request gives way to the turn; with requestPending_ cleared it can be played afresh once
    // the NPC faces the threat.
    if (requestPending_ != 0) {
      npc->AbortCommands(0);
      ticket_ = NpcRequestSlot{};
      requestPending_ = 0;
    }
    npc->TurnTo(threat->position, dt, 0.0f, 0.0f, 0.0f);
    return kConductRunning;
  }
  if (requestPending_ == 0 && now > nextGuardAnimation_) {
    ticket_ = PlayActionRequest(*npc, npc->npcData->guardRequest);
    if (ConductTicketStatus(ticket_) == NpcRequestSlot::kRunning) {
      requestPending_ = 1;
      requestFailures_ = 0;
    } else {
      ticket_ = NpcRequestSlot{};
      // A refusal does not move nextGuardAnimation_, so the first one is simply tried again on a
      // later frame; an accepted request sets the count back to 0.
      if (++requestFailures_ >= kMostRefusals) return kConductFailed;
    }
  }
  return kConductRunning;
}
