#pragma once
// The per-view render parameters game rendering hands the scene for visibility; the scene
// copies the whole block into its current view. A runtime record, never stored.
//
//   zyn::RenderParams params;            // the defaults below
//   params.fieldOfView = 1.0f;
//   params.camera = cameraMatrix;

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct SceneViewDesc;

struct RenderParams {
  static constexpr float kDefaultNear = 5.0f;
  static constexpr float kDefaultFar = 316455.0f;

  /// Near 5, far 316455, aspect and view scale 1, both matrices the identity, the user clip
  /// plane (0, 0, 1, 0) and disabled; the field of view and the parallel half sizes 0.
  RenderParams();

  float nearDistance;
  float farDistance;
  float fieldOfView;      ///< vertical, radians; 0 means a parallel projection
  float aspect;
  float viewScale;
  float parallelHalfWidth;
  float parallelHalfHeight;
  Matrix camera;          ///< rows: right, up, forward, position
  Matrix secondMatrix;
  uint8_t userClipPlaneEnabled;
  Vector4 userClipPlane;
};

/// The parameters of a render scene's view: its depth range, projection and placement; the
/// other fields as RenderParams() leaves them.
RenderParams RenderParamsOfSceneView(const SceneViewDesc& view);

}  // namespace zyn
