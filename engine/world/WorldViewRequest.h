#pragma once
// What the world's view update is told about the local player's view each frame, before and
// after the camera update.
//
//   zyn::WorldViewRequest request{position, unitId, frameScale / 30.0f, 192.0f / tanf(fov), players};
//   world.UpdateWorldViews(request, false);  UpdateCameras();  world.UpdateWorldViews(request, true);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct WorldViewRequest {
  Vector3 position;            ///< the local player's position
  int32_t streamUnit = -1;     ///< its stream unit, -1 when none
  float frameSeconds = 0.0f;   ///< the game frame scale / 30
  float levelOfDetail = 0.0f;  ///< 192 / tan(field of view) of the current camera
  uint32_t playerCount = 1;    ///< at least 1
};

}  // namespace zyn
