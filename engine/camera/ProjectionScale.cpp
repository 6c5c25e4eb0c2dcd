#include "engine/camera/ProjectionScale.h"

#include <cmath>

namespace zyn {

float GetProjectionScale(float fieldOfView) {
  // The tangent of the whole angle, not of its half: the scale is the game's own measure.
  const float tangent = std::tan(fieldOfView);
  return kProjectionScaleNumerator / tangent;
}

}  // namespace zyn
