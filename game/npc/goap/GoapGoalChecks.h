#pragma once
// The native goal checks of the goal check table (GoapKindTables.cpp), by what they weigh:
// the NPC alone here and in GoapGoalChecks.cpp, the NPC against others (GoapGoalRows.cpp),
// patrols, fights, cover and squad guards (GoapPatrolRows, GoapEngageRows, GoapCoverRows,
// GoapSquadRows). Each takes the planning agent (its owner's NPC) and the goal's parameters,
// which it fills only when it passes (the ranged-cover check resets its block first); an
// agent without an NPC fails every check.

#include "engine/core/events/EventManager.h"
#include "game/npc/goap/GoapRecords.h"

class GoapAgent;
class NpcComponent;
namespace zyn {
class Instance;
}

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

/// Retaliate: the latest live attacker (a direct hit when the definition asks for one), not
/// longer ago than the definition remembers, hostile and within its retaliation band; an
/// instance goal on it.
bool Retaliate(GoapAgent& agent, GoapActionParams& goal);
/// MoveWithSquad: able, free to move, carefree, in a squad that it follows (or was refused
/// following). Fills nothing.
bool MoveWithSquad(GoapAgent& agent, GoapActionParams& goal);
/// FollowInstance: no cover check, a live instance to follow; the interaction goal on it.
bool FollowInstance(GoapAgent& agent, GoapActionParams& goal);
/// Despawn: no exclusive request, a despawn request and no speed boost; a waiting request
/// only once the NPC may be despawned. Fills nothing.
bool Despawn(GoapAgent& agent, GoapActionParams& goal);
/// Flee: away from the forced flee target, the target while boosted (when the definition says
/// so), else the focus; a move goal on it that faces nothing.
bool Flee(GoapAgent& agent, GoapActionParams& goal);
/// EngageSighted: no exclusive request and an enemy to engage on sight now
/// (NpcComponent::GetEngageTarget); an instance goal on it.
bool EngageSighted(GoapAgent& agent, GoapActionParams& goal);
/// UseInteraction: the priority object, or one found for a use against a hostile or forced
/// target; the interaction goal on it with the target as second instance.
bool UseInteraction(GoapAgent& agent, GoapActionParams& goal);
/// SupportInstance: the instance it supports lives and the support has reached the
/// definition's interaction limit; the interaction goal on it, kept close.
bool SupportInstance(GoapAgent& agent, GoapActionParams& goal);

/// Investigate: the definition investigates, the conductor's gate is open, no hostile target
/// (a target that offers the NPC nothing but an attack counts as one), and a heard stimulus is
/// chosen (PickStimulusToInvestigate; only kind 2 while a cover holds the NPC still) for which
/// the conductor would give the NPC the definition's slot; a stimulus goal on it.
bool Investigate(GoapAgent& agent, GoapActionParams& goal);

/// FollowPatrol: free to move, a current waypoint set (one that bars high alert is dropped for
/// an NPC on high alert, and refuses), at a point of mode 2 or more a carefree NPC whose squad
/// is not going into its fight, the follow bit and a current point; a waypoint requirement on
/// the set and point, the set's speed value as arrival and its loop bit as run.
bool FollowPatrol(GoapAgent& agent, GoapActionParams& goal);
/// FollowPatrolAtStop: no exclusive request and at a low-level point, then FollowPatrol.
bool FollowPatrolAtStop(GoapAgent& agent, GoapActionParams& goal);

/// Healthy enough to engage: its squad does not stop at each waypoint, and with a least health
/// in the definition it has a health component with at least that much.
bool IsHealthyEnough(const NpcComponent& npc);
/// EngageTarget: a live target, no cover check armed but not active, healthy enough; an
/// instance goal on the target, with the NPC's choice of foe (objects skipped) beside a target
/// that offers an attack interaction.
bool EngageTarget(GoapAgent& agent, GoapActionParams& goal);
/// HoldCover: settled in the cover it reserved, no cover check active, not held, with an attack
/// target or a target; in assault mode once 6 s have passed since the assault began and while
/// not suppressed; else while the target is within the definition's hold range (stamping
/// `lastInCoverRange`), outside the cover's angle, or the cover is no longer available. Fills
/// nothing.
bool HoldCover(GoapAgent& agent, GoapActionParams& goal);
/// CheckDisturbance: no cover held or approached; the nearest live hostile sensed within the
/// last second inside the definition's band, where a step towards it is reachable and the NPC
/// sees it; a walking move to the end of that step.
bool CheckDisturbance(GoapAgent& agent, GoapActionParams& goal);

/// GuardSquadmate: the definition guards squad members, the NPC has a target and a squad; of
/// the other members busy at a live object they use first or are using, the one nearest the
/// target for which a guard point exists within 100 of navigable ground. The target, the
/// member and the guard point as guard arguments.
bool GuardSquadmate(GoapAgent& agent, GoapActionParams& goal);

/// TakeCover: no exclusive request, carefree, a cover check armed on an available point (one
/// gone or unavailable ends the check), not settled in it already (still valid, or within the
/// definition's reach of it), with a descriptor, not in fire (unless fire-immune; in fire ends
/// the check). A squad member the definition releases stops following its squad. A move to the
/// point with its near radius as band, marked as a cover move, run or walked by the definition.
bool TakeCover(GoapAgent& agent, GoapActionParams& goal);

/// UseObject: the definition walks it to usable markups, its squad holds no reached hold point,
/// free to move, carefree; the usable markup with a user slot free whose nearest approach slot
/// lies nearest (within the definition's radius, near navigable ground; an equally near later
/// one does not replace it); a markup goal on that slot, assigned at the start.
bool UseObject(GoapAgent& agent, GoapActionParams& goal);

/// RangedCover: the definition sends it into cover (not while it carries a shield, when it says
/// so), free to move; the cover arguments reset, then the cover it is approaching, or a cover
/// against its squad's (else its own) target once that target rates as a threat; the stay,
/// threat distance and gaze gate of the definition.
bool RangedCover(GoapAgent& agent, GoapActionParams& goal);
/// The ranged-cover search once `subject` rates `rating` (1 to 3) as a threat: a cover point
/// against `threat` (the subject or its substitute) nearer the reference (the subject, or the
/// full object the NPC uses first) than the NPC is, else the nearest shielded ally ahead to
/// stand behind. Fills the reset cover block when it passes.
bool SearchRangedCover(NpcComponent& npc, zyn::Instance& subject, zyn::Instance& threat, int32_t rating,
                       GoapActionParams& goal);

/// The interaction goal rule of the follow, use and support goals: the subject offers the NPC
/// an interaction of `kind`, the NPC is carefree, and a squad member not kept close to a
/// subject with at most one user has it within the squad's follow reach (nearer while the
/// squad has a target). The goal then names the subject, `second`, the kind and the close flag.
bool InteractionGoalRule(NpcComponent& npc, zyn::Instance& subject, int32_t kind, bool followClose,
                         const zyn::InstanceHandle& second, GoapActionParams& goal);
/// Carefree: no threat record in force, or its current state's mood is carefree.
bool IsCarefree(const NpcComponent& npc);

/// Free to move: a mover, not stationary, not to be re-anchored, and (with `coverFlags`) no
/// cover check active or armed.
bool FreeToMove(const NpcComponent& npc, bool coverFlags);

/// The exclusive request: the primary used object keeps the NPC busy.
bool HasExclusiveRequest(const NpcComponent& npc);
