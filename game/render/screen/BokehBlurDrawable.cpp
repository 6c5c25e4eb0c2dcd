#include "game/render/screen/BokehBlurDrawable.h"

#include "engine/core/math/Scalar.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

struct KernelRing {
  uint32_t points;
  float radius;
};
constexpr KernelRing kKernelRings[] = {{16, 1.0f}, {11, 0.66666f}, {5, 0.33333f}};
constexpr float kFullTurnDegrees = 360.0f;

// Thread-group sizes of the three compute programs.
constexpr uint32_t kGroupSizes[3][2] = {{16, 16}, {128, 2}, {2, 128}};

}  // namespace

BokehKernel MakeBokehKernel() {
  BokehKernel kernel = {};
  float* out = &kernel.offsets[0].x;
  for (const KernelRing& ring : kKernelRings) {
    const float step = kFullTurnDegrees / static_cast<float>(ring.points);
    for (uint32_t k = 1; k <= ring.points; ++k) {
      const float angle = static_cast<float>(k) * step * kRadiansPerDegree;
      *out++ = ring.radius * Cos(angle);
      *out++ = ring.radius * Sin(angle);
    }
  }
  return kernel;
}

BokehDispatches BokehDispatchSizes(uint32_t width, uint32_t height) {
  BokehDispatches dispatches = {};
  for (int program = 0; program < 3; ++program) {
    const uint32_t x = kGroupSizes[program][0];
    const uint32_t y = kGroupSizes[program][1];
    dispatches.groups[program][0] = (width + x - 1) / x;
    dispatches.groups[program][1] = (height + y - 1) / y;
    dispatches.groups[program][2] = 1;
  }
  return dispatches;
}

BokehBlurDrawable::BokehBlurDrawable(const Vector4 (&values)[kParameterCount], const BokehKernel* kernelOffsets,
                                     RenderTexture* colour, RenderTexture* depth)
    : kernel(kernelOffsets), colourTexture(colour), depthTexture(depth) {
  for (uint32_t i = 0; i < kParameterCount; ++i) parameters[i] = values[i];
}

IRenderDrawable* QueueBokehBlur(const Vector4& cocParams, const Vector4& nearFocusParams,
                                const Vector4& farFocusParams, const Vector4& vignetteParams,
                                const Vector4& multipliers, const BokehKernel& kernel, RenderTexture* colourTexture,
                                RenderTexture* depthTexture, uint32_t passMask, float sortKey) {
  if (!EnsureScreenEffectShaderLib()) return nullptr;
  const Vector4 parameters[BokehBlurDrawable::kParameterCount] = {cocParams, nearFocusParams, farFocusParams,
                                                                  vignetteParams, multipliers};
  return QueueFrameDrawable<BokehBlurDrawable>(passMask, sortKey, parameters, &kernel, colourTexture, depthTexture);
}

}  // namespace zyn
