#pragma once
// The parameters a render light is drawn with this frame, as the deferred light renderer
// reads them: colour and intensity, the shading value handed to the shader, the spot's
// attenuation range and full cone angles, the shadow map rendered for it and its world
// matrix (rows: x axis, y axis, z axis, position).

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class RenderTexture;

struct LightParams {
  Vector4 color = {1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float shadingValue = 0.0f;
  float farDistance = 0.0f;
  float nearDistance = 0.0f;
  /// Full cone angles in radians.
  float innerAngle = 0.0f;
  float outerAngle = 0.0f;
  /// Null when no shadow map was rendered for the light this frame.
  RenderTexture* shadowMap = nullptr;
  Matrix world = {};
};

}  // namespace zyn
