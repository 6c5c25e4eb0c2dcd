#pragma once
// The goal variables a moving NPC's animation graph reads to choose its start animations:
// the signed angle ("npc_angle_to_goal", degrees) and the distance ("npc_distance_to_goal") to
// the movement goal of a requirement, both 0 without a goal point.

#include "game/npc/goap/GoapArgumentForms.h"

class NpcComponent;

/// The goal point: the live target instance's position unless `FixedPosition`, the
/// requirement's `position` with it, else none (false).
bool RequirementGoalPoint(const GOAP::MoveRequirement& requirement, zyn::Vector3* out);
/// Writes both goal variables for the requirement's goal point.
void SetGoalVariables(NpcComponent& npc, const GOAP::MoveRequirement& requirement);
/// Writes both goal variables for `goal` (null: none, both 0).
void SetGoalVariablesTo(NpcComponent& npc, const zyn::Vector3* goal);
