#include "engine/instance/components/BoxObstacles.h"

#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/runtime/geometry/Transform.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

uint32_t PackBoolsToMask16(const uint8_t switches[kClassSwitchCount]) {
  uint32_t mask = 0;
  for (uint32_t i = kClassSwitchCount; i-- > 0;) mask = (mask << 1) | (switches[i] & 1u);
  return mask;
}

bfx::ObstacleDat DefaultObstacleDat() {
  bfx::ObstacleDat params;
  params.m_layers = kAllObstacleLayers;
  params.m_penaltyMult = kDefaultObstaclePenalty;
  params.m_mask = kAllObstacleClasses;
  return params;
}

void SubmitBoxObstacle(bfx::ResourceHandle* out, const Vector3& centre, const Euler& angles, const Vector3& cornerMin,
                       const Vector3& cornerMax, const bfx::ObstacleDat* params) {
  Matrix rotation;
  rotation.FromEuler(angles);
  const bfx::Vec3 forward{rotation.m[0][0], rotation.m[0][1], rotation.m[0][2]};
  const bfx::Vec3 up{rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]};
  // The middleware's box runs along the orientation's rows: forward (the engine's side axis),
  // up, then their cross product (the engine's forward axis). The engine's box lanes are side,
  // negated forward and up, so the last two extents trade places.
  const bfx::Vec3 size{cornerMax.x - cornerMin.x, cornerMax.z - cornerMin.z, cornerMax.y - cornerMin.y};
  const bfx::ObstacleDat used = params != nullptr ? *params : DefaultObstacleDat();
  bfx::CreateObstacle(out, {centre.x, centre.y, centre.z}, bfx::LookRotation(forward, up), size, used);
}

}  // namespace zyn
