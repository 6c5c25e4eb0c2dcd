#include "engine/fx/flash/ColourQuad.h"

#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {

void DrawColourQuad(uint32_t colour, uint32_t texture, uint32_t blendFlags) {
  // The current view's depth value; the scene camera gives its stand-in depth without one.
  const float z = GetCurrentSceneCamera().nearDistance;
  // Top-left, top-right, bottom-left, bottom-right, with the texture stretched over it.
  const float xs[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
  const float ys[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
  ScreenVertex quad[4];
  for (int i = 0; i < 4; ++i)
    quad[i] = {xs[i], ys[i], z, 1.0f, colour, (xs[i] + 1.0f) * 0.5f, (ys[i] + 1.0f) * 0.5f, 0};
  GetScreenQuads().Queue(blendFlags | kColourQuadFlags, texture, quad, 1);
}

}  // namespace zyn
