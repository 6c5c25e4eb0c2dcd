#pragma once
// The collide components' planner obstacles over the agent glue: a glue of the global heap per
// component, set up from the component's obstacle description as an obstacle of the instance's
// shape or a repulsor, active once set up, synced once a frame and released with its objects.
//
//   zyn::InstallNavAgentGlue(&GameMicroseconds);   // start-up, beside the middleware

#include "engine/collision/PlannerObstacles.h"
#include "engine/instance/components/NavAgentGlue.h"

namespace zyn {

class GluePlannerObstacles final : public PlannerObstacles {
 public:
  NavAgentGlue* CreateGlue(Instance& instance) override;
  NavAgentGlue* CreateBoxGlue() override;
  void RegisterObstacle(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                        uint16_t key) override;
  void RegisterRepulsor(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                        uint16_t key) override;
  void UpdateObstacle(NavAgentGlue& glue, Instance& instance) override;
  void PlaceBoxObstacle(NavAgentGlue& glue, const Vector3& centre, const Euler& angles, const Vector3& halfExtents,
                        const NavObstacleSetup* setup, uint32_t classMask) override;
  void ReleaseGlue(NavAgentGlue* glue) override;
};

/// The set-up record of an obstacle description: the penalty is its third word read as a
/// signed integer, then its layer list.
NavObstacleSetup ObstacleSetupOf(const CollideObstacleDesc& desc);

/// Installs the glue's planner obstacles for the collide components and the game clock the
/// glues read.
void InstallNavAgentGlue(NavGlueClock clock);

}  // namespace zyn
