#pragma once
// The seize's rules that the heroic attack shares: the angle rule, the seize band for a
// target class (vulnerable or weak player), and the test whether a target runs into the NPC
// (which then needs no pre-attack request); and the requirement record of the pre-attack
// request that both put in front of their strike.

#include <cstdint>

#include "game/npc/actions/MeleeMoveChoice.h"

class NpcComponent;
struct GoapActionParams;
namespace GOAP {
struct AttackEffect;
}
namespace zyn {
class Instance;
struct Vector3;
}

/// The goal variables of the first requirement, and the slot re-check's reach beyond the
/// target's distance, of the seize and the heroic attack.
inline constexpr const char* kAngleToGoalVariable = "npc_angle_to_goal";
inline constexpr const char* kDistanceToGoalVariable = "npc_distance_to_goal";
inline constexpr float kSlotRecheckExtra = 250.0f;

/// How the seize sees its target.
struct SeizeTargetClass {
  bool player = false;
  bool vulnerable = false;  ///< a player whose seize-vulnerable property is set
  bool weak = false;        ///< a player at or below the weak health fraction
};

/// The target's health fraction (1 without a health component).
float TargetHealthFraction(const zyn::Instance& target);
SeizeTargetClass ClassifySeizeTarget(NpcComponent& npc, zyn::Instance& target);
/// The seize band for the target: vulnerable, else weak (both only with the alternative seize
/// on), else the normal band.
MeleeBand SeizeBand(NpcComponent& npc, zyn::Instance& target);
/// Allowed with a close approach, without a facing limit, within it, or from at least the
/// turn distance.
bool SeizeAngleAllows(NpcComponent& npc, const GOAP::AttackEffect& effect, const zyn::Vector3& point);
/// Whether the target runs into the NPC within `predictSeconds`: its motion is longer than
/// `distance` and heads within 90 degrees of the NPC, or its predicted position lies within
/// `interceptDistance` of it.
bool RunsIntoNpc(NpcComponent& npc, zyn::Instance& target, float predictSeconds, float interceptDistance, float distance);
/// Fills requirement record 1, the pre-attack request: none for a target that runs into the
/// NPC (when `testIntercept`), else `request` with a one-degree tolerance, turning first
/// unless the NPC already faces the target within `interceptAngle` radians.
void FillPreAttackRequest(GoapActionParams& record, NpcComponent& npc, zyn::Instance& target, int32_t request,
                          bool runsIn, float interceptAngle);
