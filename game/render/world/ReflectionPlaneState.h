#pragma once
// The reflection-plane record of the render front: one for the whole front, pointed at each
// view as the view's scene begins, so the reflective surfaces the world registers while it
// draws belong to the view being drawn.
//
//   const zyn::ReflectionPlaneState& reflection = zyn::GameRenderFront::Get().GetReflection();
//   if (reflection.view != nullptr && reflection.planeCount == 0) ...

#include <cstdint>

namespace zyn {

struct GameRenderView;

struct ReflectionPlaneState {
  /// The view being drawn; none before the first view's scene.
  const GameRenderView* view = nullptr;
  /// Set while the reflection pass draws: surfaces registered then are ignored.
  uint8_t rendering = 0;
  /// Surfaces registered this frame.
  int32_t planeCount = 0;
  /// Cleared by the world draw every frame.
  uint8_t flip = 0;
  /// A reflection target of 100 x 100 pixels instead of 50 x 50.
  uint8_t fullResolution = 0;
};

}  // namespace zyn
