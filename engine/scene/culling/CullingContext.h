#pragma once
// What a culling job knows of the view it culls for: the eye, the view's draw filter and its
// level-of-detail scaling. Every entity test of the job reads it; nothing writes it while the
// jobs run.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct CullingContext {
  Vector4 eyePoint;
  /// An entity is drawn only when its entity mask AND the mask equals the value.
  uint32_t drawFilterMask = 0;
  uint32_t drawFilterValue = 0;
  float lodBias = 0.0f;
  float viewScale = 1.0f;
};

}  // namespace zyn
