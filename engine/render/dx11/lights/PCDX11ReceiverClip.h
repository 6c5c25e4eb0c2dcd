#pragma once
// The part of a shadow receiver's box that the view can see: each of the box's six faces is
// clipped by the view's planes (Sutherland-Hodgman), and the corners and crossing points that
// remain are what a light's projection window is narrowed to.
//
//   Vector4 points[kMaxReceiverPoints];
//   uint32_t n = ClipBoxToPlanes(boxMin, boxMax, scene->GetFrustumCorners(corners), points);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kReceiverClipPlanes = 6;
/// A face of four corners gains at most one point per plane.
inline constexpr uint32_t kMaxPointsPerFace = 4 + kReceiverClipPlanes;
inline constexpr uint32_t kMaxReceiverPoints = 6 * kMaxPointsPerFace;

/// The points of the box's faces inside all six planes {a, b, c, d} (outside where
/// a x + b y + c z + d > 0); their count, 0 when the box is out of view.
uint32_t ClipBoxToPlanes(const Vector4& boxMin, const Vector4& boxMax, const Vector4 planes[kReceiverClipPlanes],
                         Vector4 out[kMaxReceiverPoints]);

}  // namespace zyn
