/*
 * Gives GOAP actions their common steps on an NPC: finding it and its subject, stilling or turning
 * the body, and running a request. A ticket comes from PlayActionRequest, is polled with
 * ConductTicketStatus and ends in ReleaseConductTicket. The stilling helpers write the NPC's
 * locomotion state directly, so their effect outlasts the call.
 */
#include "game/npc/conduct/ConductSteps.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/navigation/NavFlightMover.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapActionEndings.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

/// The locomotion mode of an NPC standing in place.
constexpr int32_t kStandingMode = 2;

}  // namespace

NpcComponent* ConductNpc(const GOAP::Action& action) {
  NpcComponent* npc = action.Owner() != nullptr ? action.Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

zyn::Instance* ActionSubject(const GOAP::Action& action) {
  const GoapActionParams* params = action.GetParams();
  return params != nullptr ? zyn::GetInstance(GOAP::InstanceGoalOf(*params).subject) : nullptr;
}

bool CoverForbidsTaunts(const zyn::CoverPoint* spot) {
  return spot != nullptr && spot->descriptor != nullptr && spot->descriptor->holdsEngagement != 0;
}

void PauseFlyer(NpcComponent& npc) {
  if (!npc.locomotion.flying) return;
  // Marked even when there is no flyer object to pause; an NPC that is not flying keeps its old
  // mark.
  npc.flyerPaused = true;
  if (npc.locomotion.flyer != nullptr) npc.locomotion.flyer->SetPaused(true);
}

void StandStill(NpcComponent& npc) {
  // The mode doubles as the guard: once it reads standing, further calls change nothing, even if
  // the mover has been paused since.
  if (npc.locomotion.moverMode == kStandingMode) return;
  npc.SetMoveAllowed(false);
  npc.SetMoverEnabled(true);
  if (npc.locomotion.mover != nullptr && npc.locomotion.mover->IsPaused()) npc.locomotion.mover->SetPaused(false);
  npc.locomotion.moverMode = kStandingMode;
}

bool BodyHeld(const NpcComponent& npc) {
  return npc.IsStateBusy() || npc.StatePropertyTrue(npc_entries::kHoldsMove);
}

bool TurnToFace(NpcComponent& npc, const zyn::Vector3& point, float dt, float tolerance) {
  // Tested before turning, so a turn made by this call counts only on the next one.
  if (std::fabs(npc.GetFacingAngleTo(point)) <= tolerance) return true;
  npc.TurnTo(point, dt, tolerance, 0.0f, 0.0f);
  return false;
}

NpcRequestSlot PlayActionRequest(NpcComponent& npc, int32_t request) {
  return GetNpcStrikeWorld().PlayRequest(npc, request);
}

int32_t ConductTicketStatus(const NpcRequestSlot& ticket) {
  // While a link exists its status wins over the ticket's own field.
  return ticket.link != nullptr ? ticket.link->status : ticket.status;
}

void ReleaseConductTicket(NpcRequestSlot& ticket) {
  // A ticket that is unlinked or no longer running skips the release and is only reset. The reset
  // has to come last, because the release works on this same ticket through held.
  if (ticket.link != nullptr && ticket.IsRunning()) {
    NpcRequestSlot* held = &ticket;
    ReleaseActionTicket(held);
  }
  ticket = NpcRequestSlot{};
}

void SetConductAttackTarget(NpcComponent& npc, zyn::Instance* target) {
  if (GetNpcNetwork().Role() != NpcNetRole::kClient) npc.SetAttackTarget(target);
}
