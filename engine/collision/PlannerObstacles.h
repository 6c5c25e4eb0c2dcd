#pragma once
// What a collide component asks of the navigation planner for the obstacle its instance
// offers: the glue object (made on first use), registration as an obstacle of the instance's
// shape or as a repulsor, the per-frame update and the release; and the box obstacle of no
// object that NPC code places around a threat. The navigation layer, above
// this one, installs the agent glue's at start-up (InstallNavAgentGlue); until then, and in
// tests of this layer, the least planner makes no glue, so no obstacle is registered.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct NavAgentGlue;
struct NavObstacleSetup;
struct CollideObstacleDesc;

class PlannerObstacles {
 public:
  virtual ~PlannerObstacles() = default;
  /// A new glue object for the instance, or null.
  virtual NavAgentGlue* CreateGlue(Instance& instance) = 0;
  /// A new glue object of no instance, for a box obstacle of its own, or null.
  virtual NavAgentGlue* CreateBoxGlue() = 0;
  /// Registers the glue as an obstacle of the instance's shape with the description's value
  /// and layer bits.
  virtual void RegisterObstacle(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                uint16_t key) = 0;
  /// Registers the glue as a repulsor with the description's three values.
  virtual void RegisterRepulsor(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                uint16_t key) = 0;
  /// Follows the instance (once a frame).
  virtual void UpdateObstacle(NavAgentGlue& glue, Instance& instance) = 0;
  /// Places the glue's obstacle anew as the box (half extents) at the centre, turned by the
  /// angles, with the set-up (null: the defaults) and class mask.
  virtual void PlaceBoxObstacle(NavAgentGlue& glue, const Vector3& centre, const Euler& angles,
                                const Vector3& halfExtents, const NavObstacleSetup* setup, uint32_t classMask) = 0;
  /// Releases the glue's navigation objects, its resource handle and the glue.
  virtual void ReleaseGlue(NavAgentGlue* glue) = 0;
};

class NoPlannerObstacles final : public PlannerObstacles {
 public:
  NavAgentGlue* CreateGlue(Instance&) override { return nullptr; }
  NavAgentGlue* CreateBoxGlue() override { return nullptr; }
  void RegisterObstacle(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(NavAgentGlue&, Instance&) override {}
  void PlaceBoxObstacle(NavAgentGlue&, const Vector3&, const Euler&, const Vector3&, const NavObstacleSetup*,
                        uint32_t) override {}
  void ReleaseGlue(NavAgentGlue*) override {}
};

ServiceSlot<PlannerObstacles>& PlannerObstaclesSlot();
inline PlannerObstacles& GetPlannerObstacles() { return PlannerObstaclesSlot().Get(); }

}  // namespace zyn
