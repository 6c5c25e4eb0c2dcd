// The compute method of the ambient occlusion: its targets, made as the drawable is queued,
// and its dispatches, run when the depth post-process pass draws it.
#include <algorithm>

#include "engine/core/math/Scalar.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "game/render/screen/SSAORender.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr uint32_t kPyramidGroupSide = 8;
constexpr uint32_t kOcclusionGroupSide = 32;
constexpr float kEighthTurn = kPi / 8.0f;
constexpr Vector4 kOcclusionTuning = {0.005f, 0.04f, 0.5f, 0.05f};
constexpr float kLevelRadius = 0.6f;
constexpr float kLevelBias = 0.025f;

// A side divided by 2^shift, never below one texel.
uint32_t ReducedSide(uint32_t side, uint32_t shift) { return std::max(side >> shift, 1u); }
// Rounds up so that a partial group at the edge is still dispatched: 540 rows by 32 give 17
// groups, where plain division would give 16 and leave 28 rows out.
uint32_t ThreadGroups(uint32_t side, uint32_t groupSide) { return (side + groupSide - 1) / groupSide; }
// A zero cosine gives 0 instead of a division by zero.
float TangentOf(float angle) {
  const float cosine = Cos(angle);
  return cosine != 0.0f ? Sin(angle) / cosine : 0.0f;
}
RenderTexture* SurfaceTexture(IRenderSurface* surface) {
  return surface != nullptr ? surface->GetRenderTexture() : nullptr;
}
// The floor of 1 keeps the reciprocals taken from it finite. The surface is dereferenced
// unchecked, so callers test it for null first.
uint32_t WidthOf(const IRenderSurface* s) { return static_cast<uint32_t>(std::max(s->GetWidth(), 1)); }
uint32_t HeightOf(const IRenderSurface* s) { return static_cast<uint32_t>(std::max(s->GetHeight(), 1)); }

}  // namespace

SSAORender::HDAODrawable::HDAODrawable(RenderTexture* scene, RenderTexture* depth, const SSAOSettings& blended,
                                       uint32_t)
    : halfScene(scene), halfDepth(depth), settings(blended) {
  // Draw runs later and uses these stored distances, not those of whichever camera is current by
  // then.
  const SceneCamera camera = GetCurrentSceneCamera();
  nearDistance = camera.nearDistance;
  farDistance = camera.farDistance;
  CommonRenderDevice* device = g_renderDevice;
  IRenderSurface* target = device != nullptr ? device->GetSceneColorTarget() : nullptr;
  if (target == nullptr) return;
  const uint32_t width = WidthOf(target), height = HeightOf(target);
  for (uint32_t level = 0; level < kLevels; ++level) {
    // A 1920 x 1080 scene gives 960 x 540 for level 0 and 480 x 270 for level 1.
    levels[level] = device->CreateRenderTarget(ReducedSide(width, level + 1), ReducedSide(height, level + 1),
                                               kComputeTargetFlags, kLevelFormat);
    if (levels[level] != nullptr) CountEffectTargetMade();
  }
  for (uint32_t k = 1; k <= kPyramidLevels; ++k) {
    // Entry k has the size of occlusion level k, which reads it. The loop starts at 1 because the
    // half-size depth stands in for entry 0.
    depthPyramid[k] = device->CreateRenderTarget(ReducedSide(width, k + 1), ReducedSide(height, k + 1),
                                                 kComputeTargetFlags, kPyramidFormat);
    if (depthPyramid[k] != nullptr) CountEffectTargetMade();
  }
}

void SSAORender::HDAODrawable::Draw(uint32_t, IRenderDrawable*) {
  CommonRenderDevice* device = g_renderDevice;
  // A missing first level ends the whole draw, since the pyramid's sizes are derived from it.
  if (device == nullptr || levels[0] == nullptr) return;
  const uint32_t w0 = WidthOf(levels[0]), h0 = HeightOf(levels[0]);
  // The order from fine to coarse matters: each entry is reduced from the one before, the first
  // from the half-size depth.
  for (uint32_t k = 1; k <= kPyramidLevels; ++k) {
    if (depthPyramid[k] == nullptr) continue;
    const uint32_t wk = ReducedSide(w0, k), hk = ReducedSide(h0, k);
    const float fw = static_cast<float>(wk), fh = static_cast<float>(hk);
    const Vector4 size = {fw, fh, 1.0f / fw, 1.0f / fh};
    ScreenEffectDispatch pyramid;
    pyramid.program = kOcclusionDepthPyramid;
    pyramid.inputs[0] = k == 1 ? halfDepth : SurfaceTexture(depthPyramid[k - 1]);
    pyramid.output = depthPyramid[k];
    pyramid.constants = &size;
    pyramid.constantVectors = 1;
    pyramid.groups[0] = ThreadGroups(wk, kPyramidGroupSide);
    pyramid.groups[1] = ThreadGroups(hk, kPyramidGroupSide);
    device->DispatchScreenEffect(pyramid);
  }
  const float n = nearDistance, f = farDistance;
  // Scale and scale * n are the terms of a perspective depth, d = scale - scale * n / z. Near 1
  // and far 1000 give 1.001 for both, so z = 1 maps to 0 and z = 1000 to 1. Equal distances give 0
  // instead of a division by zero.
  const float depthScale = f != n ? f / (f - n) : 0.0f;
  for (uint32_t level = 0; level < kLevels; ++level) {
    if (levels[level] == nullptr) continue;
    const uint32_t w = WidthOf(levels[level]), h = HeightOf(levels[level]);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Radius and bias double with each level, as the texel size does: level 1 has reach 2, so 1.2
    // and 0.05.
    const float reach = static_cast<float>(1u << level);
    const Vector4 constants[4] = {
        {fw, fh, 1.0f / fw, 1.0f / fh},
        {depthScale, depthScale * n, TangentOf(fw / fh * kEighthTurn), TangentOf(kEighthTurn)},
        kOcclusionTuning,
        {kLevelRadius * reach, kLevelBias * reach, 1.0f, 0.0f},
    };
    ScreenEffectDispatch occlusion;
    occlusion.program = kOcclusionCompute;
    // Only the finest level gets the scene as a second input; the coarser ones work from depth
    // alone.
    occlusion.inputs[0] = level == 0 ? halfDepth : SurfaceTexture(depthPyramid[level]);
    occlusion.inputs[1] = level == 0 ? halfScene : nullptr;
    occlusion.output = levels[level];
    occlusion.constants = constants;
    occlusion.constantVectors = 4;
    occlusion.groups[0] = ThreadGroups(w, kOcclusionGroupSide);
    occlusion.groups[1] = ThreadGroups(h, kOcclusionGroupSide);
    device->DispatchScreenEffect(occlusion);
  }
  // The dispatches bound programs and views behind the back end's cache: it starts afresh.
  device->GetRenderStates().InvalidateCachedState();
  device->ApplyRenderStates(RenderStateChange::kCachedState);
}

}  // namespace zyn
