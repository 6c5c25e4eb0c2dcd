#pragma once
// The drawable that reduces the scene's depth (mode 0) or copies its colour (mode 1) into
// the smaller target bound at its point of the pass, with the screen-effect library's
// program of its mode. Queued only on the Direct3D 11 and 9 back ends.
//
//   zyn::QueueDownsampleDepth(depthPassMask, key);   // after binding the half-size target

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class DownsampleDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kDepthMode = 0;
  static constexpr uint32_t kColourMode = 1;
  static constexpr uint32_t kBlendWord = 0x07010010u;
  static constexpr uint8_t kAlphaReference = 128;

  explicit DownsampleDrawable(uint32_t mode) : mode(mode) {}
  /// Nothing without both source textures, a bound destination or the library. Otherwise
  /// the state, the constants for the destination's size, one quad of the library's program
  /// of the mode over the destination and, on Direct3D 11, the destination's texture as the
  /// frame's reduced depth or scene texture (the first one of the frame is kept).
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  const uint32_t mode;            ///< also the program slot
  Vector4 constants = {};         ///< filled as it draws
};

/// (0.5 / width, 0.5 / height, 1, 0): the half-texel offsets of the destination.
Vector4 DownsampleConstants(int32_t width, int32_t height);

IRenderDrawable* QueueDownsampleDepth(uint32_t passMask, float sortKey);
IRenderDrawable* QueueDownsampleColor(uint32_t passMask, float sortKey);

}  // namespace zyn
