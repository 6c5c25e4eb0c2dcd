#pragma once
// The viewport the device keeps for the scenes that draw into the frame's own target: a
// split view's rectangle in whole pixels of the target it was set for. Scenes begun while
// it is set keep a copy and their back end draws into it; an unset one (zero size) means
// the whole target.
//
//   if (scene->GetKeptViewport().IsSet()) rect = ViewportFractions(viewport, width, height);

#include <cstdint>

#include "engine/render/device/RenderDevice.h"

namespace zyn {

/// A viewport in whole pixels of the target it was set for.
struct DeviceViewport {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool IsSet() const { return width > 0 && height > 0; }
};

/// The viewport as fractions of a target of that size; the whole target for a target
/// without size.
inline NormalizedRect ViewportFractions(const DeviceViewport& viewport, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  return {static_cast<float>(viewport.x) / w, static_cast<float>(viewport.y) / h, static_cast<float>(viewport.width) / w,
          static_cast<float>(viewport.height) / h};
}

}  // namespace zyn
