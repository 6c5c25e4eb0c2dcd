// The state manager's viewport: the scene's rectangle placed on the bound target and its
// depth range, split for the near layer when the partition is on.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/dx9/PCStateManager.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {
/// The share of the depth range at its far end kept for near-layer drawables.
constexpr float kNearLayerDepthShare = 0.02f;
constexpr uint32_t kViewportPixelRegister = 3;
constexpr uint32_t kDepthRangePixelRegister = 23;
constexpr float kHalfPixel = 0.5f;

// Rounds to the nearest pixel: 0.25 of 1279 is 319.75 and gives 320. The clamp keeps negative
// fractions from reaching the unsigned cast.
uint32_t PixelsOf(float fraction, uint32_t size) {
  const float pixels = std::floor(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(size) + kHalfPixel);
  return static_cast<uint32_t>(pixels);
}
}  // namespace

void PCStateManager::SetViewportRect(float x, float y, float width, float height) {
  viewportRect_[0] = x;
  viewportRect_[1] = y;
  viewportRect_[2] = width;
  viewportRect_[3] = height;
}

void PCStateManager::SetDepthRange(float minimum, float maximum) {
  depthRange_[0] = minimum;
  depthRange_[1] = maximum;
}

void PCStateManager::GetAppliedDepthRange(float* minimum, float* maximum) const {
  const float n = depthRange_[0];
  const float f = depthRange_[1];
  // With the range 0 to 1 the split is 0.98: near-layer drawables get 0.98 to 1, the others 0 to
  // 0.98.
  const float split = f - (f - n) * kNearLayerDepthShare;
  *minimum = !depthPartition_ ? n : (nearLayer_ ? split : n);
  *maximum = !depthPartition_ ? f : (nearLayer_ ? f : split);
}

bool PCStateManager::SwitchNearLayer(bool nearLayer) {
  if (!depthPartition_ || nearLayer == nearLayer_) return false;
  // Set before the two calls, which both read it: one through InNearLayer, the other through
  // GetAppliedDepthRange.
  nearLayer_ = nearLayer;
  ApplyClipPlaneEnable();
  ApplyViewport(true);
  return true;
}

// The setters for the rectangle and depth range only store, so their values reach the device here.
// A depth-only call starts from appliedViewport_, so a full call has to come first to give it a
// rectangle.
void PCStateManager::ApplyViewport(bool depthOnly) {
  if (device_ == nullptr) return;
  platform::d3d::Viewport9 viewport = appliedViewport_;
  if (!depthOnly) {
    const uint32_t targetWidth = firstTargetWidth_;
    const uint32_t targetHeight = firstTargetHeight_;
    viewport.x = PixelsOf(viewportRect_[0], targetWidth);
    viewport.y = PixelsOf(viewportRect_[1], targetHeight);
    // Cut so the rectangle stays inside the target: on 1280 pixels, x 0.75 and width 0.5 give 960
    // and 640, and the width becomes 320.
    viewport.width = std::min(PixelsOf(viewportRect_[2], targetWidth), targetWidth - std::min(viewport.x, targetWidth));
    viewport.height =
        std::min(PixelsOf(viewportRect_[3], targetHeight), targetHeight - std::min(viewport.y, targetHeight));
    // An empty rectangle would divide by zero, so pixel constant 3 keeps its last value.
    if (viewport.width != 0 && viewport.height != 0) {
      const float width = static_cast<float>(viewport.width);
      const float height = static_cast<float>(viewport.height);
      SetPixelShaderConstant(kViewportPixelRegister, (kHalfPixel - static_cast<float>(viewport.x)) / width,
                             (kHalfPixel - static_cast<float>(viewport.y)) / height, 1.0f / width, 1.0f / height);
    }
  }
  GetAppliedDepthRange(&viewport.minZ, &viewport.maxZ);
  SetPixelShaderConstant(kDepthRangePixelRegister, viewport.maxZ - viewport.minZ, viewport.minZ, 0.0f, 0.0f);
  appliedViewport_ = viewport;
  device_->SetViewport(viewport);
}

}  // namespace zyn
