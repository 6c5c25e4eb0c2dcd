#pragma once
// Extents of boxes and point sets along an axis, and nearest points on lines and segments.
// The axis d is not normalised: results are in units of its length, so an interval is only
// compared with intervals taken on the same axis. An interval is {min, max, 0, 0}; the
// splat forms write each end into all four lanes.
//
//   zyn::Vector4 extent;
//   zyn::ProjectOrientedBox(box, &extent, planeNormal);
//   if (extent.x > plane.w) ...   // the box lies wholly in front of the plane

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

/// {c - r, c + r, 0, 0} with c = centre.d and r = |A0.d| + |A1.d| + |A2.d|.
void ProjectOrientedBox(const OrientedBox& box, Vector4* out, const Vector4& d);
/// The same ends, each splatted.
void ProjectOrientedBoxSplat(const OrientedBox& box, Vector4* outMin, Vector4* outMax, const Vector4& d);
/// c = centre.d, r = |d|.extents; the ends splatted.
void ProjectCentreExtentBox(const CentreExtentBox& box, Vector4* outMin, Vector4* outMax, const Vector4& d);
/// (c - r, c + r, 0, 0) for a centre and half extent, as ProjectCentreExtentBox.
Vector4 ProjectBoxOntoAxis(const Vector4& centre, const Vector4& halfExtent, const Vector4& axis);
/// {min, max, 0, 0} of points[i].d; the first point is read even for n 0, so the array must
/// hold one.
void ProjectPoints(Vector4* out, const Vector4& d, const Vector4* points, uint32_t n);

/// The nearest point to q on the line through a along d (d need not be unit); q itself when
/// q lies on the line within the tolerance.
void NearestPointOnLine(const Vector4& d, const Vector4& q, Vector4* out, const Vector4& a);
/// The nearest point to q on the segment a-b: b beyond b, a level with or before a.
void NearestPointOnSegment(const Vector4& q, Vector4* out, const Vector4& a, const Vector4& b);

/// Swaps two 16-byte values.
void SwapVectors(Vector4* a, Vector4* b);

}  // namespace zyn
