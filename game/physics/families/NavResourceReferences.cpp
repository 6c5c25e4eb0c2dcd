/*
 * Builds planner obstacles and repulsors for object families and takes them down again. Each
 * create call fills one half of a reference and leaves the other null, so a release can tell from
 * the reference alone what to destroy. Callers release through the free function, which skips
 * empty references and goes through the slot, so an installed replacement service is used as well.
 */
#include "game/physics/families/NavResourceReferences.h"

#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/components/BoxObstacles.h"

namespace zyn {
namespace {

constexpr int32_t kRepulsorTag = 0;
constexpr float kRepulsorFactor = 1.0f;

}  // namespace

void PlannerNavResourceReferences::Release(NavResourceReference& reference) {
  // Nulling the pointer after the destroy keeps a second release from destroying the same repulsor
  // again.
  if (reference.repulsor != nullptr) {
    bfx::DestroyRepulsor(reference.repulsor);
    reference.repulsor = nullptr;
  }
  // The obstacle is destroyed while the handle still refers to it; dropping the handle first would
  // leave nothing to name it by.
  if (reference.obstacle.GetBlock() != nullptr) bfx::DestroyObstacle(reference.obstacle);
  reference.obstacle.Release();
}

NavResourceReference PlannerNavResourceReferences::CreateBoxObstacle(const Vector3& position,
                                                                     const Quaternion& rotation,
                                                                     const Vector3& halfExtents, uint32_t penalty) {
  bfx::ObstacleDat params = DefaultObstacleDat();
  params.m_penaltyMult = static_cast<float>(penalty);
  Euler angles;
  angles.FromQuaternion(rotation);
  const Vector3 low{-halfExtents.x, -halfExtents.y, -halfExtents.z, 0.0f};
  NavResourceReference reference;
  SubmitBoxObstacle(&reference.obstacle, position, angles, low, halfExtents, &params);
  return reference;
}

NavResourceReference PlannerNavResourceReferences::CreateRepulsor(const Vector3& position,
                                                                  const NavRepulsorParams& params, uint32_t mask) {
  NavResourceReference reference;
  reference.repulsor = bfx::CreateRepulsor({position.x, position.y, position.z}, {0.0f, 0.0f, 0.0f},
                                           {params.radius, params.second, params.third}, kRepulsorTag,
                                           kRepulsorFactor, mask);
  return reference;
}

ServiceSlot<NavResourceReferences>& NavResourceReferencesSlot() {
  static PlannerNavResourceReferences planner;
  static ServiceSlot<NavResourceReferences> slot(planner, ServiceDefault::kReal);
  return slot;
}

void ReleaseNavResourceReference(NavResourceReference& reference) {
  if (!reference.IsValid()) return;
  NavResourceReferencesSlot().Get().Release(reference);
  // Both halves are cleared here too, so the reference ends up null whatever the installed
  // service's own release does.
  reference.obstacle.Release();
  reference.repulsor = nullptr;
}

}  // namespace zyn
