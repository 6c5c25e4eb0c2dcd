/*
 * Wraps the NPC's command, turn and random calls so that the tactics actions share one way of
 * asking. Nothing is kept here; progress lives in the caller's ticket.
 */
#include "game/npc/tactics/TacticsSteps.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"

void ResetTicket(NpcRequestSlot& ticket) { ticket = NpcRequestSlot{}; }

bool RequestAnimation(NpcComponent& npc, int32_t id, NpcRequestSlot& ticket) {
  NpcCommandData request;
  request.value = id;
  // The old ticket is overwritten even when the request is refused.
  ticket = npc.IssueCommand(NpcComponent::kRequestIdCommand, request);
  return ConductTicketStatus(ticket) == NpcRequestSlot::kRunning;
}

bool FacePoint(NpcComponent& npc, const zyn::Vector3& point, float tolerance) {
  constexpr float kTurnOwnSlack = 0.0261799f;  // the 1.5 degrees TurnToward always grants
  // TurnToward adds its slack back, so it is taken off first: 0.1 radians passes about 0.0738, and
  // 0.02 passes 0.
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
