/*
 * Turns a movement goal into two numbers on the NPC's instance, the facing angle in degrees and
 * the distance. SetGoalVariables resolves the requirement to a point and passes it, or null, to
 * SetGoalVariablesTo, which does the writing.
 */
#include "game/npc/actions/GoalVariables.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;

}  // namespace

bool RequirementGoalPoint(const GOAP::MoveRequirement& requirement, zyn::Vector3* out) {
  if (requirement.Has(GOAP::MoveRequirement::kFixedPosition)) {
    *out = requirement.position;
    return true;
  }
  const zyn::Instance* target = zyn::GetInstance(requirement.targetInstance);
  // On false `out` is left unwritten, so the caller must test the result before reading it.
  if (target == nullptr) return false;
  *out = target->position;
  return true;
}

void SetGoalVariables(NpcComponent& npc, const GOAP::MoveRequirement& requirement) {
  zyn::Vector3 goal = {};
  SetGoalVariablesTo(npc, RequirementGoalPoint(requirement, &goal) ? &goal : nullptr);
}

void SetGoalVariablesTo(NpcComponent& npc, const zyn::Vector3* goal) {
  if (npc.instance == nullptr) return;
  // Both zeros are still written without a goal, which clears the values of an earlier one.
  float angle = 0.0f;
  float distance = 0.0f;
  if (goal != nullptr) {
    angle = npc.GetFacingAngleTo(*goal) * kDegreesPerRadian;
    distance = zyn::Distance(npc.instance->position, *goal);
  }
  zyn::VariableRef(npc.instance->handle, "npc_angle_to_goal").SetFloat(angle);
  zyn::VariableRef(npc.instance->handle, "npc_distance_to_goal").SetFloat(distance);
}
