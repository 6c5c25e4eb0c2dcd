/*
 * Turns a unit's two light angles, held in degrees, and its byte colour into a pair of shader
 * vectors.
 */
#include "game/render/UnitLight.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {
constexpr float kUnitLightByteScale = 255.0f;
}  // namespace

UnitLightConstants UnitLightConstantsOf(const UnitEnvironment& environment, const Matrix& camera) {
  Matrix rotation;
  rotation.FromEuler(Euler{environment.unitLightPitch * kRadiansPerDegree, 0.0f,
                           -environment.unitLightHeading * kRadiansPerDegree, kEulerOrderDefault});
  Vector4 direction = {rotation.m[1][0], rotation.m[1][1], rotation.m[1][2], rotation.m[1][3]};
  // Only x and y come from the camera; z stays that of the unit's angles, so the mixed vector is
  // in general no longer of unit length and has to be scaled afterwards.
  if (environment.unitLightFollowsCamera != 0) {
    direction.x = camera.m[2][0];
    direction.y = camera.m[2][1];
  }
  const float inverse =
      InverseSqrtEstimate(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  const uint8_t(&c)[3] = environment.unitLightColour;
  // A colour byte of 51 becomes 0.2.
  return {{direction.x * inverse, direction.y * inverse, direction.z * inverse, direction.w * inverse},
          {c[0] / kUnitLightByteScale, c[1] / kUnitLightByteScale, c[2] / kUnitLightByteScale, 0.0f}};
}

}  // namespace zyn
