#pragma once
// The small steps the NPC's own actions (performances, idling, guarding, despawning, picking
// up and throwing; investigating, using objects, cover) share: their NPC and subject, the
// pause of a flyer, standing still, whether the body may be left alone, an action request
// played on the NPC and its ticket, and the network rule for the attack target.
//
//   if (zyn::Instance* subject = ActionSubject(*this)) ...
//   StandStill(npc);
//   NpcRequestSlot ticket = PlayActionRequest(npc, request);

#include <cstdint>

#include "game/npc/NpcComponent.h"

namespace GOAP {
class Action;
}
namespace zyn {
struct CoverPoint;
}

/// Action statuses of the conduct actions.
inline constexpr int32_t kConductRunning = 0, kConductDone = 1, kConductFailed = 2;
/// The facing tolerance of their turns: 1.5 degrees.
inline constexpr float kConductFacingTolerance = 0.0261799f;
/// Degrees to radians.
inline constexpr float kConductRadiansPerDegree = 0.017453292f;
/// A walk gives up at this many times the distance it started at.
inline constexpr float kConductGiveUpFactor = 1.5f;
/// The flags of a turn toward a point at its slow rate.
inline constexpr uint32_t kConductSlowTurnFlags = 5;
/// A request refused this many times in a row fails the action.
inline constexpr uint8_t kConductRequestRefusals = 3;

/// The action's NPC while it has its instance and definition, else null.
NpcComponent* ConductNpc(const GOAP::Action& action);
/// The live instance the action's wanted effect names in its first two words, else null.
zyn::Instance* ActionSubject(const GOAP::Action& action);
/// Whether the cover spot's data forbids taunting from it (null: no).
bool CoverForbidsTaunts(const zyn::CoverPoint* spot);
/// A flying NPC's flyer holds where it is (the NPC marked as having paused it).
void PauseFlyer(NpcComponent& npc);
/// Unless the NPC already stands: its move held, its mover running and unpaused, standing.
void StandStill(NpcComponent& npc);
/// The NPC's state takes no requests, or it rides a navigation helper: its body is not the
/// action's to move.
bool BodyHeld(const NpcComponent& npc);
/// True once the NPC faces `point` within `tolerance` radians; else it turns toward it (at its
/// default rate) and false.
bool TurnToFace(NpcComponent& npc, const zyn::Vector3& point, float dt, float tolerance);
/// Submits the action request (command kind 4) on the NPC through the strike world's request
/// seam; the ticket it runs on.
NpcRequestSlot PlayActionRequest(NpcComponent& npc, int32_t request);
/// The status a ticket reads now.
int32_t ConductTicketStatus(const NpcRequestSlot& ticket);
/// The ticket let go: its command, if it still runs, marked invalid.
void ReleaseConductTicket(NpcRequestSlot& ticket);
/// Unless this station is a network client, `target` (null: none) becomes the NPC's attack
/// target; the host's replicated object hears of it.
void SetConductAttackTarget(NpcComponent& npc, zyn::Instance* target);
