#pragma once
// The native goal checks of the goal check table that read the NPC alone: whether it is on
// the ground or in the air, has a hostile target, or is held down by a suppressor. Each takes
// the planning agent (its owner's NPC) and the goal's parameters, which it fills only when it
// passes; an agent without an NPC fails every check.

#include "game/npc/goap/GoapRecords.h"

class GoapAgent;
class NpcComponent;

/// The NPC the agent plans for, or null.
NpcComponent* AgentNpc(const GoapAgent& agent);

/// Grounded, also IsNotBusy: neither flying nor in flight elevation. Fills nothing.
bool Grounded(GoapAgent& agent, GoapActionParams& goal);
/// Airborne, also IsBusy: flying or in flight elevation (the complement of Grounded).
bool Airborne(GoapAgent& agent, GoapActionParams& goal);
/// HostileTarget, also HasHostileTarget: not incapacitated, with a live target hostile to the
/// NPC; the goal becomes an instance goal on it.
bool HostileTarget(GoapAgent& agent, GoapActionParams& goal);
/// DefensiveStance, also HasFocusObject: suppressed, the suppressor live. Fills nothing.
bool DefensiveStanceGoal(GoapAgent& agent, GoapActionParams& goal);
/// BoostRequirementMet, also CanTakeCover: no exclusive request, and either the definition
/// asks for no boost or the speed boost is on. Fills nothing.
bool BoostRequirementMet(GoapAgent& agent, GoapActionParams& goal);

/// ApproachTarget: an NPC free to move and in no squad whose hostile target lies outside its
/// approach band (near enough to the navigation) gets a move goal into the band.
bool ApproachTarget(GoapAgent& agent, GoapActionParams& goal);

/// Free to move: a mover, not stationary, not to be re-anchored, and (with `coverFlags`) no
/// cover check active or armed.
bool FreeToMove(const NpcComponent& npc, bool coverFlags);

/// The exclusive request: the primary used object keeps the NPC busy.
bool HasExclusiveRequest(const NpcComponent& npc);
