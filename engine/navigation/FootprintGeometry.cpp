/*
 * Turns a placed footprint box into a tighter or a longer one. For the hull, the eight world
 * corners are flattened to an outline, each outline edge is tried as a rectangle side, and the
 * cheapest gives box and yaw. For the sweep, the corners are moved into a frame built along the
 * offset and bounded there. The work is done on locals, and the outputs are written once no
 * failure is left.
 */
#include "engine/navigation/FootprintGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

// An edge shorter than this (squared, in x and y) has no direction to align a rectangle with.
constexpr float kMinimumEdgeLengthSquared = 1.1754944e-38f;

Vector3 Point(float x, float y, float z) { return {x, y, z, 0.0f}; }

// Positive when b lies left of the line from origin to a, zero when the three are in line: origin
// (0,0), a (1,0), b (0,1) gives 1.
float CrossXY(const Vector3& origin, const Vector3& a, const Vector3& b) {
  return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

}  // namespace

// Inverted limits let the first Add replace both ends, so no point needs special treatment.
FootprintBox FootprintBox::Empty() { return {Point(FLT_MAX, FLT_MAX, FLT_MAX), Point(-FLT_MAX, -FLT_MAX, -FLT_MAX)}; }

void FootprintBox::Add(const Vector3& point) {
  minimum = Point(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
  maximum = Point(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
}

void BoxCorners(Vector3 out[kBoxCornerCount], const FootprintBox& box, const Matrix* matrix) {
  for (uint32_t i = 0; i < kBoxCornerCount; ++i) {
    // Bits 0, 1 and 2 of i choose the maximum of x, y and z: corner 5 has maximum x, minimum y and
    // maximum z.
    const Vector3 corner = Point((i & 1) != 0 ? box.maximum.x : box.minimum.x,
                                 (i & 2) != 0 ? box.maximum.y : box.minimum.y,
                                 (i & 4) != 0 ? box.maximum.z : box.minimum.z);
    out[i] = matrix != nullptr ? TransformPoint(corner, *matrix) : corner;
  }
}

FootprintBox BoundsOfPoints(const Vector3* points, uint32_t count) {
  FootprintBox box = FootprintBox::Empty();
  for (uint32_t i = 0; i < count; ++i) box.Add(points[i]);
  return box;
}

void ZRangeOfPoints(float* minimum, float* maximum, const Vector3* points, uint32_t count) {
  *minimum = FLT_MAX;
  *maximum = -FLT_MAX;
  for (uint32_t i = 0; i < count; ++i) {
    *minimum = std::min(*minimum, points[i].z);
    *maximum = std::max(*maximum, points[i].z);
  }
}

// The tie on y gives points of equal x a fixed order, so the sort's first and last points are
// definite corners.
bool CompareXAscYDesc(const Vector3& a, const Vector3& b) { return a.x != b.x ? a.x < b.x : a.y > b.y; }
bool CompareXDescYAsc(const Vector3& a, const Vector3& b) { return CompareXAscYDesc(b, a); }

uint32_t MonotoneChain(Vector3* points, uint32_t count, PointCompare compare) {
  if (count < 2) return 0;
  std::sort(points, points + count, compare);
  uint32_t kept = 2;
  for (uint32_t i = 2; i < count; ++i) {
    while (kept >= 2 && CrossXY(points[kept - 2], points[kept - 1], points[i]) <= 0.0f) --kept;
    points[kept++] = points[i];
  }
  return kept - 1;
}

std::vector<Vector3> ConvexOutline2D(const Vector3 points[kBoxCornerCount]) {
  Vector3 slots[kBoxCornerCount + 1];
  for (uint32_t i = 0; i < kBoxCornerCount; ++i) slots[i] = Point(points[i].x, points[i].y, 0.0f);
  const uint32_t lower = MonotoneChain(slots, kBoxCornerCount, &CompareXAscYDesc);
  // The upper chain runs back from the lower chain's last point to its first.
  slots[kBoxCornerCount] = slots[0];
  // This chain starts on the lower chain's last point, so that point is shared. It ends on the
  // copy of slots[0], which the returned range leaves out, so the first point is not repeated.
  // Eight equal corners make each chain return 1, and the outline is then one point twice.
  const uint32_t upper = MonotoneChain(slots + lower, kBoxCornerCount + 1 - lower, &CompareXDescYAsc);
  return std::vector<Vector3>(slots, slots + lower + upper);
}

float RectangleArea(const FootprintBox& box) {
  return (box.maximum.x - box.minimum.x) * (box.maximum.y - box.minimum.y);
}

void MinAreaRectangle(FootprintBox* box, int32_t* edge, const std::vector<Vector3>& outline, float z,
                      RectangleCost cost) {
  float best = FLT_MAX;
  *edge = -1;
  const auto count = static_cast<uint32_t>(outline.size());
  for (uint32_t i = 0; i < count; ++i) {
    const Vector3& a = outline[i];
    // The modulo closes the outline with the edge from the last point back to the first.
    const Vector3& b = outline[(i + 1) % count];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // The negated comparison together with isfinite also skips lengths that are NaN or overflowed.
    if (!std::isfinite(lengthSquared) || !(lengthSquared > kMinimumEdgeLengthSquared)) continue;
    const float length = std::sqrt(lengthSquared);
    const Vector3 u = Point(dx / length, dy / length, 0.0f);
    const Vector3 v = Point(-u.y, u.x, 0.0f);
    FootprintBox candidate = FootprintBox::Empty();
    // Coordinates are projections measured from the world origin, not from the edge's start. For
    // the edge (0,0) to (4,0) of a 4 by 2 outline, u is (1,0) and v is (0,1), so x runs 0 to 2, y
    // runs -4 to 0 and the area is 8.
    for (const Vector3& p : outline) candidate.Add(Point(DotXY(p, v), -DotXY(p, u), z));
    const float c = cost(candidate);
    // Strictly less, so the earliest edge wins a tie, as between opposite sides of a rectangle.
    if (c < best) {
      best = c;
      *box = candidate;
      *edge = static_cast<int32_t>(i);
    }
  }
}

bool HullFootprint(FootprintBox* box, float* yaw, const FootprintBox& footprint, const Matrix& world, float z) {
  Vector3 corners[kBoxCornerCount];
  BoxCorners(corners, footprint, &world);
  const std::vector<Vector3> outline = ConvexOutline2D(corners);
  FootprintBox rectangle;
  int32_t edge = -1;
  MinAreaRectangle(&rectangle, &edge, outline, z, &RectangleArea);
  if (edge < 0) return false;
  float lowest = 0.0f, highest = 0.0f;
  // The outline's z was flattened to 0, so the height comes from the world corners and replaces
  // the z passed to MinAreaRectangle. Corners from 50 to 200 give -250 to 200.
  ZRangeOfPoints(&lowest, &highest, corners, kBoxCornerCount);
  rectangle.minimum.z = lowest - kHullFootprintDepth;
  rectangle.maximum.z = highest;
  const Vector3& from = outline[static_cast<uint32_t>(edge)];
  const Vector3& to = outline[(static_cast<uint32_t>(edge) + 1) % outline.size()];
  *yaw = HeadingBetween(Point(from.x, from.y, 0.0f), Point(to.x, to.y, 0.0f));
  *box = rectangle;
  return true;
}

bool SweepFootprint(Vector3* centre, Quaternion* orientation, FootprintBox* box, const Matrix& world,
                    const FootprintBox& footprint, const Vector3& offset) {
  const float lengthSquared = offset.LengthSquared();
  // Squares are compared, so the root is taken only for offsets that pass; a NaN length fails here
  // too.
  if (!(lengthSquared > kSweepMinimumOffset * kSweepMinimumOffset)) return false;
  const float length = std::sqrt(lengthSquared);
  // Points against the motion, so the frame's second axis runs from the far end of the offset back
  // to the object.
  const Vector3 along = Point(-offset.x / length, -offset.y / length, -offset.z / length);
  Vector3 side = Cross(along, Point(0.0f, 0.0f, 1.0f));
  // For a vertical offset the cross product with the z axis vanishes and no side direction exists.
  if (!side.IsNormalizable()) return false;
  // A sloped offset gives a side shorter than one: along (-0.6, 0, 0.8) yields (0, 0.6, 0). At
  // unit length, the cross product below is a unit vector as well.
  side.NormalizeOrZero();
  const Vector3 third = Cross(side, along);
  Matrix frame;
  frame.Build(side, along, third, world.GetTranslation());
  Matrix toFrame;
  MatrixOrthoInverse(&toFrame, frame);
  Vector3 corners[kBoxCornerCount];
  BoxCorners(corners, footprint, &world);
  for (Vector3& corner : corners) corner = TransformPoint(corner, toFrame);
  FootprintBox swept = BoundsOfPoints(corners, kBoxCornerCount);
  swept.maximum.y += length;
  *box = swept;
  const Vector3 translation = world.GetTranslation();
  *centre = Point(offset.x * 0.5f + translation.x, offset.y * 0.5f + translation.y, offset.z * 0.5f + translation.z);
  orientation->FromMatrix(frame);
  return true;
}

}  // namespace zyn
