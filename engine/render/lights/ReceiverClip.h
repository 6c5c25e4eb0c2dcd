#pragma once
// The part of a shadow receiver's box that a set of planes keeps: each of the box's six faces
// is clipped by the planes (Sutherland-Hodgman), and the corners and crossing points that
// remain are what a light's projection window is narrowed to. Any box: give its eight
// corners, corner i at the high side of axis x for bit 0, y for bit 1, z for bit 2.
//
//   Vector4 corners[kBoxCorners] = ...;            // or BoxCorners(min, max, corners)
//   Vector4 points[kMaxReceiverPoints];
//   uint32_t n = ClipBoxToPlanes(corners, scene->GetFrustumCorners(frustum), points);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kReceiverClipPlanes = 6;
inline constexpr uint32_t kBoxCorners = 8;
/// A face of four corners gains at most one point per plane.
inline constexpr uint32_t kMaxPointsPerFace = 4 + kReceiverClipPlanes;
inline constexpr uint32_t kMaxReceiverPoints = 6 * kMaxPointsPerFace;

/// The corners of the axis-aligned box from `lo` to `hi`, in the order ClipBoxToPlanes takes.
void BoxCorners(const Vector4& lo, const Vector4& hi, Vector4 out[kBoxCorners]);

/// The points of the box's faces inside all six planes {a, b, c, d} (outside where
/// a x + b y + c z + d > 0); their count, 0 when the box is out of view.
uint32_t ClipBoxToPlanes(const Vector4 corners[kBoxCorners], const Vector4 planes[kReceiverClipPlanes],
                         Vector4 out[kMaxReceiverPoints]);

}  // namespace zyn
