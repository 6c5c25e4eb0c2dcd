#pragma once
// The records the render front keeps for the rest of the game while a view is drawn: the
// world's camera record (set when each view's scene begins), the projection of the view
// last finished, and the scene draw-mask sets chosen for the view's scenes.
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

/// One of the scene's three mask sets. The first word is given to both the scene's light
/// filter mask and value, the second to both its draw filter mask and value: a set lights
/// the lights whose mask holds its first bit (lights take 0x1000000, 0x2000000 and
/// 0x80000000 from their mode flags' bits 2, 3 and 4) and draws the entities whose mask holds
/// its second (drawables carry every bit unless they say otherwise).
struct SceneDrawMaskSet {
  uint32_t lights;
  uint32_t draws;
};

inline constexpr int32_t kSceneDrawMaskSetCount = 3;
/// Set 0 is the one every view's scenes take, set 1 the views drawn into a target of their own.
inline constexpr SceneDrawMaskSet kSceneDrawMaskSets[kSceneDrawMaskSetCount] = {
    {0x1000000u, 0x1u}, {0x2000000u, 0x2u}, {0x80000000u, 0x80000000u}};
inline constexpr int32_t kTargetViewDrawMaskSet = 1;

}  // namespace zyn
