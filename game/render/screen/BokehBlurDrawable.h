#pragma once
// The depth-of-field blur drawable and its sample kernel. The lens effect queues it with its
// five parameter vectors, the kernel (referenced: it must live until the pass has run) and
// the colour and depth textures. On Direct3D 11 it blurs through the three bokeh compute
// programs on devices of feature level 11.0 with "DOFQuality" 2, else through the library's
// pixel program; on Direct3D 9 it draws nothing.
//
//   static const zyn::BokehKernel kernel = zyn::MakeBokehKernel();
//   zyn::QueueBokehBlur(coc, near, far, vignette, multipliers, kernel, colour, depth, mask, key);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class RenderTexture;

/// 32 two-dimensional sample offsets, two per vector: three rings of 16, 11 and 5 points at
/// radii 1, 2/3 and 1/3.
struct BokehKernel {
  static constexpr uint32_t kVectorCount = 16;
  Vector4 offsets[kVectorCount];
};
BokehKernel MakeBokehKernel();

/// The feature level the compute path needs, and the "DOFQuality" that asks for it.
inline constexpr uint32_t kBokehComputeFeatureLevel = 0xB000;
inline constexpr int32_t kBokehComputeQuality = 2;
inline bool UsesBokehComputePath(uint32_t featureLevel, int32_t dofQuality) {
  return featureLevel >= kBokehComputeFeatureLevel && dofQuality == kBokehComputeQuality;
}

/// The thread groups of the three compute programs over a work target of width x height.
struct BokehDispatches {
  uint32_t groups[3][3];
};
BokehDispatches BokehDispatchSizes(uint32_t width, uint32_t height);

/// The constant vectors of the two paths: the pixel path's 288 bytes (c0 circle of confusion,
/// c1 buffer parameters, c2..c17 the kernel) and the compute path's 144 (c0 input size, c1
/// work size, c2 depth to w, c3..c6 the first four parameters, c7 depth to view, c8 the
/// multipliers); the composite reads the compute path's first 64 bytes.
inline constexpr uint32_t kBokehPixelConstantVectors = 18;
inline constexpr uint32_t kBokehComputeConstantVectors = 9;
inline constexpr uint32_t kBokehCompositeConstantVectors = 4;
/// The sampler mode the pixel path reads the colour with.
inline constexpr uint32_t kBokehColourSamplerMode = 2;

class BokehBlurDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kParameterCount = 5;
  BokehBlurDrawable(const Vector4 (&parameters)[kParameterCount], const BokehKernel* kernel, RenderTexture* colour,
                    RenderTexture* depth);
  /// Direct3D 11 alone: the state, then the compute path (three dispatches over the device's
  /// work targets and the composite quad) or the pixel path (one quad of the library's bokeh
  /// program). Nothing without the library, or the pixel path's textures.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  /// cocParams, nearFocusParams, farFocusParams, vignetteParams, multipliers.
  Vector4 parameters[kParameterCount];
  const BokehKernel* kernel;
  RenderTexture* colourTexture;
  RenderTexture* depthTexture;
};

/// Null (nothing queued) on back ends without the screen-effect library.
IRenderDrawable* QueueBokehBlur(const Vector4& cocParams, const Vector4& nearFocusParams,
                                const Vector4& farFocusParams, const Vector4& vignetteParams,
                                const Vector4& multipliers, const BokehKernel& kernel, RenderTexture* colourTexture,
                                RenderTexture* depthTexture, uint32_t passMask, float sortKey);

}  // namespace zyn
