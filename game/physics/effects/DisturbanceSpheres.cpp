/*
 * Collects spheres in a fixed array, where only the first g_sphereCount entries count.
 */
#include "game/physics/effects/DisturbanceSpheres.h"

namespace zyn {

namespace {
DisturbanceSphere g_spheres[kMaxDisturbanceSpheres];
uint32_t g_sphereCount = 0;
}  // namespace

bool AddDisturbanceSphere(const Vector3& centre, float radius) {
  if (g_sphereCount >= kMaxDisturbanceSpheres) return false;
  g_spheres[g_sphereCount++] = {centre, radius};
  return true;
}

// A view of the array itself, not a copy: adds made after a clear overwrite what it shows.
std::span<const DisturbanceSphere> FrameDisturbanceSpheres() { return {g_spheres, g_sphereCount}; }

void ClearDisturbanceSpheres() { g_sphereCount = 0; }

}  // namespace zyn
