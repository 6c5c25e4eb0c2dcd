#pragma once
// Where the world's camera stands: the render front moves it to each drawn view's camera
// settings before the view's scene begins, and the world's streaming and markers read it
// for the view being drawn.
//
//   zyn::UpdateWorldCamera(settings.transform);     // the camera's world matrix
//   const zyn::Vector3& at = zyn::GetWorldCamera().position;

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct WorldCameraState {
  Matrix transform;   ///< the camera's world matrix; the identity until the first move
  Vector3 position;   ///< its translation, w = 1
  uint32_t moves = 0; ///< times it was moved
};

/// Moves the world's camera to the settings' world matrix.
void UpdateWorldCamera(const Matrix& cameraWorld);
const WorldCameraState& GetWorldCamera();
/// Back to where it started (tests, level restarts).
void ResetWorldCamera();

}  // namespace zyn
