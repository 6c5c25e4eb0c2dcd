#pragma once
// What a caller tells the device about the view of a scene it opens: offsets, depth range,
// projection, camera, passes, clip plane and fog colour. The scene keeps a copy.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct SceneViewDesc {
  float offsetX;            ///< pixels
  float offsetY;
  float nearDistance;
  float farDistance;
  float fieldOfView;        ///< vertical, radians; not above 0 means orthographic
  float aspect;
  float orthoWidth;
  float orthoHeight;
  Matrix camera;            ///< camera to world
  uint32_t passMask;
  Vector4 clipPlane;        ///< world space
  Vector4 fogColor;         ///< the scene sets the fourth float to 1.0
  float alpha;              ///< of the scene's packed colour
  float viewDeterminant;    ///< of the view matrix's 3x3 part; negative for a mirrored view
};

}  // namespace zyn
