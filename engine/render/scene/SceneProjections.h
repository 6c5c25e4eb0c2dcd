#pragma once
// The projections a render scene builds from its view (row-major for row vectors, depth
// 0..1), the placement of a window on one tile of a larger display, and the stereo offset.
//
//   zyn::Matrix projection;
//   zyn::BuildJitteredPerspective(&projection, fov, aspect, nearZ, farZ, 0.5f, -0.5f, width, height);
//   window.Apply(&projection);

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// A perspective whose four bounds are given at unit distance.
void BuildOffCenterPerspective(Matrix* out, float left, float right, float bottom, float top, float nearZ, float farZ);
/// The centred perspective shifted by a sub-pixel offset of a `width` x `height` target.
void BuildJitteredPerspective(Matrix* out, float fovY, float aspect, float nearZ, float farZ, float offsetX,
                              float offsetY, float width, float height);
/// A parallel projection of a `width` x `height` view.
void BuildOrthographic(Matrix* out, float width, float height, float nearZ, float farZ);
/// Shifts the projection for one eye (`eye` 0 the first) by separation and convergence.
void ApplyStereoOffset(Matrix* projection, uint32_t eye, float separation, float convergence);

/// Where the window lies on a larger display of `baseWidth` x `baseHeight`.
struct ProjectionWindow {
  uint8_t enabled = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t baseWidth = 0;
  uint16_t baseHeight = 0;

  /// Narrows the projection to the window's tile; nothing unless enabled.
  void Apply(Matrix* projection) const;
};

}  // namespace zyn
