#pragma once
// The light a stream unit gives the views whose camera stands in it: its direction, the
// second row of the rotation of its two angles (its x and y those of the camera's view axis
// when it follows the camera), normalised, and its colour.
//
//   const zyn::UnitLightConstants light = zyn::UnitLightConstantsOf(environment, cameraMatrix);
//   SetShaderVector(5, light.direction);  SetShaderVector(6, light.colour);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct UnitEnvironment;

struct UnitLightConstants {
  Vector4 direction;  ///< unit length (the fast reciprocal square root's)
  Vector4 colour;     ///< r, g, b in 0..1, then 0
};

/// `camera` is the view's camera matrix (camera to world; its third row the view axis).
UnitLightConstants UnitLightConstantsOf(const UnitEnvironment& environment, const Matrix& camera);

}  // namespace zyn
