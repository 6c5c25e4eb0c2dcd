/*
 * Serves the collide components' obstacle requests by forwarding them to a NavAgentGlue per
 * object. A glue does nothing in Sync until one of the register or place calls has set it active,
 * so creation alone has no effect on navigation. InstallNavAgentGlue puts the service in its slot
 * and supplies the clock that the glue's timing reads.
 */
#include "engine/navigation/glue/GluePlannerObstacles.h"

#include <cstring>

#include "engine/collision/components/CollideSettings.h"

namespace zyn {

NavAgentGlue* GluePlannerObstacles::CreateGlue(Instance& /*instance*/) { return new NavAgentGlue; }

NavAgentGlue* GluePlannerObstacles::CreateBoxGlue() { return new NavAgentGlue; }

void GluePlannerObstacles::RegisterObstacle(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                            uint16_t key) {
  const NavObstacleSetup setup = ObstacleSetupOf(desc);
  // Hull 0 leaves kHullFootprint off, so rebuilds take the swept box.
  glue.SetupObstacle(instance, 0, &setup, key);
  glue.active = 1;
}

void GluePlannerObstacles::RegisterRepulsor(NavAgentGlue& glue, Instance& instance, const CollideObstacleDesc& desc,
                                            uint16_t key) {
  glue.SetupRepulsor(instance, desc.values[0], desc.values[1], desc.values[2], key);
  glue.active = 1;
}

void GluePlannerObstacles::UpdateObstacle(NavAgentGlue& glue, Instance& instance) { glue.Sync(instance); }

void GluePlannerObstacles::PlaceBoxObstacle(NavAgentGlue& glue, const Vector3& centre, const Euler& angles,
                                            const Vector3& halfExtents, const NavObstacleSetup* setup,
                                            uint32_t classMask) {
  glue.CreateBoxObstacle(centre, angles, halfExtents, setup, classMask);
  glue.active = 1;
}

// The planner's objects are released before the glue that holds their handles is deleted.
void GluePlannerObstacles::ReleaseGlue(NavAgentGlue* glue) {
  if (glue == nullptr) return;
  glue->ReleaseNavObjects();
  delete glue;
}

// The layers pointer refers to the descriptor's own bits, so the descriptor must outlive the
// setup.
NavObstacleSetup ObstacleSetupOf(const CollideObstacleDesc& desc) {
  static_assert(sizeof(int32_t) == sizeof desc.values[2]);
  NavObstacleSetup setup;
  // Copies the bits unchanged, where a cast would convert the number.
  std::memcpy(&setup.penalty, &desc.values[2], sizeof setup.penalty);
  setup.layerCount = desc.layerBitCount;
  setup.layers = reinterpret_cast<const int32_t*>(desc.layerBits.Get());
  return setup;
}

void InstallNavAgentGlue(NavGlueClock clock) {
  // Lives as long as the process: collide components release their glues through it at exit.
  static GluePlannerObstacles* const obstacles = new GluePlannerObstacles;
  // A repeated call installs the same object again and changes only the clock.
  PlannerObstaclesSlot().Install(*obstacles);
  SetNavGlueClock(clock);
}

}  // namespace zyn
