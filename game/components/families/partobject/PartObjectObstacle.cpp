/*
 * Runs one step, create, update or destroy, on the planner obstacle of a part object's collide
 * component.
 */
#include "game/components/families/partobject/PartObjectObstacle.h"

#include "engine/collision/PlannerObstacles.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "game/components/families/partobject/PartObjectState.h"

namespace zyn {

void UpdatePartObjectObstacle(Instance& instance, const PartObjectState& state, PartObstacleStep step) {
  // The definition is tested for null before its byte is read; a zero byte makes every step a
  // no-op.
  if (state.definition == nullptr || state.definition->navObstacle == 0) return;
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return;
  switch (step) {
    case PartObstacleStep::kCreate:
      collide->CreateObstacle();
      break;
    case PartObstacleStep::kUpdate:
      // The planner takes the obstacle by reference, so a component without one is skipped.
      if (collide->obstacle != nullptr) GetPlannerObstacles().UpdateObstacle(*collide->obstacle, instance);
      break;
    case PartObstacleStep::kRelease:
      collide->DestroyObstacle();
      break;
  }
}

}  // namespace zyn
