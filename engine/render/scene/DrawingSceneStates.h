#pragma once
// What the screen effects read of the scene that draws now, kept in the device's render
// states for as long as the scene draws: the textures of its colour and depth targets (the
// frame's, for a scene without targets of its own) and the two vectors that turn a device
// depth back into view w and view position under its projection. A scene drawn inside
// another puts its parent's back when it is done.
//
//   const zyn::ScopedDrawingSceneStates drawing(device->GetRenderStates(), colour, depth, projection);
//   // ... the scene's passes; a drawable reads states.sceneDepthTexture, states.sceneDepthToW

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class DeviceRenderStates;
class IRenderSurface;
class RenderTexture;

/// View w from device depth d under a projection for row vectors (depth 0..1):
/// w = 1 / (d * x + y). A parallel projection gives (0, 1): w is 1 everywhere.
Vector4 DepthToWOf(const Matrix& projection);
/// View position from a texture coordinate (u, v) of the target (v growing downward) and
/// view w, with the vector's lanes (a, b, c, e): view x = (u a + c) w, view y = (v b + e) w.
/// Zero for a projection without x or y scale.
Vector4 DepthToViewOf(const Matrix& projection);

/// The scene's textures in the render states (a null target gives a null texture).
void PublishSceneTargets(DeviceRenderStates& states, IRenderSurface* colour, IRenderSurface* depth);

class ScopedDrawingSceneStates {
 public:
  ScopedDrawingSceneStates(DeviceRenderStates& states, IRenderSurface* colour, IRenderSurface* depth,
                           const Matrix& projection);
  ~ScopedDrawingSceneStates();
  ScopedDrawingSceneStates(const ScopedDrawingSceneStates&) = delete;
  ScopedDrawingSceneStates& operator=(const ScopedDrawingSceneStates&) = delete;

 private:
  DeviceRenderStates& states_;
  RenderTexture* previousColour_;
  RenderTexture* previousDepth_;
  Vector4 previousToW_;
  Vector4 previousToView_;
};

}  // namespace zyn
