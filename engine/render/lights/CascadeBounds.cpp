/*
 * Fits a rectangle around each shadow cascade's piece of the view frustum, measured along two axes
 * lying across the light. ComputeCascadeSlices builds the axes, asks CascadeSliceNear where each
 * slice starts, and lets AddCornersAt widen the rectangle by the four corners at both ends. Slices
 * count outward from the viewer, and splits[slice] and splits[slice + 1] are the nominal limits of
 * each one.
 */
#include "engine/render/lights/CascadeBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyn {

namespace {

/// A farther cascade reaches back by this share of its own depth.
constexpr float kWideningShare = 0.65f;
constexpr float kSmallestAxisLength = 1e-12f;

Vector4 CrossOf(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vector4 Normalised(const Vector4& v, const Vector4& fallback) {
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  // The squared length is compared, so vectors shorter than about 1e-6 count as having no
  // direction.
  if (squared < kSmallestAxisLength) return fallback;
  const float scale = 1.0f / std::sqrt(squared);
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}

Vector4 Row(const Matrix& m, uint32_t row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

float Along(const Vector4& p, const Vector4& axis) { return p.x * axis.x + p.y * axis.y + p.z * axis.z; }

/// Widens `rect` by the four frustum corners at view distance d.
void AddCornersAt(const CascadeView& view, float d, const Vector4& first, const Vector4& second, Vector4* rect) {
  // Half the frustum's width and height at distance d: a scale of 2 at d = 10 gives 5.
  const float hx = d / view.projectionX, hy = d / view.projectionY;
  const Matrix& c = view.camera;
  for (const float sx : {-hx, hx}) {
    for (const float sy : {-hy, hy}) {
      const Vector4 p = {sx * c.m[0][0] + sy * c.m[1][0] + d * c.m[2][0] + c.m[3][0],
                         sx * c.m[0][1] + sy * c.m[1][1] + d * c.m[2][1] + c.m[3][1],
                         sx * c.m[0][2] + sy * c.m[1][2] + d * c.m[2][2] + c.m[3][2], 1.0f};
      const float a = Along(p, first), b = Along(p, second);
      rect->x = std::min(rect->x, a);
      rect->y = std::max(rect->y, a);
      rect->z = std::min(rect->z, b);
      rect->w = std::max(rect->w, b);
    }
  }
}

}  // namespace

float CascadeSliceNear(const CascadeView& view, uint32_t slice) {
  const float nearSplit = view.splits[slice];
  if (slice == 0) return nearSplit;
  const float farSplit = view.splits[slice + 1];
  const float smallerScale = std::min(view.projectionX, view.projectionY);
  // With splits[0] = 1, a slice from 20 to 40 and a smaller scale of 2, the reach is min(13, 20) =
  // 13 and the slice starts at 7.
  const float reach = std::min(kWideningShare * (farSplit - nearSplit), farSplit / smallerScale);
  return std::max(view.splits[0], nearSplit - reach);
}

void ComputeCascadeSlices(const CascadeView& view, const Vector4& lightDirection,
                          Vector4 bounds[kCascadeBoundsCount]) {
  const uint32_t count = std::clamp(view.count, 1u, kMaxCascadeSlices);
  const Vector4 forward = Row(view.camera, 2);
  // A light along the view takes the camera's own right axis.
  const Vector4 first = Normalised(CrossOf(lightDirection, forward), Row(view.camera, 0));
  const Vector4 second = Normalised(CrossOf(first, lightDirection), Row(view.camera, 1));
  bounds[0] = first;
  bounds[1] = second;
  constexpr float kBig = std::numeric_limits<float>::max();
  for (uint32_t slice = 0; slice < count; ++slice) {
    const float farSplit = view.splits[slice + 1];
    const float from = CascadeSliceNear(view, slice);
    // Starting inside out lets the first corner set all four limits.
    Vector4 rect = {kBig, -kBig, kBig, -kBig};
    AddCornersAt(view, from, first, second, &rect);
    AddCornersAt(view, farSplit, first, second, &rect);
    // Used cascades fill the end of the array: with a count of 2, slices 0 and 1 go to bounds[4]
    // and bounds[5].
    bounds[2 + (kMaxCascadeSlices - count) + slice] = rect;
  }
}

}  // namespace zyn
