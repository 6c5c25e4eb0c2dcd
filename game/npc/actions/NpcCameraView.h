#pragma once
// Whether a point lies in the current camera's view, the test that exit points, hiding points
// and spawner markups are judged by: the point counts as a sphere of 75 against the camera's
// near plane and its four side planes (no far plane), so a point just off the screen's edge is
// still in view.
//
//   if (!IsInCameraView(point)) ...  // nobody sees it leave

#include "engine/core/math/Vector.h"

/// The sphere radius a point is tested with.
inline constexpr float kCameraViewPointRadius = 75.0f;

/// False without a current camera (view 0).
bool IsInCameraView(const zyn::Vector3& point);

/// Where the current camera stands (into `out`); false without a current camera (view 0).
bool CurrentCameraPosition(zyn::Vector3* out);
