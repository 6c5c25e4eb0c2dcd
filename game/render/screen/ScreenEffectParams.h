#pragma once
// The small pieces every full-screen draw of the screen effects shares: a parameter block
// with its first texture and the draw's 1.0, the texture of a target that may be missing, a
// threshold ramp's constant, a stored record read from unaligned bytes, and the flags of a
// per-frame target sized in percent of the output.
//
//   zyn::MaterialParamBlock params = zyn::ScreenQuadParams(zyn::SurfaceTextureOf(target));
//   params.vectors[0] = zyn::RampConstant(low, high);

#include <cstdint>
#include <cstring>

#include "engine/core/math/Vector.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

/// A per-frame target of 100 x 100 percent of the output: a full-size copy.
inline constexpr uint32_t kFullOutputPercent = 100;
inline constexpr uint32_t kPercentSizeTargetFlags = 0x19;
/// QueueClear's flag for the colour alone.
inline constexpr uint32_t kClearColourOnly = 2;
/// Clear colours: black with alpha 1 and with alpha 0.
inline constexpr Vector4 kOpaqueBlack = {0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Vector4 kTransparentBlack = {0.0f, 0.0f, 0.0f, 0.0f};
/// (1, 0, 0, 0): the first lane alone.
inline constexpr Vector4 kFirstLaneOnly = {1.0f, 0.0f, 0.0f, 0.0f};

/// No textures but the first, the draw's second float 1.0, every constant 0.
inline MaterialParamBlock ScreenQuadParams(RenderTexture* texture0) {
  MaterialParamBlock block = {};
  block.textures[0] = texture0;
  block.secondFloat = 1.0f;
  return block;
}

/// The target's texture; null for no target.
inline RenderTexture* SurfaceTextureOf(IRenderSurface* surface) {
  return surface != nullptr ? surface->GetRenderTexture() : nullptr;
}

/// c0 of a threshold ramp from `start` to `end`: (1/d, -start/d, 0, 0) with d = end - start;
/// all 0 for an empty or reversed ramp.
inline Vector4 RampConstant(float start, float end) {
  const float d = end - start;
  if (!(d > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {1.0f / d, -start / d, 0.0f, 0.0f};
}

/// A stored record copied out of bytes that carry no alignment.
template <class Record>
Record LoadRecord(const uint8_t* bytes) {
  Record record;
  memcpy(&record, bytes, sizeof(record));
  return record;
}

}  // namespace zyn
