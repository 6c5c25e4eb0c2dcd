#pragma once
// What a collide component asks of the navigation planner for the obstacle its instance
// offers: the glue object (made on first use), registration as an obstacle of the instance's
// shape or as a repulsor, the per-frame update and the release. The navigation layer, above
// this one, installs the agent glue's at start-up (InstallNavAgentGlue); until then, and in
// tests of this layer, the least planner makes no glue, so no obstacle is registered.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct NavAgentGlue;
struct CollideObstacleDesc;

class PlannerObstacles {
 public:
  virtual ~PlannerObstacles() = default;
  /// A new glue object for the instance, or null.
  virtual NavAgentGlue* CreateGlue(Instance& instance) = 0;
  /// Registers the glue as an obstacle of the instance's shape with the description's value
  /// and layer bits.
  virtual void RegisterObstacle(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                uint16_t key) = 0;
  /// Registers the glue as a repulsor with the description's three values.
  virtual void RegisterRepulsor(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                uint16_t key) = 0;
  /// Follows the instance (once a frame).
  virtual void UpdateObstacle(NavAgentGlue& glue, Instance& instance) = 0;
  /// Releases the glue's navigation objects, its resource handle and the glue.
  virtual void ReleaseGlue(NavAgentGlue* glue) = 0;
};

class NoPlannerObstacles final : public PlannerObstacles {
 public:
  NavAgentGlue* CreateGlue(Instance&) override { return nullptr; }
  void RegisterObstacle(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(NavAgentGlue&, Instance&) override {}
  void ReleaseGlue(NavAgentGlue*) override {}
};

ServiceSlot<PlannerObstacles>& PlannerObstaclesSlot();
inline PlannerObstacles& GetPlannerObstacles() { return PlannerObstaclesSlot().Get(); }

}  // namespace zyn
