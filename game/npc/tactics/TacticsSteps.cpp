#include "game/npc/tactics/TacticsSteps.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavFlightMover.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

/// The mover state of an NPC that stands for an action (the mover drives, no move order runs).
constexpr int32_t kStandingMoverState = 2;

}  // namespace

NpcComponent* TacticsNpc(const GOAP::Action& action) {
  NpcComponent* npc = action.Owner() != nullptr ? action.Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

int32_t TicketStatus(const NpcRequestSlot& ticket) { return ticket.link != nullptr ? ticket.link->status : ticket.status; }

void ResetTicket(NpcRequestSlot& ticket) { ticket = NpcRequestSlot{}; }

bool RequestAnimation(NpcComponent& npc, int32_t id, NpcRequestSlot& ticket) {
  NpcCommandData request;
  request.value = id;
  ticket = npc.IssueCommand(NpcComponent::kRequestIdCommand, request);
  return TicketStatus(ticket) == NpcRequestSlot::kRunning;
}

void StandStill(NpcComponent& npc) {
  if (npc.moverState == kStandingMoverState) return;
  npc.SetMoveAllowed(false);
  npc.SetMoverEnabled(true);
  npc.moverState = kStandingMoverState;
}

void PauseFlyer(NpcComponent& npc) {
  if (!npc.locomotion.flying) return;
  npc.flyerPaused = true;
  if (npc.locomotion.flyer != nullptr) npc.locomotion.flyer->SetPaused(true);
}

bool BusyForMotion(const NpcComponent& npc) { return npc.IsStateBusy() || npc.StatePropertyTrue(npc_entries::kHoldsMove); }

bool FacePoint(NpcComponent& npc, const zyn::Vector3& point, float tolerance) {
  constexpr float kTurnOwnSlack = 0.0261799f;  // the 1.5 degrees TurnToward always grants
  const float slack = tolerance > kTurnOwnSlack ? tolerance - kTurnOwnSlack : 0.0f;
  return npc.TurnToward(point, 1.0f, slack, kTacticsDefaultTurnRate, 0);
}

zyn::Vector3 FacingOf(const zyn::Instance& instance) {
  if (GetInstanceRootMatrix(instance) != nullptr) return GetInstanceForward(instance);
  zyn::Matrix world;
  world.SetIdentity();
  instance.GetWorldMatrix(world);
  return GetMatrixForward(world);
}

float TacticsRandomUnit() { return zyn::RandomFloatInRange(0.0f, 1.0f); }
