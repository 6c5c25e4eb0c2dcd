#pragma once
// The small steps the investigation, object-use, cover and stance actions share: the NPC an
// action runs on, its animation requests (command kind 4) and their tickets, standing still
// for a look-around or a use, and a flyer's pause.
//
//   NpcComponent* npc = TacticsNpc(*this);
//   if (!RequestAnimation(*npc, id, ticket_)) ++requestFailures_;
//   const int32_t status = TicketStatus(ticket_);   // 0 running, 1 done, else failed

#include <cstdint>

#include "engine/core/math/Vector.h"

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

/// The NPC the action's AI controller drives; null without one, its instance or its data.
NpcComponent* TacticsNpc(const GOAP::Action& action);
/// The ticket's status (0 running, 1 done, other values failed).
int32_t TicketStatus(const NpcRequestSlot& ticket);
/// The ticket let go: it names no command any more.
void ResetTicket(NpcRequestSlot& ticket);
/// Asks the NPC's state control for the action request `id` (command kind 4); the ticket
/// follows it. True when it was accepted (the ticket runs).
bool RequestAnimation(NpcComponent& npc, int32_t id, NpcRequestSlot& ticket);
/// The NPC stands where it is for an action of its own: unless it stands already (mover
/// state 2), its move order is held, its mover runs again and the state is 2.
void StandStill(NpcComponent& npc);
/// A flying NPC's flight mover holds still while it acts.
void PauseFlyer(NpcComponent& npc);
/// Whether the NPC is busy for a movement step: its state takes no requests or it is on a
/// navigation helper (state property 291).
bool BusyForMotion(const NpcComponent& npc);
/// Starts the NPC's turn toward the point (at its default rate); true once it faces it within
/// `tolerance` radians (the turn's own 1.5 degrees at the least).
bool FacePoint(NpcComponent& npc, const zyn::Vector3& point, float tolerance);
/// The way an instance faces (the negated second row of its frame), from its root matrix or,
/// without one, its world matrix.
zyn::Vector3 FacingOf(const zyn::Instance& instance);
/// The AI generator's draw in [0, 1).
float TacticsRandomUnit();
