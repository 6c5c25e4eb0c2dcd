#pragma once
// The geometry of obstacle footprints: boxes of points, the convex outline of a footprint's
// corners seen from above, the least-area rectangle along one of its edges (the hull
// footprint) and a footprint box swept along an object's predicted motion.
//
//   zyn::FootprintBox hull;
//   float yaw = 0.0f;
//   if (!zyn::HullFootprint(&hull, &yaw, footprint, world, centre.z)) hull = footprint;  // no edge

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Minimum and maximum; the empty box runs from +FLT_MAX to -FLT_MAX.
struct FootprintBox {
  Vector3 minimum;
  Vector3 maximum;
  static FootprintBox Empty();
  void Add(const Vector3& point);
};

inline constexpr uint32_t kBoxCornerCount = 8;
/// The hull footprint's box reaches this far below the lowest corner.
inline constexpr float kHullFootprintDepth = 300.0f;
/// Offsets of at most this length leave a footprint unswept.
inline constexpr float kSweepMinimumOffset = 300.0f;

/// The eight corners, through `matrix` when given.
void BoxCorners(Vector3 out[kBoxCornerCount], const FootprintBox& box, const Matrix* matrix);
FootprintBox BoundsOfPoints(const Vector3* points, uint32_t count);
void ZRangeOfPoints(float* minimum, float* maximum, const Vector3* points, uint32_t count);

using PointCompare = bool (*)(const Vector3& a, const Vector3& b);
/// x ascending, ties by y descending; and its reverse.
bool CompareXAscYDesc(const Vector3& a, const Vector3& b);
bool CompareXDescYAsc(const Vector3& a, const Vector3& b);
/// Sorts the points and keeps, in place from the start, the chain of strict left turns; the
/// index of its last point.
uint32_t MonotoneChain(Vector3* points, uint32_t count, PointCompare compare);
/// The convex outline of the eight points' x and y, counter-clockwise.
std::vector<Vector3> ConvexOutline2D(const Vector3 points[kBoxCornerCount]);

using RectangleCost = float (*)(const FootprintBox& box);
/// Width times depth.
float RectangleArea(const FootprintBox& box);
/// The rectangle along the outline edge (point i to point i+1) of least cost, in the edge's
/// frame (first lane across it, second against it, z the given value); `edge` is -1 and the
/// box untouched when no edge has a usable length.
void MinAreaRectangle(FootprintBox* box, int32_t* edge, const std::vector<Vector3>& outline, float z,
                      RectangleCost cost);
/// The hull footprint of a footprint placed by `world`: the least-area rectangle around its
/// corners' outline reaching from 300 below the lowest corner to the highest, and its yaw along
/// the rectangle's edge. False (outputs untouched) when the outline has no usable edge: the
/// plain footprint box serves then.
bool HullFootprint(FootprintBox* box, float* yaw, const FootprintBox& footprint, const Matrix& world, float z);
/// The footprint box swept along the offset (longer than 300, not vertical): the box in the
/// sweep's frame lengthened by the offset, centred halfway along it; false (outputs untouched)
/// otherwise.
bool SweepFootprint(Vector3* centre, Quaternion* orientation, FootprintBox* box, const Matrix& world,
                    const FootprintBox& footprint, const Vector3& offset);

}  // namespace zyn
