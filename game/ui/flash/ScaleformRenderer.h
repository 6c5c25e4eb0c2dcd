#pragma once
// The draw settings each movie instance writes before its view displays, kept for the render
// back end that draws movies through the render device (not built yet: the kit is given no
// renderer, so views draw nothing). The manager owns the one record.

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

struct ScaleformRenderer {
  uint32_t maskMode = 0;  ///< 1 = counter mode
  bool is3D = false;
  bool worldStencil = false;
  bool worldPass = false;
  bool worldMode = false;
  float screenOffsetX = 0.0f, screenOffsetY = 0.0f;
  uint32_t renderTarget = 0, renderTargetId = 0;
  float depth = 3.4028235e38f;
  bool placedInWorld = false;  ///< a 3D movie: drawn with the world transform below
  Matrix worldTransform{};
  const void* materialTable = nullptr;
  uint32_t displays = 0;  ///< views displayed through these settings
};

}  // namespace zyn
