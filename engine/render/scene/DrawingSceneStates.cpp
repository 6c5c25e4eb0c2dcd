#include "engine/render/scene/DrawingSceneStates.h"

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

namespace {

// Clip-space x and y span -1..1 over the target's texture coordinates 0..1 (y flipped).
constexpr float kClipSpan = 2.0f;

}  // namespace

Vector4 DepthToWOf(const Matrix& projection) {
  // Row vectors: w = z m23 + m33 and d w = z m22 + m32, so 1 / w is linear in d.
  const float m22 = projection.m[2][2];
  const float m23 = projection.m[2][3];
  const float m32 = projection.m[3][2];
  const float m33 = projection.m[3][3];
  const float denominator = m32 * m23 - m22 * m33;
  if (denominator == 0.0f) return {0.0f, 1.0f, 0.0f, 0.0f};
  return {m23 / denominator, -m22 / denominator, 0.0f, 0.0f};
}

Vector4 DepthToViewOf(const Matrix& projection) {
  const float sx = projection.m[0][0];
  const float sy = projection.m[1][1];
  if (sx == 0.0f || sy == 0.0f) return {};
  // x_clip / w = 2u - 1 = (x sx + w m20) / w, likewise y with 1 - 2v; w = z for a perspective.
  const float offsetX = projection.m[2][0];
  const float offsetY = projection.m[2][1];
  return {kClipSpan / sx, -kClipSpan / sy, (-1.0f - offsetX) / sx, (1.0f - offsetY) / sy};
}

void PublishSceneTargets(DeviceRenderStates& states, IRenderSurface* colour, IRenderSurface* depth) {
  states.sceneColourTexture = colour != nullptr ? colour->GetRenderTexture() : nullptr;
  states.sceneDepthTexture = depth != nullptr ? depth->GetRenderTexture() : nullptr;
}

ScopedDrawingSceneStates::ScopedDrawingSceneStates(DeviceRenderStates& states, IRenderSurface* colour,
                                                   IRenderSurface* depth, const Matrix& projection)
    : states_(states),
      previousColour_(states.sceneColourTexture),
      previousDepth_(states.sceneDepthTexture),
      previousToW_(states.sceneDepthToW),
      previousToView_(states.sceneDepthToView) {
  PublishSceneTargets(states, colour, depth);
  states.sceneDepthToW = DepthToWOf(projection);
  states.sceneDepthToView = DepthToViewOf(projection);
}

ScopedDrawingSceneStates::~ScopedDrawingSceneStates() {
  states_.sceneColourTexture = previousColour_;
  states_.sceneDepthTexture = previousDepth_;
  states_.sceneDepthToW = previousToW_;
  states_.sceneDepthToView = previousToView_;
}

}  // namespace zyn
