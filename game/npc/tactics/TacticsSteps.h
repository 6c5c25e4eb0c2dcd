#pragma once
// The small steps the investigation, object-use, cover and stance actions share beside the
// conduct actions' (ConductSteps.h: the NPC an action runs on, tickets, standing still, a
// flyer's pause): their animation requests (command kind 4), facing and a random draw.
//
//   NpcComponent* npc = ConductNpc(*this);
//   if (!RequestAnimation(*npc, id, ticket_)) ++requestFailures_;
//   const int32_t status = ConductTicketStatus(ticket_);   // 0 running, 1 done, else failed

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/conduct/ConductSteps.h"

class NpcComponent;
struct NpcRequestSlot;
namespace GOAP {
class Action;
}
namespace zyn {
class Instance;
}

/// Degrees in a radian and radians in a degree, as the actions' angles convert.
inline constexpr float kTacticsDegreesPerRadian = 57.2958f;
inline constexpr float kTacticsRadiansPerDegree = 0.0174533f;
/// A turn with no rate of its own takes the NPC's default rate.
inline constexpr float kTacticsDefaultTurnRate = -1.0f;
/// Refused animation requests an action bears before it fails (the third refusal in a row
/// is the last one borne).
inline constexpr uint32_t kTacticsMostRefusals = 2;

/// The ticket let go: it names no command any more.
void ResetTicket(NpcRequestSlot& ticket);
/// Asks the NPC's state control for the action request `id` (command kind 4); the ticket
/// follows it. True when it was accepted (the ticket runs).
bool RequestAnimation(NpcComponent& npc, int32_t id, NpcRequestSlot& ticket);
/// Starts the NPC's turn toward the point (at its default rate); true once it faces it within
/// `tolerance` radians (the turn's own 1.5 degrees at the least).
bool FacePoint(NpcComponent& npc, const zyn::Vector3& point, float tolerance);
/// The way an instance faces (the negated second row of its frame), from its root matrix or,
/// without one, its world matrix.
zyn::Vector3 FacingOf(const zyn::Instance& instance);
/// The AI generator's draw in [0, 1).
float TacticsRandomUnit();
