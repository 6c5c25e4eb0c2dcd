#pragma once
// A camera's projection scale: how many units on screen one unit at distance 1 in front of the
// camera spans, 192 over the tangent of the vertical field of view. Level-of-detail choices and
// the player's state control multiply camera-space points by it and divide by their depth.
//
//   const float scale = zyn::GetProjectionScale(state.fieldOfView);

#include "engine/core/math/Matrix.h"

namespace zyn {

inline constexpr float kProjectionScaleNumerator = 192.0f;

/// 192 / tan(the whole vertical field of view), in single precision; a field of view of 0
/// gives an infinite scale.
float GetProjectionScale(float fieldOfView);

/// Adapts a projection to the player's 512 x 448 reticle screen: its second column scaled by
/// 448 / 384, its first by 1 / the display's aspect ratio (the shell's).
void AdjustReticleProjection(Matrix* projection);

}  // namespace zyn
