/*
 * Computes a drop point from the placement's position and yaw, then hands position and rotation to
 * the instance setters.
 */
#include "engine/world/surfaces/PlaceInFront.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "platform/processor/PortableMath.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

void PlaceInFront(const IntroRecord& placement, Instance& instance) {
  const float* at = placement.position;
  const float yaw = placement.rotation[2];
  // A yaw of 0 faces negative y: the point moves by (0, -400) there and by (400, 0) at a quarter
  // turn.
  SetInstancePosition(instance, {at[0] + kPlaceInFrontDistance * zyn::Sin(yaw),
                                 at[1] - kPlaceInFrontDistance * zyn::Cos(yaw), at[2] + kPlaceInFrontHeight, 0.0f});
  SetInstanceRotationFromEuler(instance, {placement.rotation[0], placement.rotation[1], yaw, kEulerOrderDefault});
}

}  // namespace zyn
