#pragma once
// The records the render front keeps for the rest of the game while a view is drawn: the
// world's camera record (set when each view's scene begins), the projection of the view
// last finished, and the scene draw-mask set chosen for the view's scenes.
//
//   const zyn::WorldCameraRecord& camera = zyn::GameRenderFront::Get().GetWorldCamera();
//   float far = camera.farPlane;

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// The camera the world's code reads for the view being drawn.
struct WorldCameraRecord {
  Matrix matrix = {};        ///< the camera's placement as the view's scene takes it
  float nearPlane = 0.0f;    ///< view 0's
  float farPlane = 0.0f;     ///< view 0's
  float fieldOfView = 0.0f;  ///< the camera's, radians
  float aspectRatio = 0.0f;  ///< the display's
};

/// The draw masks of one of the scene's three mask sets.
struct SceneDrawMaskSet {
  uint32_t first;
  uint32_t second;
};

inline constexpr int32_t kSceneDrawMaskSetCount = 3;
/// Set 0 is the one every view's scenes take.
inline constexpr SceneDrawMaskSet kSceneDrawMaskSets[kSceneDrawMaskSetCount] = {
    {0x1000000u, 0x1u}, {0x2000000u, 0x2u}, {0x80000000u, 0x80000000u}};

}  // namespace zyn
